// MoneyCollectable: one loot pickup (a bone, a coin, a zombie box). It lands on the ground with a
// hop and spins there until the vehicle gathers it, hops into its cargo slot, and at the sell house
// hops to the sell point, pays its money into the wallet and goes back to its pool.
#pragma once

#include "core/runtime/pools/PoolableElement.h"
#include "game/loot/ICollectable.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/Collider.h"

namespace Crushline {

class MoneyCollectable : public Platform::Component, public ICollectable {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_moneyCount", &MoneyCollectable::_moneyCount)
            .Field("_collider", &MoneyCollectable::_collider)
            .Field("_rotateAnimationDuration", &MoneyCollectable::_rotateAnimationDuration)
            .Field("_offsetPositionFromGround", &MoneyCollectable::_offsetPositionFromGround);
    }

    /// Seconds a landing takes at least, and per world unit of distance beyond that.
    static constexpr float MinDropSeconds = 1.f;
    static constexpr float DropSecondsPerUnit = 0.075f;
    /// Seconds of the hop into a cargo slot and of the hop to the sell point.
    static constexpr float CollectSeconds = 0.35f;
    static constexpr float SellSeconds = 0.5f;

    /// Prepares a pickup just taken from the pool: records its rotation and its pool element.
    void Init();
    /// Lands at position (plus the ground offset) with one hop of at least a second, then spins; the
    /// collider is on from here so the vehicle can find it.
    void Drop(Platform::Vec3 position);
    /// The idle spin: 45 degrees about the vertical every _rotateAnimationDuration, for ever.
    void StartRotateAnimation();

    void LocalJump(Platform::Transform& parent, Platform::Vec3 localPosition, float jumpPower, float duration,
                   std::function<void(ICollectable&)> onComplete) override;
    /// Switches the collider off (no longer on the ground) and hops into the slot, turning and
    /// shrinking to size on the way.
    void Collect(Platform::Transform& parent, float size, Platform::Vec3 localPosition,
                 std::function<void(ICollectable&)> onComplete) override;
    /// Hops to parent's origin; on arrival pays _moneyCount into the wallet, tells onSelled and
    /// returns to the pool.
    void Sell(Platform::Transform& parent, std::function<void(int)> onSelled) override;

    [[nodiscard]] int MoneyCount() const { return _moneyCount; }
    [[nodiscard]] Platform::Collider* GetCollider() const { return _collider.Get(); }
    /// Added to a landing point: where the pickup rests above the ground.
    [[nodiscard]] Platform::Vec3 OffsetPositionFromGround() const { return _offsetPositionFromGround; }
    /// Tests and code-built loot.
    void EditorSetup(Platform::Ref<Platform::Collider> collider, int moneyCount) {
        _collider = collider;
        _moneyCount = moneyCount;
    }

private:
    void SetColliderEnabled(bool enabled);
    // The ends of a hop, of the hop into the cargo and of the hop to the sell point.
    void JumpDone();
    void Landed();
    void Sold();

    int _moneyCount = 1;
    Platform::Ref<Platform::Collider> _collider;
    float _rotateAnimationDuration = 0.3f;
    Platform::Vec3 _offsetPositionFromGround{0.f, 1.f, 0.f};
    Platform::Ref<Core::PoolableElement> _poolableElement;
    Platform::Quat _startRotation = Platform::Rotations::Identity();
    // The callers' callbacks of the hop under way, kept here so that the tweens' own callbacks stay
    // small enough to take no memory from the heap.
    std::function<void(ICollectable&)> _onJumpDone;
    std::function<void(ICollectable&)> _onCollected;
    std::function<void(int)> _onSold;
};

}  // namespace Crushline
