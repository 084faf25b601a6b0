// Mesh combining: what is merged (markers, disabled and inactive parts), how batches split at the
// vertex limit and by material, group naming, and that the combined mesh keeps the geometry.
#include "core/meshcombiner/CombineMaterialsData.h"
#include "core/meshcombiner/CombineMeshOnStart.h"
#include "core/meshcombiner/MeshCombiner.h"
#include "core/meshcombiner/ParentForCombineMesh.h"
#include "core/meshcombiner/UncombinedMesh.h"
#include "platform/object/SceneObject.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;
using namespace Core::MeshCombiner;
using ::testing::ElementsAre;

// A mesh of `vertexCount` vertices (separate triangles) with `submeshes` equal submeshes.
std::shared_ptr<const Mesh> BigMesh(int vertexCount, int submeshes = 1) {
    std::vector<Mesh::Vertex> v(static_cast<size_t>(vertexCount));
    std::vector<uint32_t> idx(static_cast<size_t>(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        // Vertices are never shared, so index i simply names vertex i and both counts are equal.
        // As an example, vertex 4 lies at (1, 1, 0).
        v[size_t(i)] = {{float(i % 3), float((i / 3) % 2), 0}, {0, 0, -1}, {0, 0}};
        idx[size_t(i)] = uint32_t(i);
    }
    std::vector<Mesh::Submesh> parts;
    // Rounded down to whole triangles, so that no submesh starts in the middle of one. For 30,000
    // vertices and two submeshes this is 5,000 * 3 = 15,000 indices each, the second starting at
    // 15,000. A vertex count that is a multiple of 3 and divides evenly leaves no index outside
    // the submeshes.
    const uint32_t per = uint32_t(vertexCount / 3 / submeshes) * 3;
    for (int s = 0; s < submeshes; ++s) parts.push_back({uint32_t(s) * per, per});
    auto m = std::make_shared<Mesh>("Big");
    m->SetGeometry(std::move(v), std::move(idx), std::move(parts));
    return m;
}

// Builds small scenes for the combiner: Marked makes a parent that takes part in a group, and
// Piece hangs a renderable part below it. Tests then calculate the groups, combine them and look
// at the children that come out. The name helpers keep the order in which things are found, and
// ElementsAre checks that order as well.
class MeshCombinerTest : public Testing::EngineTest {
protected:
    // Member initialisers run after the base class constructor, so the engine fixture already
    // exists when the materials are created.
    Material& stone = Material::Create("Stone");
    Material& wood = Material::Create("Wood");

    // The materials are matched to the mesh's submeshes by position, so a mesh with two submeshes
    // is given two of them. The default box needs one.
    SceneObject& Piece(const std::string& name, Transform* parent, std::vector<Material*> materials,
                       std::shared_ptr<const Mesh> mesh = Mesh::Primitive(PrimitiveShape::Box)) {
        SceneObject& o = SceneObject::Create(name, parent);
        o.AddComponent<MeshFilter>().SetSharedMesh(std::move(mesh));
        o.AddComponent<MeshRenderer>().SetSharedMaterials(materials);
        return o;
    }
    // Parents marked without a group name share one, and so end up in the same group.
    ParentForCombineMesh& Marked(const std::string& name, const std::string& group = "CombineGroup") {
        SceneObject& o = SceneObject::Create(name);
        auto& p = o.AddComponent<ParentForCombineMesh>();
        p.SetGroupName(group);
        p.SetAlwaysFind(true);
        return p;
    }
    static std::vector<std::string> Names(const std::vector<MeshRenderer*>& rs) {
        std::vector<std::string> out;
        for (MeshRenderer* r : rs) out.push_back(r->GetObject().Name());
        return out;
    }
    static std::vector<std::string> ChildNames(const SceneObject& o) {
        std::vector<std::string> out;
        for (Transform* c : o.GetTransform().Children()) out.push_back(c->GetObject().Name());
        return out;
    }
};

// The first two parts add up to 60,000 vertices and still fit together. The third would make
// 90,000, so it opens a second batch, and the number at the end of each child's name counts these
// batches from 0.
TEST_F(MeshCombinerTest, ThreeMeshesOf30000VerticesGiveTwoCombinedMeshes) {
    auto& parent = Marked("Scenery");
    for (const char* n : {"a", "b", "c"}) Piece(n, &parent.GetTransform(), {&stone}, BigMesh(30000));
    auto groups = MeshCombiner::CalculateCombineMeshesGroup({&parent});
    ASSERT_EQ(groups.size(), 1u);
    SceneObject& combined = MeshCombiner::Combine(groups[0], nullptr, groups[0].GroupName, true);
    EXPECT_THAT(ChildNames(combined), ElementsAre("Stone_0", "Stone_1"));
    const Mesh& first = *combined.GetTransform().Child(0).GetObject().GetComponent<MeshFilter>()->SharedMesh();
    const Mesh& second = *combined.GetTransform().Child(1).GetObject().GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_EQ(first.VertexCount(), 60000u);
    EXPECT_EQ(second.VertexCount(), 30000u);
    // The mesh name joins the group name, the material name and the batch number, which makes it
    // traceable to its source group.
    EXPECT_EQ(first.Name(), "Mesh_CombineGroup_Stone_0");
    EXPECT_EQ(combined.GetTransform().Child(1).GetObject().GetComponent<MeshRenderer>()->SharedMaterial(), &stone);
    for (Transform* t : parent.GetTransform().Children())
        EXPECT_FALSE(t->GetObject().ActiveSelf()) << "sources are deactivated";
}

TEST_F(MeshCombinerTest, VertexLimitIsCountedPerBatchAndAnOversizedMeshStandsAlone) {
    SceneObject& holder = Piece("holder", nullptr, {&stone}, BigMesh(30000));
    SceneObject& huge = Piece("huge", nullptr, {&stone}, BigMesh(70002));
    CombineMaterialsData batch(&stone);
    batch.AddCombiner(*holder.GetComponent<MeshFilter>(), 0);
    // The same filter is added twice on purpose of the count: each addition is a part of its own
    // and adds its 30,000 vertices again.
    batch.AddCombiner(*holder.GetComponent<MeshFilter>(), 0);
    EXPECT_EQ(batch.Combines.size(), 1u) << "60,000 stays below the limit";
    // This mesh is over the limit by itself. It is still accepted, in a batch of its own, and the
    // small mesh that follows has to open a third one.
    batch.AddCombiner(*huge.GetComponent<MeshFilter>(), 0);
    batch.AddCombiner(*holder.GetComponent<MeshFilter>(), 0);
    ASSERT_EQ(batch.Combines.size(), 3u);
    EXPECT_EQ(batch.Combines[1].size(), 1u);
    // The running count covers the newest batch only, so it is back at 30,000 and no longer
    // includes the 70,002.
    EXPECT_EQ(batch.LastCombinerVertexCount(), 30000);
    Material& twin = Material::Create("Stone");  // another material of the same name shares the batch
    EXPECT_TRUE(batch.EqualsMaterial(&twin));
    EXPECT_FALSE(batch.EqualsMaterial(&wood));
    // A batch without a material must be comparable too, and it does not match a real one.
    EXPECT_FALSE(CombineMaterialsData(nullptr).EqualsMaterial(&stone));
}

TEST_F(MeshCombinerTest, TwoMaterialsSendEachSubmeshToItsOwnBatchAndCountTheWholeMeshInBoth) {
    auto& parent = Marked("Scenery");
    // Submesh 0 goes to stone and submesh 1 to wood, yet each batch is charged the full 30,000
    // vertices.
    Piece("two", &parent.GetTransform(), {&stone, &wood}, BigMesh(30000, 2));
    // The wood count becomes 30,000 + 39,999 = 69,999, which is over the limit. Counting only the
    // 15,000 vertices really copied would give 54,999, and both parts would have shared Wood_0.
    Piece("more", &parent.GetTransform(), {&wood}, BigMesh(39999));
    SceneObject& combined =
        MeshCombiner::Combine(MeshCombiner::CalculateCombineMeshesGroup({&parent})[0], nullptr, "G", true);
    EXPECT_THAT(ChildNames(combined), ElementsAre("Stone_0", "Wood_0", "Wood_1"));
    const Mesh& stonePart = *combined.GetTransform().Child(0).GetObject().GetComponent<MeshFilter>()->SharedMesh();
    const Mesh& woodFirst = *combined.GetTransform().Child(1).GetObject().GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_EQ(stonePart.VertexCount(), 15000u) << "only submesh 0's vertices are copied";
    EXPECT_EQ(woodFirst.VertexCount(), 15000u)
        << "30,000 counted for the first renderer push the 39,999 of the second into a mesh of its own";
}

TEST_F(MeshCombinerTest, UncombinedMeshKeepsItselfOutAndItsChildrenUnlessItsFlagSaysSo) {
    auto& parent = Marked("Scenery");
    SceneObject& alone = Piece("alone", &parent.GetTransform(), {&stone});
    // With its flag left at the default, the marker excludes only the object that carries it, so
    // the child below is still combined.
    alone.AddComponent<UncombinedMesh>();
    Piece("under alone", &alone.GetTransform(), {&stone});
    SceneObject& fenced = Piece("fenced", &parent.GetTransform(), {&stone});
    fenced.AddComponent<UncombinedMesh>().SetIsUncombinedChilds(true);
    Piece("under fenced", &fenced.GetTransform(), {&stone});
    Piece("plain", &parent.GetTransform(), {&stone});
    EXPECT_THAT(Names(parent.FindMeshesForCombine()), ElementsAre("under alone", "plain"));
    (void)MeshCombiner::Combine(MeshCombiner::CalculateCombineMeshesGroup({&parent})[0], nullptr, "G", true);
    // Excluded parts have no copy in the combined mesh, so they must stay active or they would
    // vanish from the scene. The child under "alone" was merged and is switched off.
    EXPECT_TRUE(alone.ActiveSelf());
    EXPECT_TRUE(fenced.ActiveSelf());
    EXPECT_TRUE(fenced.GetTransform().Child(0).GetObject().ActiveSelf());
    EXPECT_FALSE(alone.GetTransform().Child(0).GetObject().ActiveSelf());
}

TEST_F(MeshCombinerTest, DisabledRenderersAndInactiveSubtreesAreLeftAsTheyAre) {
    auto& parent = Marked("Scenery");
    SceneObject& off = Piece("disabled renderer", &parent.GetTransform(), {&stone});
    off.GetComponent<MeshRenderer>()->SetEnabled(false);
    SceneObject& branch = SceneObject::Create("inactive branch", &parent.GetTransform());
    Piece("in inactive branch", &branch.GetTransform(), {&stone});
    // Only the branch is switched off. The piece below it still reports itself active, so the
    // search has to take the state of its parents into account.
    branch.SetActive(false);
    Piece("kept", &parent.GetTransform(), {&stone});
    EXPECT_THAT(Names(parent.FindMeshesForCombine()), ElementsAre("kept"));
    (void)MeshCombiner::Combine(MeshCombiner::CalculateCombineMeshesGroup({&parent})[0], nullptr, "G", true);
    EXPECT_TRUE(off.ActiveSelf());
    // The piece keeps its own active flag, so it will show again as soon as the branch is
    // activated.
    EXPECT_TRUE(branch.GetTransform().Child(0).GetObject().ActiveSelf());
    EXPECT_FALSE(branch.ActiveSelf());
}

TEST_F(MeshCombinerTest, ParentsWithOneGroupNameMakeOneGroupObjectNamedAfterIt) {
    // The creation order matters, because the groups and the combined children below are expected
    // in the order of their parents.
    auto& a = Marked("A");
    auto& b = Marked("B");
    auto& c = Marked("C", "Trees");
    Piece("a1", &a.GetTransform(), {&stone});
    Piece("b1", &b.GetTransform(), {&wood});
    Piece("c1", &c.GetTransform(), {&wood});
    SceneObject& holder = SceneObject::Create("Combined");
    // The holder is moved off the origin to show that its position does not carry over to the
    // group objects created below it.
    holder.GetTransform().SetPosition({5, 0, 0});
    SceneObject& runner = SceneObject::Create("Runner");
    auto& onStart = runner.AddComponent<CombineMeshOnStart>();
    onStart.SetParentForCombined(&holder);
    // The component does its combining while this frame runs, so its groups can only be read
    // afterwards.
    StepFrames(1);
    ASSERT_EQ(onStart.Groups().size(), 2u);
    EXPECT_EQ(onStart.Groups()[0].GroupName, "CombineGroup");
    EXPECT_THAT(ChildNames(holder), ElementsAre("Combined_Group_CombineGroup", "Combined_Group_Trees"));
    // Parts from A and B meet under one object. The numbering restarts for each material, so both
    // names end in 0, and C's wooden part stays in its own group.
    EXPECT_THAT(ChildNames(holder.GetTransform().Child(0).GetObject()), ElementsAre("Stone_0", "Wood_0"));
    // Combined vertices are world positions: the group object sits at the world origin.
    EXPECT_EQ(holder.GetTransform().Child(0).Position(), Vec3(0, 0, 0));
    // With an empty group name the object gets the bare prefix and no trailing underscore. A group
    // without any parts still yields an object.
    EXPECT_EQ(MeshCombiner::Combine({"", {}}, nullptr, "", false).Name(), "Combined_Group");
}

TEST_F(MeshCombinerTest, CombinedGeometryIsPlacedByEachPartsWorldMatrix) {
    auto& parent = Marked("Scenery");
    parent.GetTransform().SetPosition({10, 0, 0});
    SceneObject& box = Piece("box", &parent.GetTransform(), {&stone});
    // The parent is only shifted, so the box centre lands at (10, 2, 0) in the world. Scale 2
    // stretches its half size from 0.5 to 1, which gives x 9 to 11, y 1 to 3 and z -1 to 1.
    box.GetTransform().SetLocalPosition({0, 2, 0});
    box.GetTransform().SetLocalScale({2, 2, 2});
    SceneObject& combined =
        MeshCombiner::Combine(MeshCombiner::CalculateCombineMeshesGroup({&parent})[0], nullptr, "G", true);
    const Mesh& m = *combined.GetTransform().Child(0).GetObject().GetComponent<MeshFilter>()->SharedMesh();
    EXPECT_EQ(m.BoundsMin(), Vec3(9, 1, -1));
    EXPECT_EQ(m.BoundsMax(), Vec3(11, 3, 1));
    // With a single source part, the combined mesh must have exactly as many indices as the box it
    // came from.
    EXPECT_EQ(m.Indices().size(), Mesh::Primitive(PrimitiveShape::Box)->Indices().size());
}

}  // namespace
