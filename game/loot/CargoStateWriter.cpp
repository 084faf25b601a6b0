// The run's state from the cargo: how many pickups it holds, its capacity and whether it is in
// unlimited mode, and how many loot pickups lie loose on the ground.
#include "core/runtime/pools/PoolsManager.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/MoneyCollectable.h"
#include "game/vehicle/Player.h"
#include "game/world/RunState.h"
#include "game/world/WorldManager.h"

namespace Crushline {
namespace {

// Pickups of every loot pool that lie on the ground (children of their pool's own object).
int LootOnGround() {
    Core::PoolsManager* pools = Core::PoolsManager::Instance();
    if (!pools) return 0;
    int count = 0;
    for (Core::PoolEnums::Money key : {Core::PoolEnums::Money::Bone, Core::PoolEnums::Money::ZombieBox,
                                       Core::PoolEnums::Money::Coin, Core::PoolEnums::Money::ZombieBoxWithMesh}) {
        Core::Pool* pool = nullptr;
        try {
            pool = &pools->GetPool(key);
        } catch (const std::out_of_range&) {
            continue;
        }
        for (const Platform::Ref<Platform::SceneObject>& ref : pool->ActiveItems().Items()) {
            const Platform::SceneObject* item = ref.Get();
            const Platform::Transform* parent = item ? item->GetTransform().Parent() : nullptr;
            if (parent && &parent->GetObject() == &pool->GetObject()) ++count;
        }
    }
    return count;
}

void WriteCargo(StateValue& state) {
    const WorldManager* world = WorldManager::Instance();
    const Player* player = world ? world->Player() : nullptr;
    const CollectableContainer* cargo = player ? player->CollectableContainer() : nullptr;
    if (!cargo) return;
    StateValue value = StateValue::MakeObject();
    value.Set("count", cargo->CollectableCount());
    value.Set("capacity", cargo->CapacityWithUpgrade());
    value.Set("unlimited", cargo->IsUnlimitedCapacity());
    value.Set("lootOnGround", LootOnGround());
    state.Set("cargo", std::move(value));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Cargo, WriteCargo);

}  // namespace Crushline
