// CombineMaterialsData: during a merge, the mesh parts of one material, cut into lists that each
// become one combined mesh of fewer than 65,536 vertices (so 16-bit indices would do).
#pragma once

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"

#include <vector>

namespace Core::MeshCombiner {

class CombineMaterialsData {
public:
    /// Vertices at which a new combined mesh is begun.
    static constexpr int VertexLimit = 65536;

    explicit CombineMaterialsData(const Platform::Material* material) : Material(material) {}

    /// The material of this batch.
    const Platform::Material* Material = nullptr;
    /// Each inner list becomes one combined mesh.
    std::vector<std::vector<Platform::MeshCombinePart>> Combines;

    /// True when the batch has a material named like `material` (same-named materials share a batch).
    [[nodiscard]] bool EqualsMaterial(const Platform::Material* material) const;
    /// Adds submesh `submeshIndex` of the holder's mesh, placed by the holder's local-to-world matrix,
    /// starting a new inner list when the last one would reach VertexLimit vertices.
    void AddCombiner(const Platform::MeshFilter& meshFilter, int submeshIndex);
    /// Vertices counted into the last inner list.
    [[nodiscard]] int LastCombinerVertexCount() const { return _lastCombinerVertexCount; }

private:
    int _lastCombinerVertexCount = 0;
};

}  // namespace Core::MeshCombiner
