/*
 * Registers OtherSettings and answers the diagnostic-log question by asking the settings registry
 * afresh on each call.
 */
#include "core/runtime/boot/OtherSettings.h"

#include "core/runtime/boot/Settings.h"

PLATFORM_REGISTER_TYPE(Core::Settings::OtherSettings);

namespace Core::Settings {

bool OtherSettings::CoreDebugLog() {
    const OtherSettings* other = Settings::GetSettingsObject<OtherSettings>();
    return other ? other->IsCoreDebugLog : true;
}

}  // namespace Core::Settings
