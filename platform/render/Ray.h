// Ray: a half-line from an origin along a unit direction, as made by cameras from screen points.
#pragma once

#include "platform/math/MathTypes.h"

namespace Platform {

struct Ray {
    Vec3 Origin{0, 0, 0};
    /// Unit length.
    Vec3 Direction{0, 0, 1};

    /// The point `distance` units along the ray.
    [[nodiscard]] Vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Platform
