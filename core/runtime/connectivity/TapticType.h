// TapticType: the kinds of haptic pulse the game asks for, in the order the haptics service uses.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

PLATFORM_ENUM(TapticType, Selection = 0, Success = 1, Warning = 2, Failure = 3, LightImpact = 4, MediumImpact = 5,
              HeavyImpact = 6, RigidImpact = 7, SoftImpact = 8, None = 9)

}  // namespace Core
