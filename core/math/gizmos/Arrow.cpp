/*
 * Draws an arrow as debug lines: the shaft first, then two head lines at the tip and, on request,
 * two at the tail.
 */
#include "core/math/gizmos/Arrow.h"

#include "core/math/gizmos/GizmoDrawer.h"

namespace Core::CustomGizmos {

using namespace Platform;

void Arrow::Draw(Vec3 pos, Vec3 direction, std::optional<Rgba> color, bool doubled, float arrowHeadLength,
                 float arrowHeadAngle) {
    GizmoDrawer::ColorScope scope(color.value_or(Rgba::White()));
    GizmoDrawer::DrawLine(pos, pos + direction);
    // A zero vector gives LookRotation no direction to face.
    if (direction == Vec3(0, 0, 0)) return;

    const Quat look = Rotations::LookRotation(direction);
    const Vec3 tip = pos + direction;
    // The yaw applies in the arrow's own frame before look turns it; at the default 20 degrees,
    // 200 and 160 point back from the tip.
    const Vec3 right = look * Rotations::Euler(0, 180.f + arrowHeadAngle, 0) * Vectors::Forward;
    const Vec3 left = look * Rotations::Euler(0, 180.f - arrowHeadAngle, 0) * Vectors::Forward;
    GizmoDrawer::DrawLine(tip, tip + right * arrowHeadLength);
    GizmoDrawer::DrawLine(tip, tip + left * arrowHeadLength);
    if (doubled) {
        // Without the 180 these lines lean towards the tip, so the tail head points the other way.
        const Vec3 tailRight = look * Rotations::Euler(0, arrowHeadAngle, 0) * Vectors::Forward;
        const Vec3 tailLeft = look * Rotations::Euler(0, -arrowHeadAngle, 0) * Vectors::Forward;
        GizmoDrawer::DrawLine(pos, pos + tailRight * arrowHeadLength);
        GizmoDrawer::DrawLine(pos, pos + tailLeft * arrowHeadLength);
    }
}

}  // namespace Core::CustomGizmos
