// The kinds of booster and how each is used: a timed buff with an on-screen timer, or a one-shot
// use at pick-up. Both are authored in the booster's data asset.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

PLATFORM_ENUM(BoosterType, TNT = 0, Magnet = 1, UnlimCapacity = 2)

PLATFORM_ENUM(BoosterInteractType, Buff = 0, Placement = 1)

}  // namespace Core
