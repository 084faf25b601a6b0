// PickupedBoostersManager: the boosters the vehicle has taken. A one-shot booster is used at once;
// a buff gets its own countdown and timer element on the gameplay screen, also when one of its
// kind is running already. A kind's effect ends when the last running buff of that kind ends, and
// the record ends it itself, so a buff whose booster is gone (a level change) still ends on time.
// A component of the vehicle, reached as WorldManager::Instance()->Player()->PickupedBoostersManager().
#pragma once

#include "game/boosters/BoosterBase.h"
#include "game/boosters/PickupedBossterData.h"
#include "platform/loop/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"

#include <memory>
#include <vector>

namespace Crushline {

class PickupedBoostersManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Raised after every use of a booster: its kind and where it lay. The hook for the "booster
    /// taken" and "TNT blast" sounds.
    Platform::Event<Core::BoosterType, Platform::Vec3> OnPickedUp;

    /// Uses booster: a Buff starts its timed buff, anything else is enabled once; then the
    /// booster's object deactivates so that it cannot be taken again. Null is ignored. Throws when
    /// the booster has no data.
    void PickUp(BoosterBase* booster);
    /// Starts booster's timed buff: a timer element from the pool, a countdown of BuffDuration
    /// that empties the element and at its end returns it and ends the buff, then the effect.
    /// Throws when there is no pools service or no gameplay page for the element.
    void ActivateBooster(BoosterBase& booster);

    /// The running buffs, oldest first.
    [[nodiscard]] const std::vector<PickupedBossterData>& PickupedBossterDatas() const { return _pickupedBossterDatas; }
    /// Whether a buff of this kind runs now.
    [[nodiscard]] bool IsRunning(Core::BoosterType type) const;

    /// Frees the countdowns of ended buffs (never inside the dispatcher's update that ended them).
    void OnAfterFrame() override;

private:
    void EndBuff(int id);

    std::vector<PickupedBossterData> _pickupedBossterDatas;
    std::vector<std::unique_ptr<Core::Timer>> _endedTimers;
    int _nextId = 1;
};

}  // namespace Crushline
