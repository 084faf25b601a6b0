/*
 * Gathers marked parents, sorts their renderers into groups and merges each group at start. The
 * steps pass data through the stored lists: FindCombiners fills the parents, RefindMeshesInParent
 * refreshes the renderers each parent holds, and CalculateCombineMeshesGroup builds the groups
 * that OnStart merges. With the search switched off, OnStart merges the groups already stored.
 */
#include "core/meshcombiner/CombineMeshOnStart.h"

#include "core/meshcombiner/MeshCombiner.h"
#include "platform/object/SceneObject.h"

namespace Core::MeshCombiner {

PLATFORM_REGISTER_TYPE(Core::MeshCombiner::CombineMeshOnStart);

void CombineMeshOnStart::Reflect(Platform::TypeBuilder& b) {
    Platform::Component::Reflect(b);
    b.Field("_findInParent", &CombineMeshOnStart::_findInParent);
    b.Field("_parentForCombined", &CombineMeshOnStart::_parentForCombined);
    b.Field("_findAndReclculateOnStart", &CombineMeshOnStart::_findAndReclculateOnStart);
    b.Field("_parentForCombineMeshes", &CombineMeshOnStart::_parentForCombineMeshes);
    b.Field("_combineMeshesGroups", &CombineMeshOnStart::_combineMeshesGroups);
}

void CombineMeshOnStart::OnStart() {
    // Every group is complete before the first merge, because merging deactivates its sources and
    // the search passes over inactive objects.
    if (_findAndReclculateOnStart) FindCombinersWithRecalculating();
    Platform::SceneObject* parent = _parentForCombined.Get();
    for (const CombineMeshesGroup& group : _combineMeshesGroups)
        (void)MeshCombiner::Combine(group, parent ? &parent->GetTransform() : nullptr, group.GroupName, true);
}

void CombineMeshOnStart::FindCombiners() {
    Platform::SceneObject* within = _findInParent.Get();
    _parentForCombineMeshes.clear();
    for (ParentForCombineMesh* p : MeshCombiner::FindCombiners(within ? &within->GetTransform() : nullptr))
        _parentForCombineMeshes.emplace_back(p);
}

void CombineMeshOnStart::RefindMeshesInParent() {
    std::vector<ParentForCombineMesh*> parents;
    // References that no longer resolve are left out, since MeshCombiner dereferences each pointer
    // it is given.
    for (const auto& p : _parentForCombineMeshes)
        if (p) parents.push_back(p.Get());
    MeshCombiner::RefindMeshesInParent(parents);
}

void CombineMeshOnStart::CalculateCombineMeshesGroup() {
    std::vector<ParentForCombineMesh*> parents;
    for (const auto& p : _parentForCombineMeshes)
        if (p) parents.push_back(p.Get());
    _combineMeshesGroups = MeshCombiner::CalculateCombineMeshesGroup(parents);
}

void CombineMeshOnStart::FindCombinersWithRecalculating() {
    // The order matters: each step reads what the one before it stored.
    FindCombiners();
    RefindMeshesInParent();
    CalculateCombineMeshesGroup();
}

}  // namespace Core::MeshCombiner
