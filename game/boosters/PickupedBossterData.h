// PickupedBossterData: one running buff: its kind, its countdown, its data and its timer element.
// The record undoes its kind's effect itself, because the booster that started it may be gone by
// then (a level change destroys the level's boosters).
#pragma once

#include "core/runtime/timers/Timer.h"
#include "game/boosters/BoosterData.h"
#include "game/screens/BoosterTimerElement.h"
#include "platform/object/Ref.h"

#include <memory>

namespace Crushline {

struct PickupedBossterData {
    Core::BoosterType BoosterType = Core::BoosterType::TNT;
    /// The buff's countdown in game time (owned; the dispatcher holds its address while it runs).
    std::unique_ptr<Core::Timer> Timer;
    Platform::Ref<BoosterData> Data;
    Platform::Ref<BoosterTimerElement> Element;
    /// Tells records apart (kinds repeat).
    int Id = 0;

    /// Seconds of the buff left (0 once it has run out).
    [[nodiscard]] float Remaining() const;
    /// Ends its kind's effect on the world's vehicle (the wider reach, the unlimited cargo).
    void DisableEffect() const;
};

}  // namespace Crushline
