// Random: the one engine-wide uniform generator. The game never seeds it; the app and tests may,
// so that runs can be replayed.
#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>

namespace Platform {

class Random {
public:
    static void Seed(uint64_t seed);
    /// Uniform float with min <= r <= max (both ends included); max < min swaps nothing: the
    /// result lies between the two.
    [[nodiscard]] static float Range(float min, float max);
    /// Uniform integer with min <= r < max; an empty range (max <= min) yields min.
    [[nodiscard]] static int Range(int min, int max);
    /// Uniform float in 0..1, both ends included.
    [[nodiscard]] static float Value();
    /// A uniformly chosen point inside the unit circle.
    [[nodiscard]] static Vec2 InsideUnitCircle();
    /// A uniformly chosen direction.
    [[nodiscard]] static Vec3 OnUnitSphere();
};

}  // namespace Platform
