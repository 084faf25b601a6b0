/*
 * Switches the unlimited mode of the vehicle's cargo. Both overrides go through the static
 * SetUnlimited, so a buff's record can switch the mode off without a booster object.
 */
#include "game/boosters/UnlimCapacityBooster.h"

#include "game/loot/CollectableContainer.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UnlimCapacityBooster);

namespace Crushline {

void UnlimCapacityBooster::EnableBooster() {
    SetUnlimited(true);
}

void UnlimCapacityBooster::DisableBooster() {
    SetUnlimited(false);
}

void UnlimCapacityBooster::SetUnlimited(bool isEnable) {
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    CollectableContainer* cargo = player ? player->CollectableContainer() : nullptr;
    if (cargo) {
        cargo->SetUnlimitedCapacity(isEnable);
        return;
    }
    // Reached only without a cargo. Switching on must fail then, as the buff would run without
    // effect; switching off has nothing left to undo.
    if (isEnable) throw std::runtime_error("UnlimCapacityBooster: no vehicle with a cargo in the world");
}

}  // namespace Crushline
