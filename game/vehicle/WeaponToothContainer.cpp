/*
 * Builds and rearranges the roller's spikes from three upgrade levels. OnStart and each matching
 * upgrade event lead to UpdateUpgrades, which reads the levels, places the rings and then fills
 * them with spikes. The ring list and the list of spikes per ring share one index and grow
 * together. Existing objects are placed again on each pass, so a changed count spreads old and new
 * spikes evenly.
 */
#include "game/vehicle/WeaponToothContainer.h"

#include "core/math/gizmos/Arrow.h"
#include "core/math/gizmos/GizmoDrawer.h"
#include "game/upgrades/UpgradeSystem.h"
#include "game/vehicle/WeaponTooth.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::WeaponToothContainer);

namespace Crushline {

void WeaponToothContainer::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_toothTemplate", &WeaponToothContainer::_toothTemplate)
        .Field("_horisontalSize", &WeaponToothContainer::_horisontalSize)
        .Field("_toothOneStepSize", &WeaponToothContainer::_toothOneStepSize);
}

void WeaponToothContainer::EditorSetup(Platform::Ref<WeaponTooth> toothTemplate, float horisontalSize,
                                       float toothOneStepSize) {
    _toothTemplate = toothTemplate;
    _horisontalSize = horisontalSize;
    _toothOneStepSize = toothOneStepSize;
}

void WeaponToothContainer::OnStart() {
    UpgradeSystem* upgrades = UpgradeSystem::Instance();
    if (!upgrades) throw std::runtime_error("WeaponToothContainer: no UpgradeSystem");
    upgrades->OnPlayerUpgraded.Subscribe(this, &WeaponToothContainer::PlayerUpgraded);
    // Set only after subscribing, so OnDestroy has nothing to undo if OnStart threw or never ran.
    _subscribed = true;
    UpdateUpgrades();
}

void WeaponToothContainer::OnDestroy() {
    if (!_subscribed) return;
    // The upgrade system may already be gone at teardown, so it is looked up again.
    if (UpgradeSystem* upgrades = UpgradeSystem::Instance())
        upgrades->OnPlayerUpgraded.Unsubscribe(this, &WeaponToothContainer::PlayerUpgraded);
}

void WeaponToothContainer::PlayerUpgraded(UpgradeType, std::optional<UpgradeKey> key) {
    // An event without a key equals none of these and is ignored.
    if (key == UpgradeKey::NumberOfSpikes || key == UpgradeKey::SpikeRings || key == UpgradeKey::SpikeSize)
        UpdateUpgrades();
}

// Needs a live UpgradeSystem, which OnStart checks before calling. Rings come before spikes
// because UpdateTooths indexes _columns and _tooths up to the ring count without growing them.
void WeaponToothContainer::UpdateUpgrades() {
    UpgradeSystem& upgrades = *UpgradeSystem::Instance();
    _upgradeColumns = upgrades.GetData(UpgradeKey::SpikeRings).UpgradedIndex();
    _upgradeSizeLevel = upgrades.GetData(UpgradeKey::SpikeSize).UpgradedIndex();
    _upgradeCountLevel = upgrades.GetData(UpgradeKey::NumberOfSpikes).UpgradedIndex();
    UpdateColums();
    UpdateTooths();
}

Platform::Vec3 WeaponToothContainer::LeftPoint() const {
    // Going through the transform includes the roller's position, rotation and scale in the end
    // point.
    return GetTransform().TransformPoint({-_horisontalSize / 2.f, 0.f, 0.f});
}

Platform::Vec3 WeaponToothContainer::RightPoint() const {
    return GetTransform().TransformPoint({_horisontalSize / 2.f, 0.f, 0.f});
}

void WeaponToothContainer::UpdateColums() {
    const int rings = _upgradeColumns + 2;
    const Platform::Vec3 left = LeftPoint();
    // Dividing by one more than the ring count keeps rings off both ends. At level 0 with an
    // unscaled width of 3 there are 2 rings and a step of 1, so they sit at local X -0.5 and 0.5.
    const float step = Platform::Distance(left, RightPoint()) / static_cast<float>(rings + 1);
    for (int k = 0; k < rings; ++k) {
        if (k >= static_cast<int>(_columns.size())) {
            Platform::SceneObject& column = Platform::SceneObject::Create(fmt::format("ToothColumn{0}", k));
            column.GetTransform().SetParent(&GetTransform(), true);
            column.GetTransform().SetLocalScale(Platform::Vec3{1.f});
            _columns.emplace_back(column);
            // Added together with the column so that both lists keep the same length.
            _tooths.emplace_back();
        }
        Platform::SceneObject* column = _columns[static_cast<size_t>(k)].Get();
        // A ring whose object is gone is skipped, not rebuilt; its slot stays so that later
        // indices still match.
        if (!column) continue;
        column->GetTransform().SetLocalRotation(Platform::Rotations::Identity());
        column->GetTransform().SetPosition(left + GetTransform().Right() * step * static_cast<float>(k + 1));
    }
}

void WeaponToothContainer::UpdateTooths() {
    const int rings = _upgradeColumns + 2;
    if (rings < 1) return;
    const int perRing = _upgradeCountLevel + 2;
    // At level 0 with the default step this is 0.1 * 2 = 0.2, which SetSize adds to the starting Y
    // scale.
    const float size = _toothOneStepSize * static_cast<float>(_upgradeSizeLevel + 2);
    const WeaponTooth* toothTemplate = _toothTemplate.Get();
    for (int k = 0; k < rings; ++k) {
        Platform::SceneObject* column = _columns[static_cast<size_t>(k)].Get();
        if (!column) continue;
        auto& spikes = _tooths[static_cast<size_t>(k)];
        for (int j = 0; j < perRing; ++j) {
            if (j >= static_cast<int>(spikes.size())) {
                // The template matters only when a spike has to be made; existing ones can be laid
                // out without it.
                if (!toothTemplate)
                    throw std::runtime_error("WeaponToothContainer: no spike template on " + GetObject().Path());
                Platform::SceneObject& copy = Platform::Clone(toothTemplate->GetObject(), &column->GetTransform());
                spikes.emplace_back(copy.GetComponent<WeaponTooth>());
            }
            WeaponTooth* spike = spikes[static_cast<size_t>(j)].Get();
            if (!spike) continue;
            // The even rings are offset by an integer division, as the layout was first tuned.
            const float angle = static_cast<float>(j) * (180.f / static_cast<float>(perRing)) +
                                (k % 2 == 0 ? static_cast<float>(90 / perRing) : 0.f);
            // The spikes of a ring share half a turn. Two per ring stand at 45 and 135 degrees on
            // even rings and at 0 and 90 on odd ones; with four, the even offset is 90 / 4 = 22.
            spike->GetTransform().SetLocalRotation(Platform::Rotations::AngleAxis(angle, Platform::Vectors::Right));
            spike->SetSize(size);
        }
    }
}

void WeaponToothContainer::OnAfterFrame() {
    // The arrow from left to right end is drawn only while gizmos are being drawn.
    if (!Core::CustomGizmos::GizmoDrawer::IsDrawing()) return;
    const Platform::Vec3 left = LeftPoint();
    Core::CustomGizmos::Arrow::Draw(left, RightPoint() - left);
}

}  // namespace Crushline
