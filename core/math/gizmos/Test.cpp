/*
 * Passes the referenced object's position, up axis and forward axis to SolidCircle::Draw after
 * each frame with the debug pass on, with a fixed radius of 1 whatever the object's scale.
 */
#include "core/math/gizmos/Test.h"

#include "core/math/gizmos/GizmoDrawer.h"
#include "core/math/gizmos/SolidCircle.h"

PLATFORM_REGISTER_TYPE(Core::CustomGizmos::Test);

namespace Core::CustomGizmos {

void Test::DrawGizmos() const {
    const Platform::SceneObject* circle = _testCircle.Get();
    if (!circle) return;
    const Platform::Transform& t = circle->GetTransform();
    SolidCircle::Draw(t.Position(), t.Up(), t.Forward(), _circleFromCenter, _circleAngle, 1.f, {0, 0, 1, 0.25f});
}

void Test::OnAfterFrame() {
    if (GizmoDrawer::IsDrawing()) DrawGizmos();
}

}  // namespace Core::CustomGizmos
