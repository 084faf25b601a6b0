// GizmosMeshDrawer: shows the mesh of a MeshFilter in the debug pass as the edges of its triangles,
// at the object's position, rotation and world scale, in `_color`.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/MeshFilter.h"

namespace Core::CustomGizmos {

class GizmosMeshDrawer : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_color", &GizmosMeshDrawer::_color).Field("_meshFilter", &GizmosMeshDrawer::_meshFilter);
    }

    /// Emits every distinct triangle edge of the mesh (nothing without a mesh). The mesh source is the
    /// authored filter, else the first on this object. The drawing matrix is restored afterwards.
    void DrawGizmos() const;
    /// Draws after the frame's work while the debug pass is on.
    void OnAfterFrame() override;

private:
    Platform::Rgba _color{0, 1, 0, 0.5f};
    Platform::Ref<Platform::MeshFilter> _meshFilter;
};

}  // namespace Core::CustomGizmos
