// NavGeometry: the triangles a navigation surface is built from, in world space. Walkable
// triangles are where agents may stand; obstacle triangles only block (their tops are never walked).
#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Platform {

struct NavGeometry {
    std::vector<Vec3> Vertices;
    /// Three vertex indices per triangle.
    std::vector<int32_t> Indices;
    /// One flag per triangle: true for ground, false for obstacles.
    std::vector<bool> Walkable;

    /// Appends triangles (indices into `vertices`). Out-of-range indices throw.
    void Add(std::span<const Vec3> vertices, std::span<const int32_t> indices, bool walkable);
    /// Appends an oriented box given by its local-to-world matrix and half extents.
    void AddBox(const Mat4& localToWorld, Vec3 center, Vec3 halfExtents, bool walkable);
    [[nodiscard]] size_t TriangleCount() const { return Indices.size() / 3; }
};

}  // namespace Platform
