/*
 * Holds the collected pickups as a last-in, first-out stack and keeps the displays in step with
 * it. A pickup that finds room is listed at once, sent to the grid slot matching its index, and
 * reported to the counter and to listeners when it lands; GetLastAndRemove takes from the top. The
 * capacity is computed in Upgraded, which OnStart calls once and the upgrade event calls again, so
 * the start capacity takes effect only then. The list holds plain pointers and does not own the
 * pickups.
 */
#include "game/loot/CollectableContainer.h"

#include "core/cheat/CheatManager.h"
#include "core/ui/UiManager.h"
#include "game/loot/ICollectable.h"
#include "game/screens/FillIndicator.h"
#include "game/screens/GameplayPage.h"
#include "game/upgrades/UpgradeSystem.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::CollectableContainer);

namespace Crushline {

void CollectableContainer::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_startPivot", &CollectableContainer::_startPivot)
        .Field("_lootContainerData", &CollectableContainer::_lootContainerData)
        .Field("_startCapacity", &CollectableContainer::_startCapacity)
        .Field("_capacityWithUpgrade", &CollectableContainer::_capacityWithUpgrade)
        .Field("_indicatorParent", &CollectableContainer::_indicatorParent)
        .Field("_collectableFullIndicator", &CollectableContainer::_collectableFullIndicator)
        .Field("_isDebugGizmos", &CollectableContainer::_isDebugGizmos)
        .Field("_debugElementsCount", &CollectableContainer::_debugElementsCount)
        .Field("_gizmosSize", &CollectableContainer::_gizmosSize)
        .Field("_gizmosColor", &CollectableContainer::_gizmosColor);
}

void CollectableContainer::EditorSetup(Platform::Ref<Platform::SceneObject> startPivot,
                                       Platform::Ref<LootContainerData> data,
                                       Platform::Ref<Platform::SceneObject> indicatorParent,
                                       Platform::Ref<Crushline::CollectableFullIndicator> fullIndicator,
                                       int startCapacity) {
    _startPivot = startPivot;
    _lootContainerData = data;
    _indicatorParent = indicatorParent;
    _collectableFullIndicator = fullIndicator;
    _startCapacity = startCapacity;
}

const LootContainerData& CollectableContainer::Data() const {
    static const LootContainerData defaults;
    const LootContainerData* data = _lootContainerData.Get();
    return data ? *data : defaults;
}

void CollectableContainer::OnStart() {
    // The counter is found before Upgraded runs below, so that the first capacity reaches it as
    // its maximum. A page without a counter leaves one that was set earlier in place.
    if (Core::UI::UiManager* ui = Core::UI::UiManager::Instance())
        if (auto* gameplay = ui->GetPage<GameplayPage>(Core::PageName::GameplayPage))
            if (gameplay->FillIndicator()) _fillIndicator = gameplay->FillIndicator();
    if (UpgradeSystem* upgrades = UpgradeSystem::Instance()) {
        upgrades->OnPlayerUpgraded.Subscribe(this, &CollectableContainer::Upgraded);
        _isSubscribed = true;
    }
    Upgraded(UpgradeType::Capacity, std::nullopt);
    Platform::Ref<CollectableContainer> self(this);
    // OnDestroy does not take this cheat parameter back, so it reads through a Ref and shows an
    // empty text once the cargo is gone.
    Core::CheatManager::AddParamRef(
        [self] { return self ? fmt::format("{0}", self->_capacityWithUpgrade) : std::string(); }, "PlayerUpgradeParams",
        "", "_capacityWithUpgrade");
    Core::CheatManager::BuildCanvas();
}

void CollectableContainer::OnDestroy() {
    if (UpgradeSystem* upgrades = UpgradeSystem::Instance(); upgrades && _isSubscribed)
        upgrades->OnPlayerUpgraded.Unsubscribe(this, &CollectableContainer::Upgraded);
    _isSubscribed = false;
}

void CollectableContainer::Upgraded(UpgradeType upgradeType, std::optional<UpgradeKey>) {
    if (upgradeType != UpgradeType::Capacity) return;
    int bonus = 0;
    UpgradeSystem* upgrades = UpgradeSystem::Instance();
    if (upgrades) {
        try {
            // Truncated towards zero: a bonus of 10.9 adds 10.
            bonus = static_cast<int>(upgrades->GetUpgradedValue(UpgradeType::Capacity, UpgradeValueKey::UpgradeValue));
        } catch (const std::out_of_range&) {
            Platform::Log::Warning("{0}: no capacity upgrade is registered; the cargo holds its start capacity",
                                   Path());
        }
    }
    // Computed from the start value rather than added to the last result, so repeated events
    // cannot count a bonus twice: 20 with a bonus of 10 stays 30 however often this runs. Pickups
    // already held are left alone if the limit drops.
    _capacityWithUpgrade = _startCapacity + bonus;
    if (FillIndicator* fill = _fillIndicator.Get()) {
        fill->MaxCount() = _capacityWithUpgrade;
        fill->UpdateVisual(false);
    }
}

