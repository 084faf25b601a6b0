/*
 * Binds the fields shared by the booster assets to their serialized names and refuses combinations
 * of kind, use and duration that a buff could not run with.
 */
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
    // Negated so that NaN fails too. The timer element's fill is the time left divided by this
    // duration, so 0 must not get through. Placement assets skip the test, as their use starts no
    // countdown.
    if (BoosterInteractType == Core::BoosterInteractType::Buff && !(std::isfinite(BuffDuration) && BuffDuration > 0.f))
        throw std::invalid_argument("BuffDuration must be above 0 seconds for a Buff booster");
    // Only the blast is over at once; a lasting effect used once would never be switched off.
    if (BoosterInteractType == Core::BoosterInteractType::Placement && BoosterType != Core::BoosterType::TNT)
        throw std::invalid_argument("a booster with a lasting effect must be a Buff (Placement would never end it)");
}

}  // namespace Crushline
