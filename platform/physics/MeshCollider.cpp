/*
 * Holds the triangles of a mesh collider, checks new data before taking it, and lends it to the
 * world by pointer.
 */
#include "platform/physics/MeshCollider.h"

#include <fmt/format.h>

#include <stdexcept>

namespace Platform {

void MeshCollider::SetMesh(std::span<const Vec3> vertices, std::span<const int32_t> indices) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument(
            fmt::format("{}: mesh index count {} is not a multiple of 3", Path(), indices.size()));
    // All checks come before the first assign, so a throw leaves the old mesh in place.
    for (int32_t i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            throw std::invalid_argument(
                fmt::format("{}: mesh index {} is outside the {} vertices", Path(), i, vertices.size()));
    _vertices.assign(vertices.begin(), vertices.end());
    _indices.assign(indices.begin(), indices.end());
    ShapeChanged();
}

ColliderGeometry MeshCollider::Geometry() const {
    ColliderGeometry g;
    g.Kind = ColliderKind::Mesh;
    // Points into this collider, so the result must not be used after the collider is gone.
    g.Vertices = &_vertices;
    g.Indices = &_indices;
    return g;
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::MeshCollider);
