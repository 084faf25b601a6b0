// RandomizeExtensions: uniform random numbers from a range, drawn from the engine's shared generator.
// A float range includes both ends; an integer range excludes its upper end (an empty one yields min).
#pragma once

#include "core/runtime/timers/MinMax.h"
#include "core/runtime/timers/MinMaxInt.h"
#include "platform/math/MathTypes.h"

namespace Core {

class RandomizeExtensions {
public:
    /// min <= r < max; max <= min yields min (the engine's empty-range rule).
    [[nodiscard]] static int Randomize(int min, int max);
    /// min <= r <= max.
    [[nodiscard]] static float Randomize(float min, float max);
    /// As Randomize(range.x, range.y) on integers.
    [[nodiscard]] static int Randomize(Platform::Vec2Int range);
    /// As Randomize(range.x, range.y) on floats.
    [[nodiscard]] static float Randomize(Platform::Vec2 range);
    [[nodiscard]] static float Randomize(const MinMax& range);
    [[nodiscard]] static int Randomize(const MinMaxInt& range);
};

}  // namespace Core
