// WeaponToothContainer: lays out the roller's spikes. Rings (columns) sit evenly spaced along the
// roller's local X axis, strictly between its two ends; each ring carries spikes fanned about X,
// every other ring offset by half a step. The spike-ring, spike-count and spike-size upgrades set
// how many rings, how many spikes per ring and how long. Rings and spikes are made when first
// needed and never removed.
#pragma once

#include "game/upgrades/UpgradeKeys.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

#include <optional>
#include <vector>

namespace Crushline {

class WeaponTooth;

class WeaponToothContainer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Reads the three levels from the upgrade registry and lays out rings, then spikes.
    void UpdateUpgrades();

    [[nodiscard]] const std::vector<Platform::Ref<Platform::SceneObject>>& Columns() const { return _columns; }
    [[nodiscard]] const std::vector<std::vector<Platform::Ref<WeaponTooth>>>& Tooths() const { return _tooths; }
    /// World points of the roller's two ends.
    [[nodiscard]] Platform::Vec3 LeftPoint() const;
    [[nodiscard]] Platform::Vec3 RightPoint() const;

    /// Authoring and tests.
    void EditorSetup(Platform::Ref<WeaponTooth> toothTemplate, float horisontalSize, float toothOneStepSize);

    void OnStart() override;
    void OnDestroy() override;
    void OnAfterFrame() override;

private:
    void PlayerUpgraded(UpgradeType type, std::optional<UpgradeKey> key);
    void UpdateColums();
    void UpdateTooths();

    Platform::Ref<WeaponTooth> _toothTemplate;
    float _horisontalSize = 3.f;
    float _toothOneStepSize = 0.1f;
    int _upgradeColumns = -1;
    int _upgradeSizeLevel = -1;
    int _upgradeCountLevel = -1;
    std::vector<Platform::Ref<Platform::SceneObject>> _columns;
    std::vector<std::vector<Platform::Ref<WeaponTooth>>> _tooths;
    bool _subscribed = false;
};

}  // namespace Crushline
