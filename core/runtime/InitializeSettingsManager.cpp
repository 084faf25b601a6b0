/*
 * Registers the InitializeSettingsManager settings type with the platform and does nothing else.
 */
#include "core/runtime/InitializeSettingsManager.h"

PLATFORM_REGISTER_TYPE(Core::Settings::InitializeSettingsManager);
