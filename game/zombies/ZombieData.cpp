/*
 * Registers ZombieData with the platform's type system under its qualified name.
 */
#include "game/zombies/ZombieData.h"

PLATFORM_REGISTER_TYPE(Crushline::ZombieData);
