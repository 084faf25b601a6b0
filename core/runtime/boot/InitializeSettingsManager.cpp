/*
 * Registers the InitializeSettingsManager asset type with the platform; its fields are declared in
 * the header.
 */
#include "core/runtime/boot/InitializeSettingsManager.h"

PLATFORM_REGISTER_TYPE(Core::Settings::InitializeSettingsManager);
