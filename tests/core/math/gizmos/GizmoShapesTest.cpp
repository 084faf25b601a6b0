// Debug-drawing helpers: the geometry each one emits into the debug-line buffer, its colours, and
// that the drawing colour is restored afterwards.
#include "core/math/gizmos/Arrow.h"
#include "core/math/gizmos/CatmullRomSpline.h"
#include "core/math/gizmos/GizmoDrawer.h"
#include "core/math/gizmos/GizmosMeshDrawer.h"
#include "core/math/gizmos/GizmosSphereColliderDrawer.h"
#include "core/math/gizmos/SolidCircle.h"
#include "core/math/gizmos/Test.h"
#include "core/math/gizmos/WireCube.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace Platform;
using namespace Core::CustomGizmos;

// Checks debug drawing by reading back the line segments that each helper emits. The constructor
// switches the debug pass on, since nothing is recorded while it is off. A test then calls a
// drawer, takes a copy of the buffer through Lines, and checks the count, end points and colours,
// often by index, so the order of emission matters. Segments pile up until the buffer is cleared
// or the frame ends, which is why tests clear it between draws and read it before stepping a
// frame. The current colour and matrix are shared state too, and the drawers must put them back.
class GizmoShapesTest : public Testing::EngineTest {
protected:
    GizmoShapesTest() { DebugLines::SetEnabled(true); }
    // Returns a copy, so the segments a test holds stay valid after the buffer is cleared or drawn
    // into again.
    [[nodiscard]] std::vector<DebugLines::Segment> Lines() const {
        auto s = DebugLines::Instance().Segments();
        return {s.begin(), s.end()};
    }
    static void ExpectNear(Vec3 actual, Vec3 expected, const char* what) {
        EXPECT_NEAR(Distance(actual, expected), 0.f, 1e-4f)
            << what << ": " << ToString(actual) << " vs " << ToString(expected);
    }
};

TEST_F(GizmoShapesTest, ArrowDrawsShaftHeadAndOptionalTailInGivenOrWhiteColour) {
    const Rgba red{1, 0, 0, 1};
    // Red is made current first to show that an arrow without a colour is drawn white and does not
    // pick up the current colour.
    GizmoDrawer::SetColor(red);
    Arrow::Draw({0, 0, 0}, {0, 0, 2}, std::nullopt, true, 0.5f, 30.f);
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 5u);
    for (const auto& l : lines) EXPECT_EQ(l.Color, Rgba::White());
    ExpectNear(lines[0].A, {0, 0, 0}, "shaft start");
    ExpectNear(lines[0].B, {0, 0, 2}, "shaft end");
    // Head lines point back from the tip, 30 degrees either side of the shaft.
    const float s = 0.5f * std::sin(Radians(30.f)), c = 0.5f * std::cos(Radians(30.f));
    // With s = 0.25 and c about 0.433, the head lines run from the tip at z = 2 back to z of about
    // 1.567, at x = -0.25 and x = 0.25.
    ExpectNear(lines[1].A, {0, 0, 2}, "head from tip");
    ExpectNear(lines[1].B, {-s, 0, 2 - c}, "right head");
    ExpectNear(lines[2].B, {s, 0, 2 - c}, "left head");
    // The tail lines leave the start point and lean forward along the shaft, ending at z of about
    // 0.433, so they form a V that opens towards the tip.
    ExpectNear(lines[3].A, {0, 0, 0}, "tail from start");
    ExpectNear(lines[3].B, {s, 0, c}, "tail right");
    ExpectNear(lines[4].B, {-s, 0, c}, "tail left");
    EXPECT_EQ(GizmoDrawer::Color(), red) << "the previous colour is restored";

    // Without this the five earlier segments would still be counted below.
    DebugLines::Instance().Clear();
    Arrow::Draw({1, 1, 1}, {0, 0, 0}, Rgba{0, 1, 0, 1});
    ASSERT_EQ(Lines().size(), 1u) << "a zero direction has no head";
    EXPECT_EQ(Lines()[0].Color, (Rgba{0, 1, 0, 1}));
}

