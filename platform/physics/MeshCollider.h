// MeshCollider: a static triangle mesh, for ground and level geometry. It is always static (a
// Rigidbody above it does not carry it) and follows its transform when moved.
#pragma once

#include "platform/physics/Collider.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

class MeshCollider : public Collider {
public:
    static void Reflect(TypeBuilder& b) {
        Collider::Reflect(b);
        b.Field("_vertices", &MeshCollider::_vertices).Field("_indices", &MeshCollider::_indices);
    }

    /// Replaces the triangles: local-space vertices and three indices per triangle. Indices out of
    /// range throw, naming the collider.
    void SetMesh(std::span<const Vec3> vertices, std::span<const int32_t> indices);
    [[nodiscard]] const std::vector<Vec3>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<int32_t>& Indices() const { return _indices; }
    [[nodiscard]] ColliderGeometry Geometry() const override;

private:
    std::vector<Vec3> _vertices;
    std::vector<int32_t> _indices;
};

}  // namespace Platform
