/*
 * Appends triangle meshes and boxes to one shared vertex and index list with a walkable flag per
 * triangle; boxes go through the same Add as meshes.
 */
#include "platform/nav/NavGeometry.h"

#include <fmt/format.h>

#include <array>
#include <stdexcept>

namespace Platform {

void NavGeometry::Add(std::span<const Vec3> vertices, std::span<const int32_t> indices, bool walkable) {
    if (indices.size() % 3 != 0)
        throw std::invalid_argument(
            fmt::format("NavGeometry::Add: index count {} is not a multiple of 3", indices.size()));
    const auto base = static_cast<int32_t>(Vertices.size());
    // Checked in full before the first insert, so that a bad index leaves the geometry as it was.
    for (int32_t i : indices)
        if (i < 0 || static_cast<size_t>(i) >= vertices.size())
            throw std::invalid_argument(
                fmt::format("NavGeometry::Add: index {} is outside the {} vertices", i, vertices.size()));
    Vertices.insert(Vertices.end(), vertices.begin(), vertices.end());
    // Indices count from the caller's first vertex: with 8 vertices already stored, index 2
    // becomes 10.
    for (int32_t i : indices) Indices.push_back(base + i);
    Walkable.insert(Walkable.end(), indices.size() / 3, walkable);
}

void NavGeometry::AddBox(const Mat4& localToWorld, Vec3 center, Vec3 h, bool walkable) {
    std::array<Vec3, 8> v;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the sign of x, y and z: corner 5 (binary 101) is +x, -y, +z.
        Vec3 local = center + Vec3{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        v[size_t(i)] = Vec3(localToWorld * Vec4(local, 1.f));
    }
    // Faces wound so that their normals point out of the box (+Y on top).
    static constexpr std::array<int32_t, 36> faces{
        2, 6, 7, 2, 7, 3,  // +y
        0, 1, 5, 0, 5, 4,  // -y
        1, 3, 7, 1, 7, 5,  // +x
        0, 4, 6, 0, 6, 2,  // -x
        4, 5, 7, 4, 7, 6,  // +z
        0, 2, 3, 0, 3, 1,  // -z
    };
    Add(v, faces, walkable);
}

}  // namespace Platform