TEST_F(GizmoShapesTest, CatmullRomSplinePassesThroughItsPointsAndDrawsTheFaintPolygon) {
    const std::vector<Vec3> points{{0, 0, 0}, {1, 0, 0}, {2, 1, 0}, {3, 1, 0}};
    const Rgba color{0, 0, 1, 0.8f};
    CatmullRomSpline::Draw(points, 0.25f, color);
    auto lines = Lines();
    // The index arithmetic below depends on this layout: the curve fills 0 to 11, four lines per
    // segment, and the straight polygon follows in 12 to 14.
    ASSERT_EQ(lines.size(), 3u * 4u + 3u) << "4 steps for each of 3 segments, then 3 straight lines";
    for (int seg = 0; seg < 3; ++seg) {
        ExpectNear(lines[static_cast<size_t>(seg * 4)].A, points[static_cast<size_t>(seg)], "segment start");
        ExpectNear(lines[static_cast<size_t>(seg * 4 + 3)].B, points[static_cast<size_t>(seg + 1)], "segment end");
        // Each step has to start where the previous one ended, or the curve would show gaps.
        for (int s = 1; s < 4; ++s)
            ExpectNear(lines[static_cast<size_t>(seg * 4 + s)].A, lines[static_cast<size_t>(seg * 4 + s - 1)].B,
                       "continuous");
    }
    // Inner segment at t = 0.5: the uniform Catmull-Rom midpoint of (0,0,0),(1,0,0),(2,1,0),(3,1,0).
    ExpectNear(lines[5].B, {1.5f, 0.5f, 0}, "midpoint of the middle segment");
    for (size_t i = 0; i < 12; ++i) EXPECT_EQ(lines[i].Color, color);
    // The polygon takes the curve's colour with its alpha halved, 0.8 to 0.4.
    for (size_t i = 12; i < 15; ++i) {
        EXPECT_FLOAT_EQ(lines[i].Color.a, 0.4f);
        ExpectNear(lines[i].A, points[i - 12], "polygon");
    }
    EXPECT_EQ(GizmoDrawer::Color(), Rgba::White());
}

TEST_F(GizmoShapesTest, CatmullRomSplineEndsUseExtendedControlPoints) {
    const std::vector<Vec3> points{{0, 0, 0}, {2, 0, 0}};
    // Indices outside the list continue the end segment in steps of half its length. The segment
    // is 2 long, so -1 gives 0 - 1 = -1, while 2 and 3 give 2 + 1 = 3 and 2 + 2 = 4.
    EXPECT_EQ(CatmullRomSpline::ControlPoint(points, -1), Vec3(-1, 0, 0));
    EXPECT_EQ(CatmullRomSpline::ControlPoint(points, 2), Vec3(3, 0, 0));
    EXPECT_EQ(CatmullRomSpline::ControlPoint(points, 3), Vec3(4, 0, 0));
}

TEST_F(GizmoShapesTest, CatmullRomSplineEdgeInputs) {
    const std::vector<Vec3> one{{1, 2, 3}};
    CatmullRomSpline::Draw(one, 0.1f);
    EXPECT_TRUE(Lines().empty()) << "fewer than two points draw nothing";

    const std::vector<Vec3> two{{0, 0, 0}, {1, 0, 0}};
    CatmullRomSpline::Draw(two, 0.f);  // a zero step must not loop forever
    // The single segment is cut into 1000 curve lines, and the straight line between the two
    // points makes the last one.
    EXPECT_EQ(Lines().size(), 1000u + 1u);
    DebugLines::Instance().Clear();
    CatmullRomSpline::Draw(two, 2.f);  // a step past the segment: the straight line only
    EXPECT_EQ(Lines().size(), 1u);
}

TEST_F(GizmoShapesTest, SolidCircleDrawsAFanOfItsRadiusSpanningItsAngle) {
    struct Case {
        float Angle;
        bool FromCenter;
        int Segments;
        float FirstDegrees;  // direction of the first spoke, about +Y from +Z
    };
    // The expected counts fit one segment per ten degrees, with at least one for a small angle
    // such as 5 and the sign ignored. FromCenter decides where the sector begins: 90 degrees runs
    // from 0 to 90 without it, and from -45 to 45 with it.
    for (const Case& c : {Case{90.f, false, 9, 0.f}, Case{90.f, true, 9, -45.f}, Case{360.f, false, 36, 0.f},
                          Case{5.f, false, 1, 0.f}, Case{-90.f, false, 9, 0.f}}) {
        DebugLines::Instance().Clear();
        // The direction is 5 long but the radius is 2, so the checks below also show that only its
        // heading counts.
        SolidCircle::Draw({1, 0, 1}, {0, 1, 0}, {0, 0, 5}, c.FromCenter, c.Angle, 2.f, {0, 0, 1, 0.25f});
        auto lines = Lines();
        // One spoke opens the fan and each segment adds two lines, so nine segments give 1 + 18 =
        // 19.
        ASSERT_EQ(lines.size(), static_cast<size_t>(1 + 2 * c.Segments)) << "angle " << c.Angle;
        EXPECT_EQ(SolidCircle::SegmentCount(c.Angle), c.Segments);
        const Vec3 center{1, 0, 1};
        const Vec3 first = Rotations::AngleAxis(c.FirstDegrees, Vectors::Up) * Vec3(0, 0, 2);
        ExpectNear(lines[0].B, center + first, "first spoke");
        // A negative angle sweeps the other way: -90 turns the spoke from +Z to -X and ends at
        // (-1, 0, 1).
        const Vec3 last = Rotations::AngleAxis(c.FirstDegrees + c.Angle, Vectors::Up) * Vec3(0, 0, 2);
        ExpectNear(lines.back().B, center + last, "last spoke");
        for (const auto& l : lines) {
            EXPECT_NEAR(l.B.y, 0.f, 1e-5f) << "in the plane of the normal";
            EXPECT_NEAR(Distance(l.B, center), 2.f, 1e-4f) << "every line ends on the rim";
            EXPECT_EQ(l.Color, (Rgba{0, 0, 1, 0.25f}));
        }
    }
    DebugLines::Instance().Clear();
    // Each of these two calls has just one degenerate argument, so both conditions are covered
    // separately.
    SolidCircle::Draw({0, 0, 0}, {0, 0, 0}, {1, 0, 0}, false, 90.f, 1.f, Rgba::White());
    SolidCircle::Draw({0, 0, 0}, {0, 1, 0}, {1, 0, 0}, false, 0.f, 1.f, Rgba::White());
    EXPECT_TRUE(Lines().empty()) << "a zero normal or angle draws nothing";
}

