// PrefsKey: the framework-level keys of the preference store; each member's name is the key text.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

PLATFORM_ENUM(PrefsKey, Level, Money, IsTutorialSell, IsTutorialUpgrade)

}  // namespace Core
