// MoneyDropper: hands out the level's loot pickups from one pool and takes back the ones left lying
// on the ground when the level changes. One lives in the world, reached through WorldManager.
#pragma once

#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolEnums.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Crushline {

class MoneyDropper : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_rangeDropPosition", &MoneyDropper::_rangeDropPosition).Field("_poolType", &MoneyDropper::_poolType);
    }

    /// Called by the world at start: resolves the pool of the authored key. Throws when the pools
    /// service is missing or has no such pool.
    void Init();
    /// Returns every active pickup of the pool.
    void ReturnAll();
    /// Returns the pickups lying on the ground (children of the pool's own object); pickups in the
    /// cargo or flying to the sell point have other parents and stay.
    void ReturnAllActiveChilds();

    /// The resolved pool, or null before Init.
    [[nodiscard]] Core::Pool* GetPool() const { return _pool.Get(); }
    /// Radius around the drop point within which pickups land (world units).
    [[nodiscard]] float RangeDropPosition() const { return _rangeDropPosition; }

private:
    float _rangeDropPosition = 4;
    Core::PoolEnums::Money _poolType = Core::PoolEnums::Money::Bone;
    Platform::Ref<Core::Pool> _pool;
};

}  // namespace Crushline
