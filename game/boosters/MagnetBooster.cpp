/*
 * Sets and clears the override of the vehicle's pickup radius. EnableBooster and DisableBooster
 * both go through the static SetPickupRadius, which a buff's record also calls to end the effect
 * when no booster object is left.
 */
#include "game/boosters/MagnetBooster.h"

#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::MagnetBooster);

namespace Crushline {

void MagnetBooster::EnableBooster() {
    auto* data = dynamic_cast<BoosterMagnetData*>(&RequiredData());
    if (!data) throw std::runtime_error("MagnetBooster: the _data of " + Path() + " is not a BoosterMagnetData");
    SetPickupRadius(data->PickUpRadius);
}

void MagnetBooster::DisableBooster() {
    SetPickupRadius(std::nullopt);
}

void MagnetBooster::SetPickupRadius(std::optional<float> radius) {
    // An empty radius means clear, not a radius of 0. Only this branch puts up with a missing
    // vehicle.
    if (!radius) {
        WorldManager* world = WorldManager::Instance();
        if (Player* player = world ? world->Player() : nullptr)
            player->SetOverridePickupCollactableRadius(std::nullopt);
        return;
    }
    RequiredPlayer("MagnetBooster").SetOverridePickupCollactableRadius(radius);
}

}  // namespace Crushline
