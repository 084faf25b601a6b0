// UnlimCapacityBooster: a timed buff during which the vehicle's cargo takes any number of pickups.
// What it holds when the buff ends stays; it takes nothing more until sold below its capacity.
#pragma once

#include "game/boosters/BoosterBase.h"

namespace Crushline {

class UnlimCapacityBooster : public BoosterBase {
public:
    static void Reflect(Platform::TypeBuilder& b) { BoosterBase::Reflect(b); }

    /// The cargo's unlimited mode on. Throws when there is no vehicle with a cargo.
    void EnableBooster() override;
    /// The cargo's unlimited mode off.
    void DisableBooster() override;

    /// Switches the world's vehicle's cargo; without one (the world gone) switching off does nothing.
    static void SetUnlimited(bool isEnable);
};

}  // namespace Crushline
