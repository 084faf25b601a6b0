/*
 * Finds marked parents, groups their renderers by group name and merges a group into new objects.
 * Combine works in two passes: it first sorts the material slots of the renderers into batches by
 * material name, then builds a child object with a combined mesh for each list in a batch. The
 * class keeps no state, so callers carry the results from FindCombiners through
 * CalculateCombineMeshesGroup to Combine.
 */
#include "core/meshcombiner/MeshCombiner.h"

#include "core/meshcombiner/CombineMaterialsData.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/render/MeshFilter.h"

#include <fmt/format.h>

namespace Core::MeshCombiner {

using namespace Platform;

SceneObject& MeshCombiner::Combine(const CombineMeshesGroup& group, Transform* parentForCombines,
                                   const std::string& groupName, bool isDisableCombined) {
    std::vector<CombineMaterialsData> batches;
    for (const Ref<MeshRenderer>& ref : group.MeshRenderers) {
        MeshRenderer* r = ref.Get();
        if (!r) continue;
        MeshFilter* filter = r->Filter();
        std::vector<Material*> materials = r->SharedMaterials();
        for (size_t i = 0; i < materials.size(); ++i) {
            // Looked up anew for each slot, because adding to batches can move its elements and
            // leave an older pointer dangling.
            CombineMaterialsData* batch = nullptr;
            for (CombineMaterialsData& b : batches)
                if (b.EqualsMaterial(materials[i])) {
                    batch = &b;
                    break;
                }
            // The batch keeps the first material seen under a name, and later slots with the same
            // name are drawn with that one. A slot without a material matches no batch, so it
            // opens its own, which the second pass skips.
            if (!batch) batch = &batches.emplace_back(materials[i]);
            // Slot i is taken to draw submesh i of the renderer's mesh.
            if (filter) batch->AddCombiner(*filter, static_cast<int>(i));
            // This sits inside the slot loop, so a renderer with no material slots stays active.
            if (isDisableCombined) r->GetObject().SetActive(false);
        }
    }

    SceneObject& root = SceneObject::Create(groupName.empty() ? "Combined_Group" : "Combined_Group_" + groupName);
    // Combined vertices are in world space, so the group keeps an identity world placement.
    if (parentForCombines) root.GetTransform().SetParent(parentForCombines, true);
    for (CombineMaterialsData& batch : batches) {
        if (!batch.Material) continue;  // a renderer slot without a material has nothing to draw with
        for (size_t k = 0; k < batch.Combines.size(); ++k) {
            SceneObject& part =
                SceneObject::Create(fmt::format("{0}_{1}", batch.Material->Name(), k), &root.GetTransform());
            // For group "Trees", material "Bark" and the first list, the child is "Bark_0" and its
            // mesh "Mesh_Trees_Bark_0".
            auto mesh = Mesh::Combine(batch.Combines[k], "Mesh_" + group.GroupName + "_" + part.Name());
            part.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
            // The batch holds a const pointer, but it came from the non-const list of
            // SharedMaterials, so the cast only restores the original access.
            part.AddComponent<MeshRenderer>().SetSharedMaterial(*const_cast<Material*>(batch.Material));
        }
    }
    return root;
}

std::vector<ParentForCombineMesh*> MeshCombiner::FindCombiners(Transform* findInParent) {
    if (findInParent) return findInParent->GetObject().GetComponentsInChildren<ParentForCombineMesh>();
    std::vector<ParentForCombineMesh*> out;
    Engine& engine = Engine::Current();
    for (const auto& scene : engine.Scenes()) {
        for (Transform* root : scene->Roots())
            if (!root->GetObject().IsDormant())  // templates are never run
                for (ParentForCombineMesh* p : root->GetObject().GetComponentsInChildren<ParentForCombineMesh>())
                    out.push_back(p);
    }
    return out;
}

void MeshCombiner::RefindMeshesInParent(const std::vector<ParentForCombineMesh*>& parents) {
    for (ParentForCombineMesh* p : parents) p->RefindMeshes();
}

std::vector<CombineMeshesGroup> MeshCombiner::CalculateCombineMeshesGroup(
    const std::vector<ParentForCombineMesh*>& parents) {
    std::vector<CombineMeshesGroup> groups;
    for (ParentForCombineMesh* p : parents) {
        CombineMeshesGroup* group = nullptr;
        // Group names in the list are distinct, so at most one entry matches even without a break.
        // Parents named A, B, A give two groups, with A holding the renderers of the first and
        // third.
        for (CombineMeshesGroup& g : groups)
            if (g.GroupName == p->GroupName()) group = &g;
        if (!group) group = &groups.emplace_back(CombineMeshesGroup{p->GroupName(), {}});
        for (MeshRenderer* r : p->MeshRenderersForCombine()) group->MeshRenderers.emplace_back(r);
    }
    return groups;
}

}  // namespace Core::MeshCombiner
