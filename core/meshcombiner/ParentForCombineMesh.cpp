/*
 * Selects the renderers of a subtree that are to be merged. FindTransfomsForCombine walks the
 * hierarchy, using IsValidParent to cut off whole branches, and FindMeshesForCombine keeps the
 * enabled renderers it meets. RefindMeshes stores that result, and MeshRenderersForCombine returns
 * either the stored list or a new search.
 */
#include "core/meshcombiner/ParentForCombineMesh.h"

#include "core/meshcombiner/UncombinedMesh.h"
#include "platform/object/SceneObject.h"

namespace Core::MeshCombiner {

PLATFORM_REGISTER_TYPE(Core::MeshCombiner::ParentForCombineMesh);

using Platform::MeshRenderer;
using Platform::Transform;

void ParentForCombineMesh::Reflect(Platform::TypeBuilder& b) {
    Platform::Component::Reflect(b);
    b.Field("_groupName", &ParentForCombineMesh::_groupName);
    b.Field("_alwaysFind", &ParentForCombineMesh::_alwaysFind);
    b.Field("_meshRenderersForCombine", &ParentForCombineMesh::_meshRenderersForCombine);
}

std::vector<MeshRenderer*> ParentForCombineMesh::MeshRenderersForCombine() const {
    // A fresh search leaves the stored list as it was.
    if (_alwaysFind) return FindMeshesForCombine();
    std::vector<MeshRenderer*> out;
    for (const auto& r : _meshRenderersForCombine)
        if (MeshRenderer* m = r.Get()) out.push_back(m);
    return out;
}

void ParentForCombineMesh::RefindMeshes() {
    _meshRenderersForCombine.clear();
    for (MeshRenderer* r : FindMeshesForCombine()) _meshRenderersForCombine.emplace_back(r);
}

std::vector<MeshRenderer*> ParentForCombineMesh::FindMeshesForCombine() const {
    std::vector<MeshRenderer*> out;
    for (Transform* t : FindTransfomsForCombine(GetTransform()))
        if (MeshRenderer* r = t->GetObject().GetComponent<MeshRenderer>(); r && r->Enabled()) out.push_back(r);
    return out;
}

std::vector<Transform*> ParentForCombineMesh::FindTransfomsForCombine(Transform& parent) {
    std::vector<Transform*> out;
    if (!IsValidParent(parent)) return out;
    out.push_back(&parent);
    // UncombinedMesh works at two levels. On a child it drops that transform here while the
    // child's own descendants stay in; if it also keeps its children out, the recursive call
    // returns nothing and the whole branch is gone.
    for (Transform* child : parent.Children())
        for (Transform* t : FindTransfomsForCombine(*child))
            if (!t->GetObject().GetComponent<UncombinedMesh>()) out.push_back(t);
    return out;
}

bool ParentForCombineMesh::IsValidParent(const Transform& t) {
    // Tested first, so an inactive object ends its branch whatever markers it carries.
    if (!t.GetObject().ActiveInHierarchy()) return false;
    const UncombinedMesh* u = t.GetObject().GetComponent<UncombinedMesh>();
    return !(u && u->IsUncombinedChilds());
}

}  // namespace Core::MeshCombiner
