/*
 * Draws a circular sector as an arc of short lines with a spoke from the centre to each arc point.
 * Draw works out a start direction in the plane, then turns it step by step about the normal.
 * SegmentCount sets the number of steps from the angle.
 */
#include "core/math/gizmos/SolidCircle.h"

#include "core/math/gizmos/GizmoDrawer.h"

#include <algorithm>
#include <cmath>

namespace Core::CustomGizmos {

using namespace Platform;

int SolidCircle::SegmentCount(float angle) {
    const float turns = std::min(std::fabs(angle), 360.f) / 360.f;
    // The small subtraction stops a rounding error from adding a segment: 30 degrees gives 3, 35
    // degrees gives 3.5 and so 4, and 5 degrees gives 1.
    return std::max(1, static_cast<int>(std::ceil(turns * static_cast<float>(SegmentsPerTurn) - 1e-4f)));
}

void SolidCircle::Draw(Vec3 center, Vec3 normal, Vec3 drawFrom, bool isDrawFromCenter, float angle, float radius,
                       Rgba color) {
    const Vec3 axis = Normalize(normal);
    if (axis == Vec3(0, 0, 0) || angle == 0.f || radius == 0.f || !std::isfinite(angle)) return;
    angle = std::clamp(angle, -360.f, 360.f);
    Vec3 from = Normalize(ProjectOnPlane(drawFrom, axis));
    if (from == Vec3(0, 0, 0)) {
        // drawFrom along the normal (or zero): start from any direction in the plane.
        from = Normalize(Cross(axis, std::fabs(axis.y) < 0.9f ? Vectors::Up : Vectors::Right));
    }
    // Starting half the angle back centres the sweep: 90 degrees runs from -45 to +45 around
    // drawFrom. This uses the clamped angle.
    if (isDrawFromCenter) from = Rotations::AngleAxis(-angle * 0.5f, axis) * from;

    GizmoDrawer::ColorScope scope(color);
    const int segments = SegmentCount(angle);
    Vec3 previous = center + from * radius;
    GizmoDrawer::DrawLine(center, previous);
    for (int s = 1; s <= segments; ++s) {
        // Each angle is computed from s instead of being summed up, so the last step lands on the
        // full angle without drift. A 30-degree sector takes 3 arc lines and 4 spokes.
        const float a = angle * static_cast<float>(s) / static_cast<float>(segments);
        const Vec3 rim = center + (Rotations::AngleAxis(a, axis) * from) * radius;
        GizmoDrawer::DrawLine(previous, rim);
        GizmoDrawer::DrawLine(center, rim);
        previous = rim;
    }
}

}  // namespace Core::CustomGizmos
