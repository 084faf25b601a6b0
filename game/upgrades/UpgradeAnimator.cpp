/*
 * Listens for purchases from start to destruction and plays a two-part scale tween when one
 * carries an authored key. Upgraded starts the swell, and its completion callback calls ScaleBack
 * for the return, each taking half the duration. Both aim at sizes worked out from the stored rest
 * scale, not from the current one.
 */
#include "game/upgrades/UpgradeAnimator.h"

#include "game/upgrades/UpgradeSystem.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradeAnimator);

namespace Crushline {

void UpgradeAnimator::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_keys", &UpgradeAnimator::_keys)
        .Field("_scaleAnimationMultiplier", &UpgradeAnimator::_scaleAnimationMultiplier)
        .Field("_animationDuration", &UpgradeAnimator::_animationDuration)
        .Field("_inEase", &UpgradeAnimator::_inEase)
        .Field("_outEase", &UpgradeAnimator::_outEase);
}

void UpgradeAnimator::EditorSetup(std::vector<UpgradeKey> keys, Platform::Vec3 multiplier, float duration) {
    _keys = std::move(keys);
    _scaleAnimationMultiplier = multiplier;
    _animationDuration = duration;
}

void UpgradeAnimator::OnStart() {
    UpgradeSystem* upgrades = UpgradeSystem::Instance();
    // The upgrade system has to exist before this component starts; the object's path in the error
    // tells which one was too early.
    if (!upgrades) throw std::runtime_error("UpgradeAnimator: no UpgradeSystem for " + GetObject().Path());
    upgrades->OnPlayerUpgraded.Subscribe(this, &UpgradeAnimator::Upgraded);
    // Set only once subscribed, so OnDestroy does nothing for a component that never started or
    // whose start threw.
    _subscribed = true;
}

void UpgradeAnimator::OnDestroy() {
    if (!_subscribed) return;
    // The system may already be gone at teardown, and then there is nothing to leave.
    if (UpgradeSystem* upgrades = UpgradeSystem::Instance())
        upgrades->OnPlayerUpgraded.Unsubscribe(this, &UpgradeAnimator::Upgraded);
}

void UpgradeAnimator::Upgraded(UpgradeType, std::optional<UpgradeKey> upgradeKey) {
    if (!upgradeKey || std::find(_keys.begin(), _keys.end(), *upgradeKey) == _keys.end()) return;
    Platform::Transform& t = GetTransform();
    // Captured once: reading the scale again in mid-pulse would make a swollen size the new rest
    // size. At rest scale 1 and multiplier 1.2, repeated purchases still peak at 1.2.
    if (!_startSize) _startSize = t.LocalScale();
    (void)Platform::Tweens::Kill(t);
    Platform::Tweens::Scale(t, *_startSize * _scaleAnimationMultiplier, _animationDuration * 0.5f)
        .SetEase(_inEase)
        .OnComplete([self = Platform::Ref<UpgradeAnimator>(this)] {
            // The tween can complete after the component is destroyed, so the callback goes
            // through a Ref and checks it instead of holding a bare pointer.
            if (UpgradeAnimator* a = self.Get()) a->ScaleBack();
        });
}

void UpgradeAnimator::ScaleBack() {
    if (_startSize) Platform::Tweens::Scale(GetTransform(), *_startSize, _animationDuration * 0.5f).SetEase(_outEase);
}

}  // namespace Crushline
