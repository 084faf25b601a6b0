#include "game/boosters/PickupedBoostersManager.h"

PLATFORM_REGISTER_TYPE(Crushline::PickupedBoostersManager);
