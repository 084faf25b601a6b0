// The run's state of what the bought upgrades did to the vehicle, as the vehicle shows it: the
// spikes on the roller (rings and spikes of the longest ring), the roller's damage, break resist and
// spin, the car's top speed and wheel set, and the cargo's capacity.
#include "game/loot/CollectableContainer.h"
#include "game/vehicle/CarMover.h"
#include "game/vehicle/IWheels.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/WeaponTooth.h"
#include "game/vehicle/WeaponToothContainer.h"
#include "game/world/RunState.h"
#include "game/world/WorldManager.h"

#include <algorithm>

namespace Crushline {
namespace {

void WriteUpgradeEffects(StateValue& state) {
    const WorldManager* world = WorldManager::Instance();
    const Player* player = world ? world->Player() : nullptr;
    if (!player) return;
    StateValue out = StateValue::MakeObject();
    const Platform::SceneObject& root = player->GetObject();
    if (const auto* spikes = root.GetComponentInChildren<WeaponToothContainer>(true)) {
        int count = 0, perRing = 0;
        for (const auto& ring : spikes->Tooths()) {
            const auto live = std::count_if(ring.begin(), ring.end(), [](const auto& s) { return bool(s); });
            count += static_cast<int>(live);
            perRing = std::max(perRing, static_cast<int>(live));
        }
        out.Set("spikes", count);
        out.Set("spikeRings", static_cast<int>(spikes->Columns().size()));
        out.Set("spikesPerRing", perRing);
    }
    if (const auto* weapon = root.GetComponentInChildren<PlayerWeapon>(true)) {
        out.Set("damage", weapon->DamageValue());
        out.Set("breakResist", double(weapon->BreakResist()));
        out.Set("rollerRotationSpeed", double(weapon->UpgradedWeaponRotationSpeed()));
    }
    if (const CarMover* mover = player->CarMover()) {
        out.Set("topSpeed", double(mover->UpgradedSpeedMovement()));
        if (const auto* wheels = dynamic_cast<const Platform::Component*>(mover->UsingWheels()))
            out.Set("wheelSet", wheels->GetObject().Name());
    }
    if (const CollectableContainer* cargo = player->CollectableContainer())
        out.Set("cargoCapacity", cargo->CapacityWithUpgrade());
    state.Set("upgradeEffects", std::move(out));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(UpgradeEffects, WriteUpgradeEffects);

}  // namespace Crushline
