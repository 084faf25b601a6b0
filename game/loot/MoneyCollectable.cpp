/*
 * Moves one pickup through its life by tweening its own transform: landing and spinning, hopping
 * into the cargo, hopping to the sell point, paying out. Collect and Sell both go through
 * LocalJump, whose end runs Landed or Sold; the caller's own callback waits in _onCollected or
 * _onSold until then. Init comes before Drop, which resets the pickup to the rotation Init
 * recorded.
 */
#include "game/loot/MoneyCollectable.h"

#include "game/feedback/GameSounds.h"
#include "game/loot/MoneyManager.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>

PLATFORM_REGISTER_TYPE(Crushline::MoneyCollectable);

namespace Crushline {

void MoneyCollectable::Init() {
    _startRotation = GetTransform().Rotation();
    _poolableElement = GetComponent<Core::PoolableElement>();
}

void MoneyCollectable::SetColliderEnabled(bool enabled) {
    if (Platform::Collider* collider = _collider.Get()) collider->SetEnabled(enabled);
}

void MoneyCollectable::Drop(Platform::Vec3 position) {
    Platform::Transform& t = GetTransform();
    t.SetRotation(_startRotation);
    t.SetLocalScale(Platform::Vec3{1.f});
    const Platform::Vec3 target = position + _offsetPositionFromGround;
    // The time grows with distance above a floor: 10 units give 0.75 s, raised to 1 s, while 20
    // units give 1.5 s.
    const float duration = std::max(DropSecondsPerUnit * Platform::Length(target - t.Position()), MinDropSeconds);
    (void)Platform::Tweens::Jump(t, target, 3.f, 1, duration).SetEase(Platform::Ease::Linear);
    StartRotateAnimation();
    SetColliderEnabled(true);
}

void MoneyCollectable::StartRotateAnimation() {
    Platform::Transform& t = GetTransform();
    // At the default 0.3 s a pass, eight passes make a full turn in 2.4 s.
    const Platform::Vec3 end = Platform::Rotations::ToEuler(_startRotation) + Platform::Vec3(0.f, 45.f, 0.f);
    // Incremental passes: each one turns a further 45 degrees, a steady spin.
    (void)Platform::Tweens::Rotate(t, end, _rotateAnimationDuration)
        .SetEase(Platform::Ease::Linear)
        .SetLoops(-1, Platform::LoopType::Incremental);
}

void MoneyCollectable::LocalJump(Platform::Transform& parent, Platform::Vec3 localPosition, float jumpPower,
                                 float duration, std::function<void(ICollectable&)> onComplete) {
    Platform::Transform& t = GetTransform();
    // The parent is set before the hop because localPosition is measured in its space.
    t.SetParent(&parent, true);
    // The spin and an unfinished landing stop here; the hop starts from where the pickup is.
    (void)Platform::Tweens::Kill(t);
    // There is room for one callback, so a new hop overwrites that of an unfinished one.
    _onJumpDone = std::move(onComplete);
    Platform::Ref<MoneyCollectable> self(this);
    (void)Platform::Tweens::JumpLocal(t, localPosition, jumpPower, 1, duration)
        .SetEase(Platform::Ease::Linear)
        .OnComplete([self] {
            if (MoneyCollectable* pickup = self.Get()) pickup->JumpDone();
        });
}

void MoneyCollectable::JumpDone() {
    // Taken out first: what it does may start the next hop, which keeps a callback of its own.
    std::function<void(ICollectable&)> done = std::move(_onJumpDone);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly, and before
    // the call so that a hop started there keeps its own.
    _onJumpDone = nullptr;
    if (done) done(*this);
}

void MoneyCollectable::Collect(Platform::Transform& parent, float size, Platform::Vec3 localPosition,
                               std::function<void(ICollectable&)> onComplete) {
    SetColliderEnabled(false);
    _onCollected = std::move(onComplete);
    LocalJump(parent, localPosition, 3.f, CollectSeconds, [this](ICollectable&) { Landed(); });
    // These start after LocalJump because it kills the transform's tweens and would take them with
    // it.
    Platform::Transform& t = GetTransform();
    (void)Platform::Tweens::RotateLocal(t, Platform::Vec3(0.f, 90.f, 0.f), CollectSeconds);
    (void)Platform::Tweens::Scale(t, size, CollectSeconds);
}

void MoneyCollectable::Landed() {
    (void)GameSounds::Play(Core::Sfx::LootLanded);
    std::function<void(ICollectable&)> done = std::move(_onCollected);
    _onCollected = nullptr;
    if (done) done(*this);
}

void MoneyCollectable::Sell(Platform::Transform& parent, std::function<void(int)> onSelled) {
    _onSold = std::move(onSelled);
    LocalJump(parent, Platform::Vec3{0.f}, 1.5f, SellSeconds, [this](ICollectable&) { Sold(); });
}

// The wallet is paid before onSelled hears of the sale, and the return to the pool comes last,
// once the callback is done with this pickup.
void MoneyCollectable::Sold() {
    const int money = _moneyCount;
    if (MoneyManager* wallet = MoneyManager::Instance()) wallet->AddMoney(money);
    (void)GameSounds::Play(Core::Sfx::SaleTick);
    std::function<void(int)> done = std::move(_onSold);
    _onSold = nullptr;
    if (done) done(money);
    if (Core::PoolableElement* element = _poolableElement.Get())
        element->Return();
    else
        GetObject().SetActive(false);
}

}  // namespace Crushline