bool CollectableContainer::IsCanCollect() const {
    return _isUnlimitedCapacity || CollectableCount() < _capacityWithUpgrade;
}

bool CollectableContainer::Pickup(ICollectable& collectable, bool isPlayFullAnimation) {
    if (!IsCanCollect()) {
        if (isPlayFullAnimation)
            if (Crushline::CollectableFullIndicator* mark = _collectableFullIndicator.Get()) mark->TryPlay();
        return false;
    }
    Platform::SceneObject* pivot = _startPivot.Get();
    if (!pivot) throw std::runtime_error(Path() + ": the cargo has no _startPivot");
    // Taken before the pickup is listed, so it is the zero-based slot of the new one.
    const int index = CollectableCount();
    // Listed before the flight starts, so a flight that lands at once counts itself.
    CollectedElements.push_back(&collectable);
    UpdateIndicatorSize();
    Platform::Ref<CollectableContainer> self(this);
    collectable.Collect(pivot->GetTransform(), Data().SizeElementsInside, GetElementPosition(index),
                        [self](ICollectable&) {
                            if (!self) return;
                            // The counter takes the count of the moment, pickups still in flight
                            // included: with two under way, the first landing already shows both.
                            if (FillIndicator* fill = self->_fillIndicator.Get())
                                fill->SetValue(self->CollectableCount(), true);
                            self->OnCollectableLanded.Raise();
                        });
    return true;
}

ICollectable* CollectableContainer::GetLastAndRemove() {
    UpdateIndicatorSize();
    if (FillIndicator* fill = _fillIndicator.Get()) fill->SetValue(CollectableCount(), true);
    // Tested after the displays are refreshed, so a call that finds the cargo empty returns null
    // but still sets the counter to 0.
    if (CollectedElements.empty()) return nullptr;
    ICollectable* last = CollectedElements.back();
    CollectedElements.pop_back();
    return last;
}

Platform::Vec3 CollectableContainer::GetElementPosition(int index) const {
    const LootContainerData& d = Data();
    // Slots fill by column, then row, then layer. With ColumnSize 3 and RowSize 2 a layer holds 6,
    // so index 10 lands in layer 1, row 4 / 3 = 1, column 10 % 3 = 1. Raising both sizes to at
    // least 1 prevents a division by zero.
    const int c = std::max(d.ColumnSize, 1);
    const int perLayer = c * std::max(d.RowSize, 1);
    const int layer = index / perLayer;
    const int row = (index % perLayer) / c;
    const int column = index % c;
    return {static_cast<float>(row) * d.RowDistance, static_cast<float>(layer) * d.HeightDistance,
            -static_cast<float>(column) * d.ColumnDistance};
}

void CollectableContainer::UpdateIndicatorSize() {
    Platform::SceneObject* indicator = _indicatorParent.Get();
    if (!indicator) return;
    const LootContainerData& d = Data();
    const int perLayer = std::max(d.ColumnSize, 1) * std::max(d.RowSize, 1);
    // Integer division truncating towards zero: an empty cargo counts as layer 0.
    const int layers = (CollectableCount() - 1) / perLayer;
    Platform::Transform& t = indicator->GetTransform();
    Platform::Vec3 scale = t.LocalScale();
    // The height grows when a new layer is begun: with 6 per layer, 6 pickups give (6 - 1) / 6 = 0
    // and 7 give 1, hence 0.5 and 1.5 times HeightDistance on top of the fixed extra.
    scale.y = d.AdditionalIndicatorHeight + d.HeightDistance * static_cast<float>(layers) + d.HeightDistance * 0.5f;
    t.SetLocalScale(scale);
}

void CollectableContainer::SetUnlimitedCapacity(bool isEnable) {
    // The numeric capacity is kept, so switching the mode off brings the limit back; pickups held
    // above it stay, and new ones are refused until the count falls below it.
    _isUnlimitedCapacity = isEnable;
    if (FillIndicator* fill = _fillIndicator.Get()) fill->SetUnlimitedCapacity(isEnable);
}

}  // namespace Crushline
