// SolidCircle: debug drawing of a filled circular sector (a fan of spokes under its arc), for
// reaches and view cones.
#pragma once

#include "platform/math/MathTypes.h"

namespace Core::CustomGizmos {

class SolidCircle {
public:
    /// Arc lines used for a full turn; smaller sectors use their share, at least one.
    static constexpr int SegmentsPerTurn = 36;

    /// Draws the sector of `radius` around `center` in the plane of `normal`, spanning `angle`
    /// degrees (turning about `normal`, counter-clockwise seen from its tip). The sector starts at
    /// `drawFrom` (laid into the plane), or is centred on it when `isDrawFromCenter`. Draws nothing
    /// for a zero normal, angle or radius.
    static void Draw(Platform::Vec3 center, Platform::Vec3 normal, Platform::Vec3 drawFrom, bool isDrawFromCenter,
                     float angle, float radius, Platform::Rgba color);
    /// The number of arc lines a sector of `angle` degrees is drawn with.
    [[nodiscard]] static int SegmentCount(float angle);
};

}  // namespace Core::CustomGizmos
