// PoolSettingsManager: settings asset the boot hands to the pools service. It carries no values;
// the pools themselves are described by the PoolsContainer assets.
#pragma once

#include "platform/content/Asset.h"

namespace Core::Settings {

class PoolSettingsManager : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) { Asset::Reflect(b); }
};

}  // namespace Core::Settings
