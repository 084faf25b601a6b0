/*
 * Registers the single-state behaviour with the platform's type system.
 */
#include "game/zombies/RandomizeAnimationOnEnter.h"

PLATFORM_REGISTER_TYPE(Crushline::RandomizeAnimationOnEnter);
