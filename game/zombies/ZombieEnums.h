// The zombies' enumerations: kinds, the parameter names of their animation state machine, how a
// zombie died, and the keys of the physics materials a zombie switches between.
#pragma once

#include "platform/object/Reflection.h"

namespace Core {

PLATFORM_ENUM(ZombieType, Simple = 0, Big = 1, SuperBig = 2)
/// Trigger parameters of a zombie's state machine, by name.
PLATFORM_ENUM(ZombieAnimationTrigger, Idle = 0)
/// Bool parameters of a zombie's state machine, by name.
PLATFORM_ENUM(ZombieAnimationBool, Movement = 0, Fallen = 1, StandUp = 2, OnGround = 3, NearPlayer = 4)
PLATFORM_ENUM(BotDeathType, Fall = 0, PlayerWeapon = 1)
PLATFORM_ENUM(PhysicsMaterialKey, Zombie = 0, ZombieNoFriction = 1)

}  // namespace Core
