/*
 * Draws a sphere collider as three rings in planes at right angles to each other. OnAfterFrame
 * calls DrawGizmos while lines are shown. DrawGizmos takes centre and radius from the collider's
 * own transform, so the points are in world space, and it sets a colour but no matrix.
 */
#include "core/math/gizmos/GizmosSphereColliderDrawer.h"

#include "core/math/gizmos/GizmoDrawer.h"

#include "platform/object/SceneObject.h"

#include <algorithm>
#include <cmath>

PLATFORM_REGISTER_TYPE(Core::CustomGizmos::GizmosSphereColliderDrawer);

namespace Core::CustomGizmos {

using namespace Platform;

void GizmosSphereColliderDrawer::DrawGizmos() const {
    const SphereCollider* collider = _sphereCollider.Get();
    if (!collider) collider = GetComponent<SphereCollider>();
    if (!collider || !collider->Enabled()) return;

    const Transform& t = collider->GetTransform();
    const Vec3 center = t.TransformPoint(collider->Center());
    // The collider grows with the largest axis of its object's scale; draw the size it really has.
    const Vec3 scale = t.LossyScale();
    // Absolute values keep a mirrored axis from shrinking the result: radius 0.5 at scale (1, -3,
    // 2) gives 0.5 * 3 = 1.5.
    const float radius = collider->Radius() * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});

    GizmoDrawer::ColorScope scope(_color);
    const Vec3 axes[3][2] = {
        {Vectors::Right, Vectors::Up}, {Vectors::Up, Vectors::Forward}, {Vectors::Forward, Vectors::Right}};
    for (const auto& plane : axes) {
        auto at = [&](int i) {
            const float a = 2.f * 3.14159265f * static_cast<float>(i) / SegmentsPerRing;
            return center + (plane[0] * std::cos(a) + plane[1] * std::sin(a)) * radius;
        };
        // With 36 segments each line spans 10 degrees; the last one ends at at(36), a full turn,
        // which closes the ring.
        for (int i = 0; i < SegmentsPerRing; ++i) GizmoDrawer::DrawLine(at(i), at(i + 1));
    }
}

void GizmosSphereColliderDrawer::OnAfterFrame() {
    if (GizmoDrawer::IsDrawing()) DrawGizmos();
}

}  // namespace Core::CustomGizmos
