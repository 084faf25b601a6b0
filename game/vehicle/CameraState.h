// The camera views; each member names a trigger of the camera rig's animation state machine.
#pragma once

#include "platform/object/Reflection.h"

namespace Crushline {

PLATFORM_ENUM(CameraState, GameplayView = 0, PlayerUpgradeView = 1)

}  // namespace Crushline
