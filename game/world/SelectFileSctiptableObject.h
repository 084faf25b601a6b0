// SelectFileSctiptableObject: the base of the game's settings assets whose contents hold maps or
// references to subclasses (rewards, upgrade data, zombie data, booster data). The content loader
// already stores maps and polymorphic references for every asset, so it adds nothing of its own.
#pragma once

#include "platform/content/Asset.h"

namespace Crushline {

class SelectFileSctiptableObject : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) { Asset::Reflect(b); }
};

}  // namespace Crushline
