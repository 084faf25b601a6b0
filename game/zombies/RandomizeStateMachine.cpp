/*
 * Registers the sub-machine behaviour with the platform's type system.
 */
#include "game/zombies/RandomizeStateMachine.h"

PLATFORM_REGISTER_TYPE(Crushline::RandomizeStateMachine);
