// Vector2Extensions: clamping, component setting, path length and random points for 2D vectors.
#pragma once

#include "platform/math/MathTypes.h"

#include <span>

namespace Core {

class Vector2Extensions {
public:
    /// Each axis clamped to bottomLeftBorder..topRightBorder with the lower bound tested first (the
    /// borders are not sorted).
    [[nodiscard]] static Platform::Vec2 Clamp(Platform::Vec2 value, Platform::Vec2 topRightBorder,
                                              Platform::Vec2 bottomLeftBorder);
    /// Each component clamped to 0..1.
    [[nodiscard]] static Platform::Vec2 Clamp01(Platform::Vec2 value);
    /// A copy with component indexAxis (0 = x, 1 = y) replaced; another index throws std::out_of_range.
    [[nodiscard]] static Platform::Vec2 Set(Platform::Vec2 vector, float value, int indexAxis);
    [[nodiscard]] static Platform::Vec2 SetX(Platform::Vec2 vector, float value);
    [[nodiscard]] static Platform::Vec2 SetY(Platform::Vec2 vector, float value);
    /// Sum of the distances between consecutive points; 0 for fewer than two points.
    [[nodiscard]] static float PathLenght(std::span<const Platform::Vec2> path);
    /// center + normalise(point - center) * Clamp(|point - center|, minRadius, maxRadius); a point on
    /// the center stays there.
    [[nodiscard]] static Platform::Vec2 ClampInsideCircle(Platform::Vec2 point, Platform::Vec2 center, float minRadius,
                                                          float maxRadius);
    /// The same around (center.x, center.y) with minRadius 0.
    [[nodiscard]] static Platform::Vec2 ClampInsideCircle(Platform::Vec2 point, Platform::Vec3 center, float maxRadius);
    /// center + a random direction * a random distance in minRadius..maxRadius (the distance, not the
    /// area, is uniform).
    [[nodiscard]] static Platform::Vec2 RandomPointInsideCircle(Platform::Vec2 center, float minRadius,
                                                                float maxRadius);
    [[nodiscard]] static Platform::Vec2 RandomPointInsideCircle(Platform::Vec2 center, float maxRadius);
    /// (x, 0, y): a 2D direction laid on the ground plane.
    [[nodiscard]] static Platform::Vec3 ConvertToVector3XZ(Platform::Vec2 vector);
};

}  // namespace Core