TEST_F(GizmoShapesTest, WireCubeDrawsTwelveEdgesOfItsSizeThroughTheMatrix) {
    GizmoDrawer::MatrixScope scope(TranslationRotationScale({10, 0, 0}, Rotations::Identity(), {1, 1, 1}));
    WireCube::Draw({0, 1, 0}, {2, 4, 6}, Rgba{1, 1, 0, 1});
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 12u);
    int alongX = 0, alongY = 0, alongZ = 0;
    for (const auto& l : lines) {
        // The differences are compared with their sign, so an edge is counted only if it runs from
        // its lower corner to its higher one along exactly one axis.
        Vec3 d = l.B - l.A;
        alongX += Approximately(d.x, 2.f) && d.y == 0.f && d.z == 0.f;
        alongY += Approximately(d.y, 4.f) && d.x == 0.f && d.z == 0.f;
        alongZ += Approximately(d.z, 6.f) && d.x == 0.f && d.y == 0.f;
        // The matrix carries the centre from (0, 1, 0) to (10, 1, 0). Half sizes of 1 and 2 then
        // put the corners at x 9 or 11 and y -1 or 3.
        EXPECT_NEAR(std::fabs(l.A.x - 10.f), 1.f, 1e-5f) << "corners are offset by the matrix";
        EXPECT_NEAR(std::fabs(l.A.y - 1.f), 2.f, 1e-5f);
    }
    EXPECT_EQ(alongX, 4);
    EXPECT_EQ(alongY, 4);
    EXPECT_EQ(alongZ, 4);
}

TEST_F(GizmoShapesTest, NothingIsEmittedWhileTheDebugPassIsOffAndStateResetsEachFrame) {
    DebugLines::SetEnabled(false);
    WireCube::Draw({0, 0, 0}, {1, 1, 1}, Rgba::White());
    EXPECT_TRUE(Lines().empty());
    // A colour left behind in one frame must not tint the next, so stepping a frame brings back
    // white.
    GizmoDrawer::SetColor({1, 0, 0, 1});
    StepFrames(1);
    EXPECT_EQ(GizmoDrawer::Color(), Rgba::White());
}

TEST_F(GizmoShapesTest, TestComponentDrawsABlueSectorOnItsTargetEachFrame) {
    SceneObject& target = SceneObject::Create("circle");
    target.GetTransform().SetPosition({0, 0, 3});
    target.GetTransform().SetEulerAngles({0, 90, 0});  // forward is now +X
    auto& test = SceneObject::Create("gizmo test").AddComponent<Core::CustomGizmos::Test>();
    // The fields are reached by their reflected names. Access yields an untyped address, so the
    // cast types used below must match the declared field types exactly.
    const TypeInfo& type = TypeRegistry::Of<Core::CustomGizmos::Test>();
    *static_cast<Ref<SceneObject>*>(type.FindField("_testCircle")->Access(&test)) = target;
    *static_cast<float*>(type.FindField("_circleAngle")->Access(&test)) = 60.f;

    size_t drawn = 0;
    Vec3 firstSpoke{};
    // Read the buffer before the frame's end empties it: a later component's after-frame hook.
    struct Reader : Component {
        size_t* Count = nullptr;
        Vec3* First = nullptr;
        void OnAfterFrame() override {
            auto s = DebugLines::Instance().Segments();
            *Count = s.size();
            // An empty buffer has no first segment, so the spoke then keeps its zero value and the
            // count alone reports the problem.
            if (!s.empty()) *First = s[0].B;
        }
    };
    // Created after the gizmo component, because the sector must already be in the buffer when
    // this hook runs.
    auto& reader = SceneObject::Create("reader").AddComponent<Reader>();
    // Both pointers have to be set before the frame is stepped, since the hook writes through
    // them.
    reader.Count = &drawn;
    reader.First = &firstSpoke;
    StepFrames(1);
    EXPECT_EQ(drawn, static_cast<size_t>(1 + 2 * SolidCircle::SegmentCount(60.f)));
    ExpectNear(firstSpoke, {1, 0, 3}, "starts along the target's forward, radius 1");
}

