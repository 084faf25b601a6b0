/*
 * Takes pickups from one pool and sends each into the cargo or onto the ground. Init resolves the
 * pool from its key and has to run before Drop, which throws without it. For each pickup, Drop
 * sets the start position, calls Init on it, offers it to the cargo if asked, and otherwise
 * searches for a landing point with ground below.
 */
#include "game/loot/MoneyDropper.h"

#include "core/math/Vector2Extensions.h"
#include "core/runtime/pools/PoolsManager.h"
#include "game/loot/MoneyCollectable.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::MoneyDropper);

namespace Crushline {

void MoneyDropper::Init() {
    Core::PoolsManager* pools = Core::PoolsManager::Instance();
    if (!pools) throw std::runtime_error("MoneyDropper: no PoolsManager");
    _pool = &pools->GetPool(_poolType);
}

void MoneyDropper::SetPoolType(Core::PoolEnums::Money poolType) {
    _poolType = poolType;
    // Before Init only the key is stored; once a pool is resolved, a new key switches it at once.
    if (_pool) Init();
}

Platform::Vec3 MoneyDropper::RandomPointOnCircleEdge(float radius, Platform::Vec3 centerPositon) {
    const Platform::Vec2 p =
        Core::Vector2Extensions::RandomPointInsideCircle(Platform::Vec2(centerPositon.x, centerPositon.z), radius);
    // The circle lies in the horizontal plane, so the 2D point's y carries the world z.
    return {p.x, centerPositon.y, p.y};
}

void MoneyDropper::Drop(Platform::Vec3 startPoint, Platform::Vec3 dropToPoint, int count, bool isStraightIntoCar) {
    if (count < 1) return;
    Core::Pool* pool = _pool.Get();
    if (!pool) throw std::runtime_error(Path() + ": Drop before Init (no loot pool)");
    CollectableContainer* cargo = _cargoOverride.Get();
    if (!cargo) {
        WorldManager* world = WorldManager::Instance();
        Player* player = world ? world->Player() : nullptr;
        cargo = player ? player->CollectableContainer() : nullptr;
    }
    const uint32_t groundMask = Platform::Layers::MaskOf(Platform::Layers::NameToLayer("Ground"));
    for (int i = 0; i < count; ++i) {
        MoneyCollectable* item =
            pool->Get<MoneyCollectable>(std::function<void(MoneyCollectable*)>([&](MoneyCollectable* pickup) {
                if (!pickup) throw std::runtime_error(pool->Path() + ": the loot template has no MoneyCollectable");
                // The pickup's own Drop measures its hop from this position, so it is set first.
                pickup->GetTransform().SetPosition(startPoint);
            }));
        item->Init();
        // The cargo is asked for each pickup in turn, so with room for 3 of 5 the other 2 fall
        // through to the landing search.
        if (isStraightIntoCar && cargo && cargo->Pickup(*item, false)) continue;
        Platform::Vec3 landing = dropToPoint;
        for (int candidate = 0; candidate < LandingCandidates; ++candidate) {
            const Platform::Vec3 p = RandomPointOnCircleEdge(_rangeDropPosition, dropToPoint);
            // The ray starts 100 units above the candidate and only tests that ground exists: the
            // landing keeps dropToPoint's height, not that of the hit.
            if (Platform::PhysicsWorld::Instance().Raycast(p + Platform::Vec3(0.f, 100.f, 0.f), Platform::Vectors::Down,
                                                           Platform::PhysicsWorld::Unlimited, groundMask,
                                                           Platform::QueryTriggers::Ignore)) {
                landing = p;
                break;
            }
        }
        item->Drop(landing);
    }
}

void MoneyDropper::ReturnAll() {
    if (Core::Pool* pool = _pool.Get()) pool->ReturnAll();
}

void MoneyDropper::ReturnAllActiveChilds() {
    Core::Pool* pool = _pool.Get();
    if (!pool) return;
    const auto items = pool->ActiveItems().Items();  // a copy: returning changes the set
    for (const Platform::Ref<Platform::SceneObject>& ref : items) {
        Platform::SceneObject* item = ref.Get();
        if (!item) continue;
        const Platform::Transform* parent = item->GetTransform().Parent();
        // LocalJump re-parents a pickup when it is gathered or sold, so one still under the pool's
        // object has not been taken.
        if (parent && &parent->GetObject() == &pool->GetObject()) pool->Return(*item);
    }
}

}  // namespace Crushline
