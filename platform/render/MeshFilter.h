// MeshFilter: holds the mesh an object's MeshRenderer draws — a procedural shape or an OBJ file
// named by content, or a mesh set by code (the mesh combiner's output, for example).
#pragma once

#include "platform/object/Component.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string>

namespace Platform {

class MeshFilter final : public Component {
public:
    static void Reflect(TypeBuilder& b);

    /// The mesh: the one set by code, else the OBJ of `_meshPath`, else the `_shape` primitive; null
    /// when none is named. A missing or broken OBJ file throws, naming the path.
    [[nodiscard]] std::shared_ptr<const Mesh> SharedMesh() const;
    /// Replaces the mesh (null goes back to the authored shape or file).
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { _mesh = std::move(mesh); }
    void SetShape(PrimitiveShape shape) {
        _shape = shape;
        _mesh.reset();
    }
    [[nodiscard]] PrimitiveShape Shape() const { return _shape; }
    void SetMeshPath(std::string contentPath) {
        _meshPath = std::move(contentPath);
        _mesh.reset();
    }

private:
    PrimitiveShape _shape = PrimitiveShape::None;
    std::string _meshPath;
    mutable std::shared_ptr<const Mesh> _mesh;
};

}  // namespace Platform
