/*
 * Registers the PoolSettingsManager settings type with the platform and does nothing else.
 */
#include "core/runtime/PoolSettingsManager.h"

PLATFORM_REGISTER_TYPE(Core::Settings::PoolSettingsManager);
