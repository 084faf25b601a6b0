// Mesh: triangle geometry kept on the CPU (positions, normals, texture coordinates and 32-bit
// indices split into submeshes, one per material slot). The renderer uploads it on first draw and
// again whenever Version() changes. Shared between renderers through std::shared_ptr.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Reflection.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// The procedural shapes content can name. Box: unit cube; Sphere: diameter 1; Capsule: height 2,
/// diameter 1; Cylinder: height 2, diameter 1; Plane: 10 x 10 on X-Z facing +Y; Cone: height 1, base diameter 1.
PLATFORM_ENUM(PrimitiveShape, None, Box, Sphere, Capsule, Cylinder, Plane, Cone)

class Mesh;

/// One piece of a combined mesh: a submesh of a source mesh placed by a matrix.
struct MeshCombinePart {
    std::shared_ptr<const Mesh> Source;
    int SubmeshIndex = 0;
    Mat4 Transform{1.f};
};

class Mesh {
public:
    /// One vertex as the renderer stores it.
    struct Vertex {
        Vec3 Position;
        Vec3 Normal;
        Vec2 Uv;
    };
    /// A range of the index list drawn with one material.
    struct Submesh {
        uint32_t FirstIndex = 0;
        uint32_t IndexCount = 0;
    };

    explicit Mesh(std::string name = "Mesh");

    [[nodiscard]] const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    /// Unique for the process; the renderer keys its GPU copies by it.
    [[nodiscard]] uint64_t Id() const { return _id; }
    /// Grows whenever the geometry changes.
    [[nodiscard]] uint64_t Version() const { return _version; }

    [[nodiscard]] const std::vector<Vertex>& Vertices() const { return _vertices; }
    [[nodiscard]] const std::vector<uint32_t>& Indices() const { return _indices; }
    [[nodiscard]] const std::vector<Submesh>& Submeshes() const { return _submeshes; }
    [[nodiscard]] size_t VertexCount() const { return _vertices.size(); }
    [[nodiscard]] int SubmeshCount() const { return static_cast<int>(_submeshes.size()); }
    /// Local bounds (min, max); both zero for an empty mesh.
    [[nodiscard]] Vec3 BoundsMin() const { return _boundsMin; }
    [[nodiscard]] Vec3 BoundsMax() const { return _boundsMax; }

    /// Replaces the geometry. Every submesh range must lie inside `indices`, every index below the
    /// vertex count and each submesh a whole number of triangles; throws std::invalid_argument otherwise.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices, std::vector<Submesh> submeshes);
    /// The same with one submesh covering every index.
    void SetGeometry(std::vector<Vertex> vertices, std::vector<uint32_t> indices);

    /// A new mesh of one submesh holding every part's submesh placed by its matrix (normals follow;
    /// mirrored parts keep their outward winding). Only the vertices a part's submesh uses are copied.
    /// Parts without a source or naming a submesh the source lacks are skipped.
    [[nodiscard]] static std::shared_ptr<Mesh> Combine(std::span<const MeshCombinePart> parts, std::string name);
    /// The shared mesh of a procedural shape (made once per process). Null for PrimitiveShape::None.
    [[nodiscard]] static std::shared_ptr<const Mesh> Primitive(PrimitiveShape shape);
    /// Parses OBJ text (v, vt, vn, f with polygons fanned into triangles; each "usemtl" starts a
    /// submesh). Throws std::runtime_error naming `sourceName` and the line on bad input. Files of
    /// the content folder load through the asset store as MeshAsset.
    [[nodiscard]] static std::shared_ptr<Mesh> ParseObj(std::string_view text, const std::string& sourceName);

private:
    std::string _name;
    uint64_t _id;
    uint64_t _version = 0;
    std::vector<Vertex> _vertices;
    std::vector<uint32_t> _indices;
    std::vector<Submesh> _submeshes;
    Vec3 _boundsMin{0}, _boundsMax{0};
};

}  // namespace Platform
