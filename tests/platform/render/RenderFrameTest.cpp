// The CPU side of rendering, headless: meshes and their checks, the per-renderer material copy,
// and how a frame is gathered (batches by material and mesh, transparency, the screen pass).
#include "platform/content/ContentError.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "platform/render/TextMesh.h"
#include "platform/render/TrailRenderer.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>
#include <stdexcept>

namespace {

using namespace Platform;

// Builds small scenes in code, has RenderService gather them with BuildFrame, and checks the lists
// in the resulting frame instead of pixels. Box and AddCamera supply the usual objects, and tests
// tell instances apart by their colour or by the position in their model matrix. A frame holds
// opaque, transparent and immediate batches for each camera, plus shadow casters and screen items
// shared by all. Some tests must step a frame first, so that destruction, physics or trails catch
// up. The mesh tests need no engine and run without the fixture.
class RenderFrameTest : public Testing::EngineTest {
protected:
    // The object is named "box" whatever its shape; batches are told apart by the name of their
    // mesh. The material is shared, not copied, until a test calls GetMaterial on the returned
    // renderer.
    MeshRenderer& Box(Vec3 at, Material& m, PrimitiveShape shape = PrimitiveShape::Box) {
        SceneObject& o = SceneObject::Create("box");
        o.GetTransform().SetPosition(at);
        o.AddComponent<MeshFilter>().SetShape(shape);
        MeshRenderer& r = o.AddComponent<MeshRenderer>();
        r.SetSharedMaterial(m);
        return r;
    }
    // The camera isn't turned, so it looks along +Z: the origin lies 20 units ahead, and anything
    // below z -20 is behind it.
    void AddCamera() {
        SceneObject& o = SceneObject::Create("camera");
        o.GetTransform().SetPosition({0, 0, -20});
        o.AddComponent<Camera>();
    }
};

// Judging by the direction from the centre works because all five shapes are convex.
TEST(MeshTest, PrimitivesAreClosedAndFaceOutwards) {
    for (PrimitiveShape shape : {PrimitiveShape::Box, PrimitiveShape::Sphere, PrimitiveShape::Capsule,
                                 PrimitiveShape::Cylinder, PrimitiveShape::Cone}) {
        auto mesh = Mesh::Primitive(shape);
        ASSERT_TRUE(mesh);
        SCOPED_TRACE(mesh->Name());
        ASSERT_EQ(mesh->Indices().size() % 3, 0u);
        // Every non-degenerate triangle's winding normal points away from the shape's centre axis.
        Vec3 centre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
        int outward = 0, inward = 0;
        const auto& v = mesh->Vertices();
        const auto& i = mesh->Indices();
        for (size_t k = 0; k < i.size(); k += 3) {
            Vec3 a = v[i[k]].Position, b = v[i[k + 1]].Position, c = v[i[k + 2]].Position;
            Vec3 n = Cross(b - a, c - a);
            // Collapsed triangles, such as those that may occur at a pole or a tip, have a cross
            // product near zero and no usable direction.
            if (Length(n) < 1e-6f) continue;
            // Compares the winding normal with the line from the shape's centre to the triangle's
            // middle: positive means the face looks outwards.
            float side = Dot(n, (a + b + c) / 3.f - centre);
            (side > 0 ? outward : inward)++;
            // Authored normals agree with the winding.
            EXPECT_GT(Dot(Normalize(n), v[i[k]].Normal + v[i[k + 1]].Normal + v[i[k + 2]].Normal), 0.f);
        }
        // Without this, a mesh whose triangles were all skipped as collapsed would pass.
        EXPECT_GT(outward, 0);
        EXPECT_EQ(inward, 0);
    }
    EXPECT_EQ(Mesh::Primitive(PrimitiveShape::None), nullptr);
    // Compares the pointers, not the contents, so both calls must give the same mesh object.
    EXPECT_EQ(Mesh::Primitive(PrimitiveShape::Box), Mesh::Primitive(PrimitiveShape::Box)) << "shared, made once";
}

TEST(MeshTest, ObjFacesAreFannedIntoTrianglesWithOneSubmeshPerMaterial) {
    // Negative OBJ indices count back from the latest vertex, so with four vertices "-4 -2 -1"
    // means corners 1, 3 and 4.
    auto mesh = Mesh::ParseObj(
        "# a quad and a triangle\n"
        "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nvt 0 0\nvt 1 1\nvn 0 0 -1\n"
        "usemtl A\nf 1/1/1 2/1/1 3/2/1 4/2/1\n"
        "usemtl B\nf -4 -2 -1\n",
        "quad.obj");
    // The quad fans into two triangles and the second face is one more: 6 + 3 = 9 indices.
    // Submeshes lie back to back, so the second starts at index 6.
    EXPECT_EQ(mesh->Indices().size(), 9u);
    ASSERT_EQ(mesh->SubmeshCount(), 2);
    EXPECT_EQ(mesh->Submeshes()[0].IndexCount, 6u);
    EXPECT_EQ(mesh->Submeshes()[1].FirstIndex, 6u);
    EXPECT_EQ(mesh->Submeshes()[1].IndexCount, 3u);
    EXPECT_EQ(mesh->Vertices()[0].Normal, Vec3(0, 0, -1));
}

TEST(MeshTest, ComputedNormalsAreUnitForTinyAndHugeFaces) {
    // Faces in the X-Y plane, counter-clockwise seen from +Z: a millimetre triangle (its area is
    // below the float normalising threshold) and one whose coordinates overflow a float product.
    for (const char* text :
         {"v 0 0 0\nv 0.001 0 0\nv 0 0.001 0\nf 1 2 3\n", "v 0 0 0\nv 3e38 0 0\nv 0 3e38 0\nf 1 2 3\n"}) {
        SCOPED_TRACE(text);
        // Neither text has vn lines, so the normals must be computed. The small face's cross
        // product is only about 1e-6 long, and multiplying 3e38 by itself goes far past the
        // largest float, about 3.4e38.
        auto mesh = Mesh::ParseObj(text, "normals.obj");
        for (const Mesh::Vertex& v : mesh->Vertices()) {
            // A normal that came out as NaN fails both checks, and one left at zero fails this
            // one.
            EXPECT_NEAR(v.Normal.z, 1.f, 1e-6f);
            EXPECT_EQ(v.Normal.x, 0.f);
        }
    }
}

TEST(MeshTest, BadObjAndBadGeometryAreRefusedNamingTheSource) {
    struct Case {
        const char* Text;
        const char* Expected;
    };
    // Each text breaks one rule and is paired with a part of the message it must give. Where the
    // fault sits on a single number line, the message must name that line.
    for (const Case& c : {Case{"v 0 0\n", "line 1"}, Case{"v 0 0 0\nv 1 0 0\nf 1 2 3\n", "out of range"},
                          Case{"v 0 0 0\nf 1 1\n", "three corners"}, Case{"v 0 0 0\n", "no faces"},
                          Case{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 x 3\n", "bad face index"},
                          Case{"v 0 0 0\nv nan 0 0\nv 0 1 0\nf 1 2 3\n", "line 2: expected 3 finite numbers"},
                          Case{"v 0 0 0\nv 1 0 0\nvn 0 inf 0\nf 1 2 3\n", "line 3: expected 3 finite numbers"}}) {
        try {
            (void)Mesh::ParseObj(c.Text, "broken.obj");
            ADD_FAILURE() << "accepted: " << c.Text;
        } catch (const std::runtime_error& e) {
            EXPECT_THAT(e.what(), ::testing::HasSubstr("broken.obj"));
            EXPECT_THAT(e.what(), ::testing::HasSubstr(c.Expected));
        }
    }
    Mesh m("m");
    // Three vertices allow indices 0 to 2, so 3 is refused. On the next line the indices are good,
    // but a submesh of 3 starting at 3 runs past the end of the list.
    EXPECT_THROW(m.SetGeometry({{}, {}, {}}, {0, 1, 3}), std::invalid_argument);
    EXPECT_THROW(m.SetGeometry({{}, {}, {}}, {0, 1, 2}, {{3, 3}}), std::invalid_argument);
    EXPECT_EQ(m.VertexCount(), 0u) << "a refused change keeps the old geometry";
}

// GetMaterial is the call that splits a renderer from its shared material; reading DrawnMaterial
// or SharedMaterial makes no copy.
TEST_F(RenderFrameTest, OwnMaterialIsACopyMadeOnFirstUseAndTheSharedOneIsLeftAlone) {
    Material& shared = Material::Create("Crate", {1, 0, 0});
    MeshRenderer& a = Box({0, 0, 0}, shared);
    MeshRenderer& b = Box({2, 0, 0}, shared);
    EXPECT_EQ(a.DrawnMaterial(0), &shared);
    Material& own = a.GetMaterial();
    EXPECT_NE(&own, &shared);
    EXPECT_EQ(&a.GetMaterial(), &own) << "the same copy on later calls";
    own.SetColor({0, 1, 0});
    // Offsets are kept by texture name, so moving "_MainTex" leaves "_BumpMap" at zero.
    own.SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(shared.Color(), Rgba(1, 0, 0));
    EXPECT_EQ(shared.GetTextureOffset("_MainTex"), Vec2(0, 0));
    EXPECT_EQ(own.GetTextureOffset("_MainTex"), Vec2(0.5f, 0));
    EXPECT_EQ(own.GetTextureOffset("_BumpMap"), Vec2(0, 0));
    EXPECT_EQ(a.DrawnMaterial(0), &own);
    EXPECT_EQ(b.DrawnMaterial(0), &shared);
    // SharedMaterial still gives the original after the split; only DrawnMaterial switches to the
    // copy.
    EXPECT_EQ(a.SharedMaterial(), &shared);
    // With no material in the first slot there is nothing to copy, so GetMaterial throws instead
    // of making a default one.
    SceneObject& empty = SceneObject::Create("no material");
    MeshRenderer& none = empty.AddComponent<MeshRenderer>();
    EXPECT_THROW((void)none.GetMaterial(), std::out_of_range);
}

TEST_F(RenderFrameTest, OpaqueRenderersBatchBySurfaceAndMeshEachWithItsColourTransparentOnesSortFarToNear) {
    AddCamera();
    Material& red = Material::Create("Red", {1, 0, 0});
    Material& blue = Material::Create("Blue", {0, 0, 1});
    Material& glass = Material::Create("Glass", {1, 1, 1, 0.5f});
    // Even numbers are blue and odd ones red, five of each.
    for (int i = 0; i < 10; ++i) Box({float(i) * 0.5f, 0, 0}, i % 2 ? red : blue);
    Box({0, 3, 0}, red, PrimitiveShape::Sphere);
    Box({0, 0, 5}, glass);
    Box({0, 0, -5}, glass);
    // Lies in plain view, so only its disabled state can keep it out of the counts below.
    MeshRenderer& hidden = Box({0, 0, 0}, red);
    hidden.SetEnabled(false);
    // Materials and renderer copies that differ in colour alone share the box batch, each instance
    // with its colour; a copy drawn otherwise (unlit, or its texture shifted) gets a batch of its own.
    Box({0, -3, 0}, red).GetMaterial().SetColor({1, 1, 0});
    Box({0, 3, 3}, red).GetMaterial().SetLit(false);
    Box({0, 2, 3}, blue).GetMaterial().SetTextureOffset("_MainTex", {0.5f, 0});
    Box({0, 1, 3}, blue).GetMaterial().SetTextureOffset("_BumpMap", {0.5f, 0});  // not drawn: no effect
    Box({0, 0, -40}, red);                                                       // behind the camera: culled

    auto frame = RenderService::Instance().BuildFrame();
    ASSERT_EQ(frame.Cameras.size(), 1u);
    const CameraPass& pass = frame.Cameras[0];
    std::vector<Rgba> sharedBoxColors;
    int unlit = 0, shifted = 0, spheres = 0;
    for (const MeshBatch& b : pass.Opaque) {
        // Ties the two facts together both ways: the lit, unshifted box batch must hold several
        // instances, and every other opaque batch exactly one.
        ASSERT_EQ(b.InstanceCount > 1, b.Geometry->Name() == "Box" && b.Surface->Lit() &&
                                           b.Surface->GetTextureOffset("_MainTex") == Vec2(0, 0));
        if (b.InstanceCount > 1)
            for (const MeshInstance& i : frame.InstancesOf(b)) sharedBoxColors.push_back(i.Color);
        unlit += b.Surface->Lit() ? 0 : 1;
        shifted += b.Surface->GetTextureOffset("_MainTex") != Vec2(0, 0) ? 1 : 0;
        spheres += b.Geometry->Name() == "Sphere" ? 1 : 0;
    }
    // The four are the shared box batch, the sphere, the unlit copy and the shifted copy.
    EXPECT_EQ(pass.Opaque.size(), 4u);
    EXPECT_EQ(unlit, 1);
    EXPECT_EQ(shifted, 1);
    EXPECT_EQ(spheres, 1);
    auto count = [&](Rgba c) { return std::count(sharedBoxColors.begin(), sharedBoxColors.end(), c); };
    // The five reds all come from the loop: the hidden and culled boxes are missing, and the
    // sphere and the unlit box sit in batches of their own. Blue has five from the loop plus the
    // box with the "_BumpMap" offset, and the recoloured copy adds one yellow, which makes 12.
    EXPECT_EQ(count(Rgba(1, 0, 0)), 5);
    EXPECT_EQ(count(Rgba(0, 0, 1)), 6);
    EXPECT_EQ(count(Rgba(1, 1, 0)), 1);
    EXPECT_EQ(sharedBoxColors.size(), 12u);
    // Half alpha in the material's colour is what puts the glass boxes here. They share mesh and
    // material but aren't merged, since each needs its own place in the order.
    ASSERT_EQ(pass.Transparent.size(), 2u);
    EXPECT_GT(pass.Transparent[0].SortDistance, pass.Transparent[1].SortDistance);
    // The box at z 5 is 25 units from the camera and the one at -5 only 15, so z 5 must be drawn
    // first.
    EXPECT_FLOAT_EQ(frame.InstancesOf(pass.Transparent[0])[0].Model[3].z, 5.f);
    // Four opaque batches and two transparent ones; with no light in the scene, no shadow draws
    // are added.
    EXPECT_EQ(frame.DrawCallCount(), 6);
}

TEST_F(RenderFrameTest, OpaqueInstancesGoNearThingsFirstAndTheFarSidesOfBigOnesLast) {
    AddCamera();  // at z -20 looking along +Z
    Material& m = Material::Create("M");
    MeshRenderer& ground = Box({0, -1, 0}, m);
    // The ground's position is nearer than that of the box at z 10, but its far side reaches well
    // beyond. Sorting by position alone would put it too early.
    ground.GetTransform().SetLocalScale({100, 1, 100});
    for (float z : {10.f, -5.f, 0.f}) Box({0, 0, z}, m);
    // The spheres are made after the boxes, so their batch can't come first by creation order. The
    // one at z -12 is 8 units ahead of the camera, against 15 for the nearest small box.
    Box({0, 3, 20}, m, PrimitiveShape::Sphere);
    Box({0, 3, -12}, m, PrimitiveShape::Sphere);
    const RenderFrame& frame = RenderService::Instance().BuildFrame();
    const CameraPass& pass = frame.Cameras[0];
    ASSERT_EQ(pass.Opaque.size(), 2u);
    EXPECT_EQ(pass.Opaque[0].Geometry->Name(), "Sphere") << "the batch of the nearest thing goes first";
    // The ground's z is 0, the same as one of the boxes, so it is recognised by its scale in the
    // first matrix column and recorded as 1000.
    std::vector<float> boxes;
    for (const MeshInstance& i : frame.InstancesOf(pass.Opaque[1]))
        boxes.push_back(i.Model[0].x > 50.f ? 1000.f : i.Model[3].z);
    EXPECT_THAT(boxes, ::testing::ElementsAre(-5.f, 0.f, 10.f, 1000.f)) << "the ground, reaching furthest, last";
}

TEST_F(RenderFrameTest, ACameraDrawsOnlyTheLayersOfItsMaskAndTheShadowMapFollowsTheMainCamera) {
    // The assertion guards MaskOf below against a name that has no layer.
    const int ui = Layers::NameToLayer("UI");
    ASSERT_GE(ui, 0);
    // A UI camera drawn first, far from the play and looking away from it, sees only the UI layer.
    SceneObject& uiObject = SceneObject::Create("ui camera");
    uiObject.GetTransform().SetPosition({500, 0, 500});
    Camera& uiCamera = uiObject.AddComponent<Camera>();
    uiCamera.SetCullingMask(Layers::MaskOf(ui));
    SceneObject& mainObject = SceneObject::Create("main camera");
    mainObject.SetTag("MainCamera");
    mainObject.GetTransform().SetPosition({0, 0, -20});
    mainObject.AddComponent<Camera>();
    // Made first, the UI camera heads the list. The test needs this, as it shows that the shadow
    // map follows the tagged camera and not simply the first one.
    ASSERT_EQ(RenderService::Instance().Cameras().front(), &uiCamera) << "both at depth 0: enabling order";
    SceneObject& sun = SceneObject::Create("sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});
    sun.AddComponent<Light>();
    Material& m = Material::Create("M");
    Box({0, 0, 0}, m);                               // in the main camera's view
    Box({500, 0, 510}, m);                           // in the UI camera's view, on the default layer
    Box({501, 0, 510}, m).GetObject().SetLayer(ui);  // in the UI camera's view, on the UI layer
    // Five units ahead of the UI camera, so only its layer can keep the label out of that pass.
    TextMesh& label = SceneObject::Create("label").AddComponent<TextMesh>();
    label.SetText("7");
    label.GetTransform().SetPosition({500, 0, 505});

    const RenderFrame& frame = RenderService::Instance().BuildFrame();
    ASSERT_EQ(frame.Cameras.size(), 2u);
    // The last matrix column holds the position, and the boxes were given different x values so
    // that x alone tells them apart.
    auto xs = [&](const std::vector<MeshBatch>& batches) {
        std::vector<float> out;
        for (const MeshBatch& b : batches)
            for (const MeshInstance& i : frame.InstancesOf(b)) out.push_back(i.Model[3].x);
        return out;
    };
    EXPECT_THAT(xs(frame.Cameras[0].Opaque), ::testing::ElementsAre(501.f));
    EXPECT_TRUE(frame.Cameras[0].Immediate.empty()) << "the label is on the default layer";
    EXPECT_THAT(xs(frame.Cameras[1].Opaque), ::testing::ElementsAre(0.f));
    ASSERT_TRUE(frame.Light.Shadows);
    EXPECT_THAT(xs(frame.ShadowCasters), ::testing::ElementsAre(0.f))
        << "the shadow box lies where the main camera looks";
}

TEST_F(RenderFrameTest, EachCameraAndTheShadowPassKeepOnlyWhatTheySee) {
    AddCamera();  // at z -20 looking along +Z
    // Stands at the origin, inside the first box, and looks along -X, so the two cameras share
    // that box and otherwise see different ones.
    SceneObject& side = SceneObject::Create("side camera");
    side.GetTransform().SetPosition({0, 0, 0});
    side.GetTransform().SetEulerAngles({0, -90, 0});  // looking along -X
    side.AddComponent<Camera>();
    SceneObject& sun = SceneObject::Create("sun");
    sun.GetTransform().SetEulerAngles({90, 0, 0});  // straight down
    sun.AddComponent<Light>();
    Material& m = Material::Create("M");
    Box({0, 0, 0}, m);      // both cameras
    Box({0, 0, 30}, m);     // the first only
    Box({-30, 0, 0}, m);    // the side camera only
    Box({0, 0, -60}, m);    // behind the first, beside the second: neither
    Box({400, 0, 400}, m);  // far from everything, and outside the shadow box
    const RenderFrame& frame = RenderService::Instance().BuildFrame();
    ASSERT_EQ(frame.Cameras.size(), 2u);
    // Counts instances because the boxes share a mesh and a material: the number of batches would
    // say nothing about how many boxes were kept.
    auto count = [&](const std::vector<MeshBatch>& batches) {
        uint32_t n = 0;
        for (const MeshBatch& b : batches) n += b.InstanceCount;
        return n;
    };
    // The first camera keeps the boxes at the origin and at z 30, the side camera those at the
    // origin and at x -30.
    EXPECT_EQ(count(frame.Cameras[0].Opaque), 2u);
    EXPECT_EQ(count(frame.Cameras[1].Opaque), 2u);
    ASSERT_TRUE(frame.Light.Shadows);
    // Only bounds are checked, since the exact number depends on how large the shadow box is.
    const uint32_t casters = count(frame.ShadowCasters);
    EXPECT_GE(casters, 1u);
    EXPECT_LT(casters, 5u) << "the far box throws no shadow into the map";
}

TEST_F(RenderFrameTest, RenderersLeavingAndComingBackAreEachDrawnOnce) {
    AddCamera();
    Material& m = Material::Create("M");
    std::vector<MeshRenderer*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(&Box({float(i), 0, 0}, m));
    // One renderer is switched off and another destroyed before the frame step, so both have left
    // when the changes below begin.
    boxes[1]->SetEnabled(false);
    Destroy(boxes[3]->GetObject());
    StepFrames(1);
    // Box 0 leaves and returns with no frame in between, and box 1 returns while it is away. A
    // renderer listed twice would show its x twice below.
    boxes[0]->SetEnabled(false);
    boxes[1]->SetEnabled(true);
    boxes[0]->SetEnabled(true);
    const RenderFrame& frame = RenderService::Instance().BuildFrame();
    ASSERT_EQ(frame.Cameras[0].Opaque.size(), 1u);
    std::vector<float> xs;
    for (const MeshInstance& i : frame.InstancesOf(frame.Cameras[0].Opaque[0])) xs.push_back(i.Model[3].x);
    // Only x 3, the destroyed box, is missing. The order isn't checked, as leaving and returning
    // may change it.
    EXPECT_THAT(xs, ::testing::UnorderedElementsAre(0.f, 1.f, 2.f, 4.f, 5.f));
}

TEST_F(RenderFrameTest, MissingMeshFileIsAContentErrorWhenSetAndDrawsNothing) {
    AddCamera();
    Material& m = Material::Create("M");
    SceneObject& o = SceneObject::Create("statue");
    MeshFilter& filter = o.AddComponent<MeshFilter>();
    try {
        filter.SetMeshPath("meshes/DoesNotExist.obj");
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("meshes/DoesNotExist.obj: (file): missing file"));
    }
    // After the failed call the filter has no mesh, and a renderer with a good material beside it
    // must then be skipped without an error.
    o.AddComponent<MeshRenderer>().SetSharedMaterial(m);
    EXPECT_TRUE(RenderService::Instance().BuildFrame().Cameras[0].Opaque.empty());
}

TEST_F(RenderFrameTest, TrailKeepsRecentPointsFarEnoughApartAndClearForgetsThem) {
    SceneObject& o = SceneObject::Create("rocket");
    TrailRenderer& trail = o.AddComponent<TrailRenderer>();
    // Points live for 0.1 s, which is five of the 0.02 s frames used here.
    trail.SetTime(0.1f);
    // Four frames with a move of one unit each give four points, the oldest still within its
    // lifetime.
    for (int i = 0; i < 4; ++i) {
        o.GetTransform().SetPosition({float(i), 0, 0});
        StepFrames(1, 0.02f);
    }
    // A move of only 0.01, so the count must stay at four.
    o.GetTransform().SetPosition({3.01f, 0, 0});  // closer than the minimum vertex distance
    StepFrames(1, 0.02f);
    ASSERT_EQ(trail.Points().size(), 4u);
    // Ten frames last 0.2 s, twice the lifetime of a point.
    StepFrames(10, 0.02f);  // no movement: old points age out, the last one stays until 0.1 s pass
    EXPECT_LE(trail.Points().size(), 1u);
    // A new move gives the trail something to hold, so that Clear has work to do.
    o.GetTransform().SetPosition({10, 0, 0});
    StepFrames(1, 0.02f);
    trail.Clear();
    EXPECT_TRUE(trail.Points().empty());
}

TEST_F(RenderFrameTest, HeadlessRenderingMakesNoFrameAndScreenItemsAreDroppedEachFrame) {
    AddCamera();
    RenderService& r = RenderService::Instance();
    // The checks below hold without a GPU: BuildFrame still gathers everything, while the draw
    // call count stays at zero.
    EXPECT_FALSE(r.HasGpu());
    r.DrawScreenQuad({10, 10, 100, 50}, {1, 0, 0});
    r.DrawScreenText("Money 100", {20, 900}, 24, Rgba::White());
    auto frame = r.BuildFrame();
    ASSERT_EQ(frame.Screen.size(), 1u) << "a plain quad and the glyphs after it share the text atlas";
    // "Money 100" has nine characters, and the space draws nothing: 8 glyphs of 6 vertices plus 6
    // for the quad make 54.
    EXPECT_EQ(frame.Screen[0].Vertices.size(), 6u + 8u * 6u) << "the quad and one quad per visible glyph";
    // Stepping a frame drops the queued screen items, so callers must queue them again for every
    // frame.
    StepFrames(1);
    EXPECT_TRUE(r.BuildFrame().Screen.empty());
    EXPECT_EQ(r.Stats().DrawCalls, 0);
}

TEST_F(RenderFrameTest, ScreenQuadWithFreeCornersKeepsThem) {
    RenderService& r = RenderService::Instance();
    // A tilted shape: if the quad were replaced by its bounding rectangle, corners such as (80,
    // 10) would appear that aren't in this list. The test has no camera, so screen items don't
    // depend on one.
    const std::array<Vec2, 4> corners = {Vec2{100, 10}, Vec2{110, 30}, Vec2{90, 40}, Vec2{80, 20}};
    r.DrawScreenQuadCorners(corners, {1, 1, 1, 1});
    const RenderFrame& frame = r.BuildFrame();
    ASSERT_EQ(frame.Screen.size(), 1u);
    ASSERT_EQ(frame.Screen[0].Vertices.size(), 6u);
    for (const ColorVertex& v : frame.Screen[0].Vertices) {
        // Each of the six vertices, two triangles' worth, must match one corner exactly in both x
        // and y.
        bool atACorner = false;
        for (Vec2 c : corners) atACorner = atACorner || (v.Position.x == c.x && v.Position.y == c.y);
        EXPECT_TRUE(atACorner) << v.Position.x << ", " << v.Position.y;
    }
}

TEST_F(RenderFrameTest, BillboardTextLiesInTheCamerasPlaneReadingLeftToRight) {
    SceneObject& cam = SceneObject::Create("camera");
    cam.GetTransform().SetPosition({-20, 3, 4});
    // Looks mostly along +X and slightly down, so the camera's plane matches neither a world axis
    // nor the label's own plane.
    cam.GetTransform().SetRotation(Rotations::LookRotation({1, -0.2f, 0.3f}));
    cam.AddComponent<Camera>();
    SceneObject& label = SceneObject::Create("label");
    label.GetTransform().SetPosition({2, 1, 0});
    label.GetTransform().SetRotation(Rotations::Euler(0, 180, 30));  // ignored by a billboard
    TextMesh& text = label.AddComponent<TextMesh>();
    text.SetText("+15");
    const Vec3 right = cam.GetTransform().Right(), forward = cam.GetTransform().Forward();

    // Finds the label by the font's texture name and returns a copy of its vertices, which
    // therefore outlasts the frame. Empty when the camera has no text batch.
    auto glyphVertices = [] {
        const RenderFrame& frame = RenderService::Instance().BuildFrame();
        for (const ImmediateBatch& b : frame.Cameras.at(0).Immediate)
            if (b.Texture == FontTextureName) return b.Vertices;
        return std::vector<ColorVertex>{};
    };
    text.SetFacesCamera(true);
    std::vector<ColorVertex> v = glyphVertices();
    ASSERT_FALSE(v.empty());
    float minAlong = 1e9f, maxAlong = -1e9f;
    for (const ColorVertex& p : v) {
        // The dot product is the distance from the plane through the label that faces the camera;
        // zero for every vertex means the text lies flat in it.
        EXPECT_NEAR(Dot(p.Position - Vec3(2, 1, 0), forward), 0.f, 1e-4f);
        // Tracks how far the text reaches to each side of the object along the camera's right.
        // Centred text reaches equally far both ways, so the two ends sum to about zero.
        minAlong = std::min(minAlong, Dot(p.Position - Vec3(2, 1, 0), right));
        maxAlong = std::max(maxAlong, Dot(p.Position - Vec3(2, 1, 0), right));
    }
    EXPECT_NEAR(minAlong + maxAlong, 0.f, 0.05f) << "centred on the object";
    // The first glyph's first corner is at the reader's left.
    EXPECT_LT(Dot(v.front().Position - Vec3(2, 1, 0), right), 0.f);

    text.SetFacesCamera(false);  // otherwise the text keeps its own plane
    v = glyphVertices();
    float offPlane = 0.f;
    // Takes the largest distance, because vertices near the label's own position stay close to the
    // camera's plane even when the text is turned away from it.
    for (const ColorVertex& p : v) offPlane = std::max(offPlane, std::fabs(Dot(p.Position - Vec3(2, 1, 0), forward)));
    EXPECT_GT(offPlane, 0.05f);
}

TEST_F(RenderFrameTest, WireframePassCarriesEmittedLinesAndThePhysicsViewOnlyWhileSwitchedOn) {
    AddCamera();
    SceneObject& crate = SceneObject::Create("crate");
    crate.AddComponent<BoxCollider>();
    StepFrames(1);  // the collider joins the physics world
    // Counts only vertices of line batches, two for each line, so other immediate drawing such as
    // text can't disturb the result.
    auto lineVertices = [] {
        auto frame = RenderService::Instance().BuildFrame();
        size_t n = 0;
        for (const ImmediateBatch& b : frame.Cameras[0].Immediate)
            if (b.Lines) n += b.Vertices.size();
        return n;
    };
    // Emitted while the switch is off, and still counted once it is on: the switch decides what a
    // built frame shows, not whether the line is kept. No frame is stepped in between.
    DebugLines::Line({0, 0, 0}, {1, 0, 0});
    EXPECT_EQ(lineVertices(), 0u);
    DebugLines::SetEnabled(true);
    // One emitted line plus the twelve edges of the crate's box.
    EXPECT_EQ(lineVertices(), 2u + 12u * 2u);
}

}  // namespace
