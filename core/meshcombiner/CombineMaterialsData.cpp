/*
 * Matches materials by name and packs mesh parts into lists, using a running vertex count to
 * decide when the next list begins.
 */
#include "core/meshcombiner/CombineMaterialsData.h"

#include "platform/object/Transform.h"

namespace Core::MeshCombiner {

bool CombineMaterialsData::EqualsMaterial(const Platform::Material* material) const {
    // A missing material matches nothing, not even another missing one.
    if (!Material || !material) return false;
    return Material->Name() == material->Name();
}

void CombineMaterialsData::AddCombiner(const Platform::MeshFilter& meshFilter, int submeshIndex) {
    std::shared_ptr<const Platform::Mesh> mesh = meshFilter.SharedMesh();
    const int v = mesh ? static_cast<int>(mesh->VertexCount()) : 0;
    // With 40,000 counted, a mesh of 25,535 still fits, while one of 25,536 reaches the limit and
    // opens a new list. The whole mesh is counted for each submesh added.
    if (Combines.empty() || _lastCombinerVertexCount + v >= VertexLimit) {
        Combines.emplace_back();
        _lastCombinerVertexCount = 0;
    }
    _lastCombinerVertexCount += v;
    Combines.back().push_back({mesh, submeshIndex, meshFilter.GetTransform().LocalToWorld()});
}

}  // namespace Core::MeshCombiner
