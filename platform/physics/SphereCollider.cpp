/*
 * Stores a sphere's radius and reports it as collider geometry.
 */
#include "platform/physics/SphereCollider.h"

#include <cmath>

namespace Platform {

void SphereCollider::SetRadius(float radius) {
    _radius = std::fabs(radius);
    ShapeChanged();
}

ColliderGeometry SphereCollider::Geometry() const {
    ColliderGeometry g;
    g.Kind = ColliderKind::Sphere;
    // The reflected field bypasses SetRadius, so the sign is dropped here too.
    g.Radius = std::fabs(_radius);
    return g;
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::SphereCollider);
