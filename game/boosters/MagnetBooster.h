// MagnetBooster: a timed buff that widens the vehicle's pickup reach to its data's PickUpRadius.
#pragma once

#include "game/boosters/BoosterBase.h"
#include "game/boosters/BoosterMagnetData.h"

#include <optional>

namespace Crushline {

class MagnetBooster : public BoosterBase {
public:
    static void Reflect(Platform::TypeBuilder& b) { BoosterBase::Reflect(b); }

    /// The vehicle's override reach = PickUpRadius. Throws when the data is not magnet data or
    /// there is no vehicle.
    void EnableBooster() override;
    /// Clears the vehicle's override reach.
    void DisableBooster() override;

    /// Sets (a value) or clears (none) the world's vehicle's override reach; without a vehicle (the
    /// world gone) clearing does nothing.
    static void SetPickupRadius(std::optional<float> radius);
};

}  // namespace Crushline
