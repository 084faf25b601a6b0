// BoosterMagnetData: the magnet's pickup reach (world units) while its buff runs.
#pragma once

#include "game/boosters/BoosterData.h"

namespace Crushline {

class BoosterMagnetData : public BoosterData {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The vehicle's pickup radius while the magnet is active.
    float PickUpRadius = 5.f;

    /// The reach must be positive and finite.
    void Validate() override;
};

}  // namespace Crushline
