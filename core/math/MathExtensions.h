// MathExtensions: angle and range helpers on floats. Clamping always tests the lower bound first, so
// with lo > hi every value ends at lo or hi.
#pragma once

namespace Core {

namespace Detail {
/// lo when v < lo, else hi when v > hi, else v (the framework's clamp rule; the bounds are not sorted).
[[nodiscard]] inline float ClampLowFirst(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
}  // namespace Detail

class MathExtensions {
public:
    /// Clamp(a, min, max) where a = 360 - angle when angle >= 180, else angle.
    [[nodiscard]] static float ClampAngle(float angle, float min, float max);
    /// angle - floor((angle + 180) / 180) * 180: a value in -180 up to, but excluding, 0.
    [[nodiscard]] static float GetCorrectAngle(float angle);
    /// Wraps val into the range rangemin..rangemax (either order), then clamps it to min..max. An empty
    /// range (rangemin == rangemax) wraps every value to rangemin.
    [[nodiscard]] static float ModularClamp(float val, float min, float max, float rangemin, float rangemax);
};

}  // namespace Core
