/*
 * Reports the time a running buff has left and undoes its effect by kind.
 */
#include "game/boosters/PickupedBossterData.h"

#include "game/boosters/MagnetBooster.h"
#include "game/boosters/UnlimCapacityBooster.h"

#include <algorithm>

namespace Crushline {

float PickupedBossterData::Remaining() const {
    // The pointer is null in a fresh record and once EndBuff has moved the countdown out.
    return Timer ? std::max(Timer->Time, 0.f) : 0.f;
}

void PickupedBossterData::DisableEffect() const {
    // A new kind with a lasting effect needs its own case here, or the effect would outlive its
    // buff.
    switch (BoosterType) {
        case Core::BoosterType::Magnet:
            MagnetBooster::SetPickupRadius(std::nullopt);
            break;
        case Core::BoosterType::UnlimCapacity:
            UnlimCapacityBooster::SetUnlimited(false);
            break;
        case Core::BoosterType::TNT:
            break;  // used at once; nothing lasts
    }
}

}  // namespace Crushline
