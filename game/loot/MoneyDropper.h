// MoneyDropper: hands out the level's loot pickups from one pool, decides where each one lands (or
// sends it straight into the vehicle's cargo), and takes back the ones left lying on the ground when
// the level changes. One lives in the world, reached through WorldManager; each level names the
// pool its loot comes from.
#pragma once

#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolEnums.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Crushline {

class CollectableContainer;

class MoneyDropper : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_rangeDropPosition", &MoneyDropper::_rangeDropPosition).Field("_poolType", &MoneyDropper::_poolType);
    }

    /// Called by the world at start: resolves the pool of the authored key. Throws when the pools
    /// service is missing or has no such pool.
    void Init();
    /// Drops count pickups (none when count < 1) from startPoint. With isStraightIntoCar each goes
    /// into the vehicle's cargo while it has room; the others land around dropToPoint, on the first
    /// of up to 21 random points within _rangeDropPosition that has ground below it, or on
    /// dropToPoint itself when none has (a drop over a hole).
    void Drop(Platform::Vec3 startPoint, Platform::Vec3 dropToPoint, int count, bool isStraightIntoCar);
    /// A landing candidate: a random direction and a distance uniform in 0..radius from the centre,
    /// at the centre's height (so points crowd towards the centre).
    [[nodiscard]] static Platform::Vec3 RandomPointOnCircleEdge(float radius, Platform::Vec3 centerPositon);
    /// Switches to the loot pool of another key (a level's own loot); pickups already out stay.
    void SetPoolType(Core::PoolEnums::Money poolType);
    [[nodiscard]] Core::PoolEnums::Money PoolType() const { return _poolType; }

    /// Returns every active pickup of the pool.
    void ReturnAll();
    /// Returns the pickups lying on the ground (children of the pool's own object); pickups in the
    /// cargo or flying to the sell point have other parents and stay.
    void ReturnAllActiveChilds();

    /// Tests: the cargo that takes straight drops instead of the world vehicle's.
    void EditorSetCargo(Platform::Ref<CollectableContainer> cargo) { _cargoOverride = cargo; }

    /// The resolved pool, or null before Init.
    [[nodiscard]] Core::Pool* GetPool() const { return _pool.Get(); }
    /// Landing candidates tried before a drop falls back to its drop point.
    static constexpr int LandingCandidates = 21;
    /// Radius around the drop point within which pickups land (world units).
    [[nodiscard]] float RangeDropPosition() const { return _rangeDropPosition; }

private:
    float _rangeDropPosition = 4;
    Core::PoolEnums::Money _poolType = Core::PoolEnums::Money::Bone;
    Platform::Ref<Core::Pool> _pool;
    Platform::Ref<CollectableContainer> _cargoOverride;
};

}  // namespace Crushline
