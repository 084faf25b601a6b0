// BoosterTntData: the explosion's reach (world units) and the velocity change (m/s) given to a
// zombie at its centre; one at the rim gets a tenth of it.
#pragma once

#include "game/boosters/BoosterData.h"

namespace Crushline {

class BoosterTntData : public BoosterData {
public:
    static void Reflect(Platform::TypeBuilder& b);

    float RadiusExplosion = 2.f;
    float ForceMultiplier = 2.f;

    /// The radius must be positive and both values finite.
    void Validate() override;
};

}  // namespace Crushline
