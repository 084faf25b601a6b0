/*
 * Only registers the settings asset type with the platform.
 */
#include "core/runtime/pools/PoolSettingsManager.h"

PLATFORM_REGISTER_TYPE(Core::Settings::PoolSettingsManager);
