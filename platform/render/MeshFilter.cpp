/*
 * Chooses the mesh an object shows from up to three places, tried in order: an override set by
 * code, an authored OBJ asset, then a procedural shape.
 */
#include "platform/render/MeshFilter.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::MeshFilter);

void MeshFilter::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_shape", &MeshFilter::_shape);
    b.Field("_mesh", &MeshFilter::_mesh);
}

std::shared_ptr<const Mesh> MeshFilter::SharedMesh() const {
    if (_override) return _override;
    if (const MeshAsset* file = _mesh.Get()) return file->GetMesh();
    return Mesh::Primitive(_shape);
}

void MeshFilter::SetMeshPath(std::string_view contentPath) {
    // Dropped before loading, so if the load or the type check throws, the override is gone while
    // `_mesh` keeps its earlier value.
    _override.reset();
    if (contentPath.empty()) {
        _mesh = {};
        return;
    }
    Asset& asset = AssetStore::Instance().Load(contentPath);
    auto* file = dynamic_cast<MeshAsset*>(&asset);
    if (!file)
        throw ContentError(std::string(contentPath), "", "expected a mesh file (.obj), found a " + asset.Type().Name());
    _mesh = file;
}

}  // namespace Platform
