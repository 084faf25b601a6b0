// Vector3Extensions: clamping, component setting, path length and random points for 3D vectors.
#pragma once

#include "platform/math/MathTypes.h"

#include <span>

namespace Core {

class Vector3Extensions {
public:
    /// Each axis clamped between the two borders, which may come in either order.
    [[nodiscard]] static Platform::Vec3 Clamp(Platform::Vec3 value, Platform::Vec3 topRightBorder,
                                              Platform::Vec3 bottomLeftBorder);
    /// A copy with component indexAxis (0, 1 or 2) replaced; another index throws std::out_of_range.
    [[nodiscard]] static Platform::Vec3 Set(Platform::Vec3 vector, float value, int indexAxis);
    [[nodiscard]] static Platform::Vec3 SetX(Platform::Vec3 vector, float value);
    [[nodiscard]] static Platform::Vec3 SetY(Platform::Vec3 vector, float value);
    [[nodiscard]] static Platform::Vec3 SetZ(Platform::Vec3 vector, float value);
    /// Sum of the distances between consecutive points; 0 for fewer than two points.
    [[nodiscard]] static float PathLenght(std::span<const Platform::Vec3> path);
    /// center + normalise(point - center) * Clamp(|point - center|, minRadius, maxRadius).
    [[nodiscard]] static Platform::Vec3 ClampInsideSphere(Platform::Vec3 point, Platform::Vec3 center, float minRadius,
                                                          float maxRadius);
    [[nodiscard]] static Platform::Vec3 ClampInsideSphere(Platform::Vec3 point, Platform::Vec3 center, float maxRadius);
    /// center + a random direction * a random distance in minRadius..maxRadius.
    [[nodiscard]] static Platform::Vec3 RandomPointInsideSphere(Platform::Vec3 center, float minRadius,
                                                                float maxRadius);
    [[nodiscard]] static Platform::Vec3 RandomPointInsideSphere(Platform::Vec3 center, float maxRadius);
};

}  // namespace Core
