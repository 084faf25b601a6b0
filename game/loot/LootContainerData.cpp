/*
 * Registers the settings type that holds the cargo's slot grid.
 */
#include "game/loot/LootContainerData.h"

PLATFORM_REGISTER_TYPE(Crushline::LootContainerData);
