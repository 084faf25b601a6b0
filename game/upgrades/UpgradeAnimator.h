// UpgradeAnimator: makes a part of the vehicle (or of the scene) pulse when one of its upgrades is
// bought: its scale swells to the rest scale times a multiplier and settles back. The rest scale is
// the one found at the first pulse, so a pulse started during another still returns to it.
#pragma once

#include "game/upgrades/UpgradeKeys.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/tween/Ease.h"

#include <optional>
#include <vector>

namespace Crushline {

class UpgradeAnimator : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Pulses when upgradeKey is one of the authored keys; anything else (or no key) is ignored.
    void Upgraded(UpgradeType upgradeType, std::optional<UpgradeKey> upgradeKey);

    /// The rest scale, once a pulse has captured it.
    [[nodiscard]] std::optional<Platform::Vec3> StartSize() const { return _startSize; }
    [[nodiscard]] float AnimationDuration() const { return _animationDuration; }
    [[nodiscard]] Platform::Vec3 ScaleAnimationMultiplier() const { return _scaleAnimationMultiplier; }

    /// Tests and code-built objects.
    void EditorSetup(std::vector<UpgradeKey> keys, Platform::Vec3 multiplier, float duration);

    /// Follows the upgrade registry's purchases.
    void OnStart() override;
    void OnDestroy() override;

private:
    // The second half of the pulse: back to the start size.
    void ScaleBack();
    std::vector<UpgradeKey> _keys;
    Platform::Vec3 _scaleAnimationMultiplier{1.f, 1.f, 1.f};
    float _animationDuration = 0.5f;
    Platform::Ease _inEase = Platform::Ease::InOutSine;
    Platform::Ease _outEase = Platform::Ease::InOutSine;
    std::optional<Platform::Vec3> _startSize;
    bool _subscribed = false;
};

}  // namespace Crushline
