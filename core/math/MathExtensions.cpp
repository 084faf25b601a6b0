#include "core/math/MathExtensions.h"

#include <algorithm>
#include <cmath>

namespace Core {

float MathExtensions::ClampAngle(float angle, float min, float max) {
    const float a = angle >= 180.f ? 360.f - angle : angle;
    return Detail::ClampLowFirst(a, min, max);
}

float MathExtensions::GetCorrectAngle(float angle) {
    return angle - std::floor((angle + 180.f) / 180.f) * 180.f;
}

float MathExtensions::ModularClamp(float val, float min, float max, float rangemin, float rangemax) {
    const float span = std::fabs(rangemax - rangemin);
    // fmod by zero is NaN; an empty range has only one place to wrap to.
    float r = span > 0.f ? std::fmod(val, span) : 0.f;
    if (r < 0.f) r += span;
    return Detail::ClampLowFirst(std::min(rangemin, rangemax) + r, min, max);
}

}  // namespace Core
