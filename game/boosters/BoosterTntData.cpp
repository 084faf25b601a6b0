/*
 * Adds the blast's radius and force to the shared booster fields and checks them once the base
 * rules have passed.
 */
#include "game/boosters/BoosterTntData.h"

#include <cmath>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::BoosterTntData);

namespace Crushline {

void BoosterTntData::Reflect(Platform::TypeBuilder& b) {
    BoosterData::Reflect(b);
    b.Field("RadiusExplosion", &BoosterTntData::RadiusExplosion)
        .Field("ForceMultiplier", &BoosterTntData::ForceMultiplier);
}

void BoosterTntData::Validate() {
    BoosterData::Validate();
    // TntBooster::PushVelocity divides by this radius, so 0 is refused here.
    if (!(std::isfinite(RadiusExplosion) && RadiusExplosion > 0.f))
        throw std::invalid_argument("RadiusExplosion must be above 0");
    // Only finiteness is tested; a force of 0 or below passes.
    if (!std::isfinite(ForceMultiplier)) throw std::invalid_argument("ForceMultiplier must be a finite number");
}

}  // namespace Crushline
