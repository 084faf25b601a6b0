/*
 * Registers the concrete zombie type; no behaviour is added here.
 */
#include "game/zombies/SimpleZombie.h"

PLATFORM_REGISTER_TYPE(Crushline::SimpleZombie);
