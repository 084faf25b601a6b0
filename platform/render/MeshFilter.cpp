#include "platform/render/MeshFilter.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::MeshFilter);

void MeshFilter::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_shape", &MeshFilter::_shape);
    b.Field("_meshPath", &MeshFilter::_meshPath);
}

std::shared_ptr<const Mesh> MeshFilter::SharedMesh() const {
    if (!_mesh) {
        if (!_meshPath.empty())
            _mesh = Mesh::LoadObj(_meshPath);
        else
            _mesh = Mesh::Primitive(_shape);
    }
    return _mesh;
}

}  // namespace Platform
