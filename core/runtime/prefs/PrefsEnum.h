// PrefsEnum: the kinds of value a defined preference key holds.
#pragma once

#include "platform/object/Reflection.h"

namespace Core::Settings {

PLATFORM_ENUM(PrefsEnum, Int, Float, String, Bool)

}  // namespace Core::Settings
