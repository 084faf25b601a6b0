// ParentForCombineMesh: marks a subtree whose enabled meshes are merged, under a group name that
// parents share when they are to be merged together.
#pragma once

#include "platform/object/Component.h"
#include "platform/render/MeshRenderer.h"

#include <string>
#include <vector>

namespace Core::MeshCombiner {

class ParentForCombineMesh final : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    [[nodiscard]] const std::string& GroupName() const { return _groupName; }
    void SetGroupName(std::string name) { _groupName = std::move(name); }
    void SetAlwaysFind(bool value) { _alwaysFind = value; }

    /// The renderers to merge: searched afresh when `_alwaysFind`, else the stored list.
    [[nodiscard]] std::vector<Platform::MeshRenderer*> MeshRenderersForCombine() const;
    /// Stores the result of a fresh search.
    void RefindMeshes();
    /// The enabled mesh renderers of the transforms FindTransfomsForCombine gives for this object, in order.
    [[nodiscard]] std::vector<Platform::MeshRenderer*> FindMeshesForCombine() const;
    /// Depth first, parent before children: the parent and its children's results, leaving out every
    /// transform that carries an UncombinedMesh; empty when the parent is not valid.
    [[nodiscard]] static std::vector<Platform::Transform*> FindTransfomsForCombine(Platform::Transform& parent);
    /// False for an object inactive in the hierarchy or one whose UncombinedMesh keeps its children out.
    [[nodiscard]] static bool IsValidParent(const Platform::Transform& t);

private:
    std::string _groupName = "CombineGroup";
    bool _alwaysFind = false;
    std::vector<Platform::Ref<Platform::MeshRenderer>> _meshRenderersForCombine;
};

}  // namespace Core::MeshCombiner
