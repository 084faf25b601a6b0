// SelectFileSctiptableObject: the base of the game's own settings assets; it adds nothing to an
// asset and exists so that those assets share one base type.
#pragma once

#include "platform/content/Asset.h"

namespace Crushline {

class SelectFileSctiptableObject : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) { Asset::Reflect(b); }
};

}  // namespace Crushline
