/*
 * Keeps the plane's extent non-negative and reports it as half extents in local x and z: 100 by
 * 100 gives (50, 0, 50).
 */
#include "platform/physics/PlaneCollider.h"

#include <glm/common.hpp>

namespace Platform {

void PlaneCollider::SetSize(Vec2 size) {
    _size = glm::abs(size);
    ShapeChanged();
}

ColliderGeometry PlaneCollider::Geometry() const {
    ColliderGeometry g;
    g.Kind = ColliderKind::Plane;
    g.HalfExtents = Vec3(_size.x * 0.5f, 0, _size.y * 0.5f);
    return g;
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::PlaneCollider);
