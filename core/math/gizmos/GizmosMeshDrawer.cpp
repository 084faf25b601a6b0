/*
 * Draws a mesh as wireframe lines through GizmoDrawer. OnAfterFrame calls DrawGizmos while lines
 * are shown, and DrawGizmos first gathers the triangle edges as pairs of vertex indices. It then
 * sets a matrix and a colour scope and draws each pair from the vertices' local positions.
 */
#include "core/math/gizmos/GizmosMeshDrawer.h"

#include "core/math/gizmos/GizmoDrawer.h"

#include "platform/object/SceneObject.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

PLATFORM_REGISTER_TYPE(Core::CustomGizmos::GizmosMeshDrawer);

namespace Core::CustomGizmos {

using namespace Platform;

void GizmosMeshDrawer::DrawGizmos() const {
    const MeshFilter* filter = _meshFilter.Get();
    if (!filter) filter = GetComponent<MeshFilter>();
    if (!filter) return;
    const std::shared_ptr<const Mesh> mesh = filter->SharedMesh();
    if (!mesh) return;

    // Shared edges are drawn once: each edge as (lower index, higher index), sorted, duplicates dropped.
    const std::vector<uint32_t>& indices = mesh->Indices();
    std::vector<std::pair<uint32_t, uint32_t>> edges;
    edges.reserve(indices.size());
    // Written as i + 2 < size because size() - 2 would wrap around for an empty list; one or two
    // leftover indices are ignored.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        for (int e = 0; e < 3; ++e) {
            uint32_t a = indices[i + static_cast<size_t>(e)], b = indices[i + static_cast<size_t>((e + 1) % 3)];
            edges.emplace_back(std::min(a, b), std::max(a, b));
        }
    }
    // Sorting is needed since std::unique drops only neighbouring duplicates. Triangles 0,1,2 and
    // 2,1,3 give six pairs, with (1,2) twice, and leave five lines.
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    const Transform& t = GetTransform();
    // The placement comes from this component's own transform, also when the filter sits on
    // another object.
    GizmoDrawer::MatrixScope matrix(TranslationRotationScale(t.Position(), t.Rotation(), t.LossyScale()));
    GizmoDrawer::ColorScope color(_color);
    const auto& vertices = mesh->Vertices();
    for (const auto& [a, b] : edges) GizmoDrawer::DrawLine(vertices[a].Position, vertices[b].Position);
}

void GizmosMeshDrawer::OnAfterFrame() {
    if (GizmoDrawer::IsDrawing()) DrawGizmos();
}

}  // namespace Core::CustomGizmos
