// CollectableContainer: the cargo on the vehicle's back. It keeps the pickups in the order they
// came (a stack: index i sits in slot i of a grid growing upward layer by layer), decides whether
// there is room, and keeps the gameplay screen's counter and the indicator box around the stack up
// to date. The capacity is a start value plus the bought capacity upgrades.
#pragma once

#include "game/loot/CollectableFullIndicator.h"
#include "game/loot/LootContainerData.h"
#include "game/screens/FillIndicator.h"
#include "game/upgrades/UpgradeKeys.h"
#include "platform/loop/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

#include <optional>
#include <vector>

namespace Crushline {

class ICollectable;

class CollectableContainer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The pickups in the order they were collected.
    std::vector<ICollectable*> CollectedElements;
    /// Raised when a collected pickup lands in its slot (for sounds and effects).
    Platform::Event<> OnCollectableLanded;

    /// Whether one more pickup fits (always while the capacity is unlimited).
    [[nodiscard]] bool IsCanCollect() const;
    [[nodiscard]] bool IsUnlimitedCapacity() const { return _isUnlimitedCapacity; }
    [[nodiscard]] Crushline::CollectableFullIndicator* CollectableFullIndicator() const {
        return _collectableFullIndicator.Get();
    }
    [[nodiscard]] int CollectableCount() const { return static_cast<int>(CollectedElements.size()); }
    [[nodiscard]] int CapacityWithUpgrade() const { return _capacityWithUpgrade; }

    /// Takes a pickup when there is room: it flies to the next slot and the counter rises when it
    /// lands. When full, blinks the full mark if isPlayFullAnimation. Returns whether it was taken.
    virtual bool Pickup(ICollectable& collectable, bool isPlayFullAnimation);
    /// Takes out the most recently collected pickup, or null when empty. The displays are updated
    /// with the count before the removal, so they lag one call behind (the next call corrects them).
    ICollectable* GetLastAndRemove();
    /// Local position of slot index under the grid pivot.
    [[nodiscard]] Platform::Vec3 GetElementPosition(int index) const;
    /// Sets the indicator box's height to the stack's layers.
    void UpdateIndicatorSize();
    void SetUnlimitedCapacity(bool isEnable);
    /// Capacity upgrades recompute the capacity; other upgrade types are ignored.
    void Upgraded(UpgradeType upgradeType, std::optional<UpgradeKey> upgradeKey);

    /// Takes the gameplay page's counter, follows capacity upgrades and sets the start capacity.
    void OnStart() override;
    void OnDestroy() override;

    [[nodiscard]] Platform::SceneObject* StartPivot() const { return _startPivot.Get(); }
    [[nodiscard]] FillIndicator* GetFillIndicator() const { return _fillIndicator.Get(); }
    /// Tests and code-built vehicles.
    void EditorSetup(Platform::Ref<Platform::SceneObject> startPivot, Platform::Ref<LootContainerData> data,
                     Platform::Ref<Platform::SceneObject> indicatorParent,
                     Platform::Ref<Crushline::CollectableFullIndicator> fullIndicator, int startCapacity);
    /// Tests: the counter used when no gameplay page is found at start.
    void EditorSetFillIndicator(Platform::Ref<FillIndicator> fill) { _fillIndicator = fill; }

private:
    [[nodiscard]] const LootContainerData& Data() const;

    Platform::Ref<Platform::SceneObject> _startPivot;
    Platform::Ref<LootContainerData> _lootContainerData;
    int _startCapacity = 20;
    int _capacityWithUpgrade = 0;
    Platform::Ref<Platform::SceneObject> _indicatorParent;
    Platform::Ref<Crushline::CollectableFullIndicator> _collectableFullIndicator;
    bool _isDebugGizmos = true;
    int _debugElementsCount = 7;
    float _gizmosSize = 0.3f;
    Platform::Rgba _gizmosColor{0.5f, 0.5f, 0.5f, 0.5f};
    Platform::Ref<FillIndicator> _fillIndicator;
    bool _isUnlimitedCapacity = false;
    bool _isSubscribed = false;
};

}  // namespace Crushline
