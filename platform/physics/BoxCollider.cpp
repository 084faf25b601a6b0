/*
 * Describes a box by its full size and reports half extents: a side set to -4 gives 2.
 */
#include "platform/physics/BoxCollider.h"

#include <glm/common.hpp>

namespace Platform {

void BoxCollider::SetSize(Vec3 size) {
    _size = glm::abs(size);
    ShapeChanged();
}

ColliderGeometry BoxCollider::Geometry() const {
    ColliderGeometry g;
    g.Kind = ColliderKind::Box;
    g.HalfExtents = glm::abs(_size) * 0.5f;
    return g;
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::BoxCollider);
