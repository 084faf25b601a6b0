// CatmullRomSpline: debug drawing of a uniform Catmull-Rom curve through a list of points, with
// the straight control polygon drawn faintly under it.
#pragma once

#include "platform/math/MathTypes.h"

#include <optional>
#include <span>

namespace Core::CustomGizmos {

class CatmullRomSpline {
public:
    /// Draws, for fewer than two points nothing, otherwise every segment of the curve in `color`
    /// (white when absent) in floor(1 / resolution) straight steps, then the lines between the
    /// points at half the alpha. `resolution` is the step in curve parameter per segment (0..1];
    /// steps below 0.001, and non-numbers, count as 0.001 (1000 steps).
    static void Draw(std::span<const Platform::Vec3> points, float resolution = 0.2f,
                     std::optional<Platform::Rgba> color = std::nullopt);

    /// The curve point at `t` (0..1) between p1 and p2, with p0 and p3 as the outer neighbours.
    [[nodiscard]] static Platform::Vec3 Position(float t, Platform::Vec3 p0, Platform::Vec3 p1, Platform::Vec3 p2,
                                                 Platform::Vec3 p3);
    /// Point `index` of the list, extended past both ends along the first and last segments.
    [[nodiscard]] static Platform::Vec3 ControlPoint(std::span<const Platform::Vec3> points, int index);
};

}  // namespace Core::CustomGizmos
