// MeshCombiner: merges the enabled meshes under marked parents into one combined mesh per material
// and group (split so that none is built from 65,536 vertices or more) and deactivates the sources,
// so that static scenery costs a few draw calls instead of many.
#pragma once

#include "core/meshcombiner/CombineMeshesGroup.h"
#include "core/meshcombiner/ParentForCombineMesh.h"

#include <string>
#include <vector>

namespace Platform {
class SceneObject;
class Transform;
}  // namespace Platform

namespace Core::MeshCombiner {

class MeshCombiner {
public:
    /// Merges one group: "Combined_Group[_<groupName>]" (under `parentForCombines` when given) holds
    /// one "<material>_<k>" child per material and block. Sources are deactivated when
    /// `isDisableCombined`. Returns the group object.
    static Platform::SceneObject& Combine(const CombineMeshesGroup& combineMeshesGroups,
                                          Platform::Transform* parentForCombines, const std::string& groupName,
                                          bool isDisableCombined);
    /// Every active marked parent of the loaded scenes (null), or on `findInParent` and its active descendants.
    [[nodiscard]] static std::vector<ParentForCombineMesh*> FindCombiners(Platform::Transform* findInParent);
    /// Refreshes each parent's stored list of renderers.
    static void RefindMeshesInParent(const std::vector<ParentForCombineMesh*>& parents);
    /// One group per distinct group name, in order of first sight, with the parents' renderers appended in order.
    [[nodiscard]] static std::vector<CombineMeshesGroup> CalculateCombineMeshesGroup(
        const std::vector<ParentForCombineMesh*>& parents);
};

}  // namespace Core::MeshCombiner
