// GizmosSphereColliderDrawer: shows a sphere collider in the debug pass as three rings around its
// centre, in `_color`, while the collider exists and is enabled.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/SphereCollider.h"

namespace Core::CustomGizmos {

class GizmosSphereColliderDrawer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_color", &GizmosSphereColliderDrawer::_color)
            .Field("_sphereCollider", &GizmosSphereColliderDrawer::_sphereCollider);
    }

    /// Ring lines per great circle of the drawn sphere.
    static constexpr int SegmentsPerRing = 36;

    /// Emits the rings (nothing when the collider is missing or disabled). The collider is the
    /// authored one, else the first on this object.
    void DrawGizmos() const;
    /// Draws after the frame's work while the debug pass is on.
    void OnAfterFrame() override;

private:
    Platform::Rgba _color{0, 1, 0, 0.5f};
    Platform::Ref<Platform::SphereCollider> _sphereCollider;
};

}  // namespace Core::CustomGizmos
