// MeshFilter: holds the mesh an object's MeshRenderer draws — a procedural shape or an OBJ file
// named by content, or a mesh set by code (the mesh combiner's output, for example).
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshAsset.h"

#include <memory>
#include <string_view>

namespace Platform {

class MeshFilter final : public Component {
public:
    static void Reflect(TypeBuilder& b);

    /// The mesh: the one set by code, else the OBJ file of `_mesh` ({"asset": "meshes/Car.obj"}),
    /// else the `_shape` primitive; null when none is named.
    [[nodiscard]] std::shared_ptr<const Mesh> SharedMesh() const;
    /// Replaces the mesh (null goes back to the authored shape or file).
    void SetSharedMesh(std::shared_ptr<const Mesh> mesh) { _override = std::move(mesh); }
    void SetShape(PrimitiveShape shape) {
        _shape = shape;
        _override.reset();
    }
    [[nodiscard]] PrimitiveShape Shape() const { return _shape; }
    /// Shows an OBJ file of the content folder, loaded through the asset store now; throws
    /// ContentError naming the file when it is missing or broken ("" drops the file).
    void SetMeshPath(std::string_view contentPath);
    /// The authored mesh file, or null.
    [[nodiscard]] MeshAsset* MeshFile() const { return _mesh.Get(); }

private:
    PrimitiveShape _shape = PrimitiveShape::None;
    Ref<MeshAsset> _mesh;
    std::shared_ptr<const Mesh> _override;
};

}  // namespace Platform