TEST_F(GizmoShapesTest, SphereColliderDrawerRingsTheEnabledColliderAtItsWorldCentreAndSize) {
    SceneObject& ball = SceneObject::Create("ball");
    ball.GetTransform().SetPosition({0, 5, 0});
    // The uneven scale separates the two rules: the centre only moves up by its offset, 5 + 1 = 6,
    // while the radius grows by the largest axis, 0.5 * 2 = 1.
    ball.GetTransform().SetLocalScale({2, 1, 1});
    auto& collider = ball.AddComponent<SphereCollider>();
    collider.SetCenter({0, 1, 0});
    collider.SetRadius(0.5f);
    auto& drawer = ball.AddComponent<GizmosSphereColliderDrawer>();

    // Called directly with no frame stepped, so the segments are still in the buffer when they are
    // read.
    drawer.DrawGizmos();
    auto lines = Lines();
    ASSERT_EQ(lines.size(), 3u * GizmosSphereColliderDrawer::SegmentsPerRing);
    for (const auto& l : lines) {
        EXPECT_NEAR(Distance(l.A, {0, 6, 0}), 1.f, 1e-4f) << "radius 0.5 grown by the largest scale axis";
        EXPECT_EQ(l.Color, (Rgba{0, 1, 0, 0.5f}));
    }

    DebugLines::Instance().Clear();
    collider.SetEnabled(false);
    drawer.DrawGizmos();
    EXPECT_TRUE(Lines().empty()) << "a disabled collider is not drawn";
    // Enabled again before it is destroyed, so that an empty buffer afterwards can only come from
    // the destruction.
    collider.SetEnabled(true);
    Destroy(collider);
    drawer.DrawGizmos();
    EXPECT_TRUE(Lines().empty()) << "nor a destroyed one";
}

TEST_F(GizmoShapesTest, MeshDrawerDrawsEachTriangleEdgeOnceThroughTheObjectsPlacementAndRestoresTheMatrix) {
    SceneObject& box = SceneObject::Create("box");
    box.GetTransform().SetPosition({0, 2, 0});
    box.GetTransform().SetLocalScale({2, 2, 2});
    auto mesh = std::make_shared<Mesh>("quad");
    // Two triangles sharing the diagonal: five distinct edges.
    mesh->SetGeometry({{{0, 0, 0}, {0, 1, 0}, {0, 0}},
                       {{1, 0, 0}, {0, 1, 0}, {1, 0}},
                       {{1, 0, 1}, {0, 1, 0}, {1, 1}},
                       {{0, 0, 1}, {0, 1, 0}, {0, 1}}},
                      {0, 1, 2, 0, 2, 3});
    box.AddComponent<MeshFilter>().SetSharedMesh(mesh);
    auto& drawer = box.AddComponent<GizmosMeshDrawer>();

    // This matrix is shifted by 5 in x to show that the object's own placement replaces it during
    // the draw. Were the two multiplied, the largest x below would be 7 and not 2.
    const Mat4 before = TranslationRotationScale({5, 0, 0}, Rotations::Identity(), {1, 1, 1});
    GizmoDrawer::SetMatrix(before);
    drawer.DrawGizmos();
    auto lines = Lines();
    // Two triangles have six sides, and the diagonal from vertex 0 to vertex 2 belongs to both but
    // is drawn once.
    ASSERT_EQ(lines.size(), 5u);
    float maxX = 0.f;
    for (const auto& l : lines) {
        EXPECT_NEAR(l.A.y, 2.f, 1e-5f) << "placed at the object's position";
        maxX = std::max({maxX, l.A.x, l.B.x});
        EXPECT_EQ(l.Color, (Rgba{0, 1, 0, 0.5f}));
    }
    EXPECT_NEAR(maxX, 2.f, 1e-5f) << "scaled by the object's world scale";
    EXPECT_EQ(GizmoDrawer::Matrix(), before) << "the previous matrix is restored";
}

}  // namespace
