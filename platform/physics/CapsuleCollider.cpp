/*
 * Stores the capsule's dimensions and describes them to the physics world, with each setter
 * calling ShapeChanged so that a registered collider is rebuilt.
 */
#include "platform/physics/CapsuleCollider.h"

#include <cmath>

namespace Platform {

void CapsuleCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    _height = std::fabs(height);
    ShapeChanged();
}

void CapsuleCollider::SetAxis(CapsuleAxis axis) {
    _axis = axis;
    ShapeChanged();
}

ColliderGeometry CapsuleCollider::Geometry() const {
    ColliderGeometry g;
    g.Kind = ColliderKind::Capsule;
    // Reflect binds the fields directly, past the setters, so the sign is dropped again here.
    g.Radius = std::fabs(_radius);
    g.Height = std::fabs(_height);
    g.Axis = _axis;
    return g;
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::CapsuleCollider);
