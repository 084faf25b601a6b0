/*
 * Adds the pickup reach to the shared booster fields and checks it once the base rules have
 * passed.
 */
#include "game/boosters/BoosterMagnetData.h"

#include <cmath>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::BoosterMagnetData);

namespace Crushline {

void BoosterMagnetData::Reflect(Platform::TypeBuilder& b) {
    BoosterData::Reflect(b);
    b.Field("PickUpRadius", &BoosterMagnetData::PickUpRadius);
}

void BoosterMagnetData::Validate() {
    BoosterData::Validate();
    // NaN and infinity fail isfinite; 0 and negative values fail the comparison.
    if (!(std::isfinite(PickUpRadius) && PickUpRadius > 0.f))
        throw std::invalid_argument("PickUpRadius must be above 0");
}

}  // namespace Crushline
