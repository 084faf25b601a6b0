// CombineMeshOnStart: runs mesh combining on its first frame, over the marked parents it finds
// (or the ones it stored when authored), placing the combined objects under `_parentForCombined`.
#pragma once

#include "core/meshcombiner/CombineMeshesGroup.h"
#include "core/meshcombiner/ParentForCombineMesh.h"
#include "platform/object/Component.h"

#include <vector>

namespace Core::MeshCombiner {

class CombineMeshOnStart final : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    void OnStart() override;

    /// Stores the marked parents under `_findInParent` (the whole scene when none).
    void FindCombiners();
    /// Refreshes the stored parents' renderer lists.
    void RefindMeshesInParent();
    /// Stores the groups of the stored parents.
    void CalculateCombineMeshesGroup();
    /// The three above, in order.
    void FindCombinersWithRecalculating();

    void SetFindAndRecalculateOnStart(bool value) { _findAndReclculateOnStart = value; }
    void SetParentForCombined(Platform::SceneObject* parent) { _parentForCombined = parent; }
    void SetFindInParent(Platform::SceneObject* parent) { _findInParent = parent; }
    [[nodiscard]] const std::vector<CombineMeshesGroup>& Groups() const { return _combineMeshesGroups; }

private:
    Platform::Ref<Platform::SceneObject> _findInParent;
    Platform::Ref<Platform::SceneObject> _parentForCombined;
    bool _findAndReclculateOnStart = true;
    std::vector<Platform::Ref<ParentForCombineMesh>> _parentForCombineMeshes;
    std::vector<CombineMeshesGroup> _combineMeshesGroups;
};

}  // namespace Core::MeshCombiner
