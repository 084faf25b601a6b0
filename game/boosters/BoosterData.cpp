#include "game/boosters/BoosterData.h"

#include <cmath>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::BoosterData);

namespace Crushline {

void BoosterData::Reflect(Platform::TypeBuilder& b) {
    SelectFileSctiptableObject::Reflect(b);
    b.Field("BoosterType", &BoosterData::BoosterType)
        .Field("BoosterInteractType", &BoosterData::BoosterInteractType)
        .Field("Icon", &BoosterData::Icon)
        .Field("TitleInUI", &BoosterData::TitleInUI)
        .Field("BuffDuration", &BoosterData::BuffDuration)
        .Field("BoosterTemplate", &BoosterData::BoosterTemplate);
}

void BoosterData::Validate() {
    if (BoosterInteractType == Core::BoosterInteractType::Buff && !(std::isfinite(BuffDuration) && BuffDuration > 0.f))
        throw std::invalid_argument("BuffDuration must be above 0 seconds for a Buff booster");
}

}  // namespace Crushline
