// MeshAsset: a mesh read from an OBJ file of the content folder ({"asset": "meshes/Car.obj"}),
// owned by the asset store like every other asset, so each file is read once per engine and a
// missing or broken file is a content error when the content that names it loads.
#pragma once

#include "platform/content/Asset.h"
#include "platform/render/Mesh.h"

#include <memory>
#include <string_view>

namespace Platform {

class MeshAsset final : public Asset {
public:
    MeshAsset() = default;
    explicit MeshAsset(std::shared_ptr<const Mesh> mesh) : _mesh(std::move(mesh)) {}

    /// The geometry (never null for a mesh loaded from a file); shared with renderers and colliders.
    [[nodiscard]] const std::shared_ptr<const Mesh>& GetMesh() const { return _mesh; }

    /// Reads and parses an OBJ file of the content folder; throws std::runtime_error naming the
    /// file (and line) when it cannot be read or is not a usable mesh.
    [[nodiscard]] static std::unique_ptr<MeshAsset> FromObjFile(std::string_view contentPath);

private:
    std::shared_ptr<const Mesh> _mesh;
};

}  // namespace Platform
