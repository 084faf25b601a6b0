// Camera conversions between screen pixels, viewport coordinates, rays and world points, for a
// table of camera poses, viewports and screen sizes (headless: no GPU involved).
#include "platform/log/Log.h"
#include "platform/object/Layers.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "tests/platform/content/ContentFixture.h"
#include "tests/support/EngineTest.h"

#include <vector>

namespace {

using namespace Platform;

// Checks camera conversions mostly by round trips: a pixel or point goes through one conversion
// and must come back through its inverse. Make turns a row of Poses into a live camera, and the
// two conversion tests destroy that camera and step a frame before the next row. A further test
// follows which camera counts as the main one as tags, enabling and destruction change. The last
// test loads cameras from a scene file and reads the culling masks they ended up with.
struct Pose {
    const char* Name;
    Vec3 Position;
    Vec3 Euler;
    float Fov;
    Vec4 Viewport;
    Vec2 Screen;
};

// Viewports are x, y, width and height as fractions of the screen, so the last row covers pixels
// 480 to 960 of a 960-wide screen and exposes conversions that forget the viewport's offset.
const std::vector<Pose> Poses = {
    {"level looking forward", {0, 0, 0}, {0, 0, 0}, 60, {0, 0, 1, 1}, {540, 960}},
    {"follow camera above and behind", {3, 12, -8}, {45, 20, 0}, 50, {0, 0, 1, 1}, {540, 960}},
    {"looking straight down", {0, 30, 0}, {90, 0, 0}, 40, {0, 0, 1, 1}, {1080, 1920}},
    {"rolled, right half viewport", {-5, 2, 7}, {-10, 200, 15}, 75, {0.5f, 0, 0.5f, 1}, {960, 540}},
};

class CameraTest : public Testing::EngineTest {
protected:
    // The screen size goes into the engine's shared input, not the camera, so the latest call sets
    // it for every camera alive.
    Camera& Make(const Pose& p) {
        Engine().Input().SetScreenSize(p.Screen);
        SceneObject& o = SceneObject::Create(p.Name);
        o.GetTransform().SetPosition(p.Position);
        o.GetTransform().SetEulerAngles(p.Euler);
        Camera& c = o.AddComponent<Camera>();
        c.SetFieldOfView(p.Fov);
        c.SetViewport(p.Viewport);
        return c;
    }
};

void ExpectNear(Vec3 a, Vec3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, ScreenToRayAndWorldToScreenRoundTripForEveryPose) {
    for (const Pose& p : Poses) {
        SCOPED_TRACE(p.Name);
        Camera& cam = Make(p);
        const Vec4 rect = cam.PixelRect();
        // Samples are fractions of the pixel rectangle, so they stay inside any viewport: with a
        // rectangle of (480, 0, 480, 540), (0.1, 0.9) becomes pixel (528, 486).
        for (Vec2 f : {Vec2{0.5f, 0.5f}, Vec2{0.1f, 0.9f}, Vec2{0.95f, 0.05f}, Vec2{0.3f, 0.6f}}) {
            Vec2 pixel{rect.x + f.x * rect.z, rect.y + f.y * rect.w};
            Ray ray = cam.ScreenPointToRay(pixel);
            EXPECT_NEAR(Length(ray.Direction), 1.f, 1e-4f);
            // The world tolerance used below grows with distance, from 0.003 at 1 unit to 0.501 at
            // 250, because a tiny pixel error spreads along the ray.
            for (float distance : {1.f, 17.f, 250.f}) {
                Vec3 world = ray.GetPoint(distance);
                Vec3 back = cam.WorldToScreenPoint(world);
                EXPECT_NEAR(back.x, pixel.x, 0.05f);
                EXPECT_NEAR(back.y, pixel.y, 0.05f);
                EXPECT_GT(back.z, 0.f) << "points along the ray are in front of the camera";
                // And screen (x, y, depth) back to the same world point.
                ExpectNear(cam.ScreenToWorldPoint(back), world, 0.002f * distance + 1e-3f, "screen to world");
            }
        }
        Platform::Destroy(cam.GetObject());
        StepFrames(1);
    }
}

TEST_F(CameraTest, ViewportAndScreenAgreeAndTheCentreRayIsTheForwardAxis) {
    for (const Pose& p : Poses) {
        SCOPED_TRACE(p.Name);
        Camera& cam = Make(p);
        const Transform& t = cam.GetTransform();
        Ray centre = cam.ViewportPointToRay({0.5f, 0.5f});
        ExpectNear(centre.Direction, t.Forward(), 1e-4f, "centre ray along forward");
        // The expected z of 10 shows that the third coordinate is depth in world units, not a 0 to
        // 1 value.
        Vec3 ahead = t.Position() + t.Forward() * 10.f;
        ExpectNear(cam.WorldToViewportPoint(ahead), {0.5f, 0.5f, 10.f}, 1e-3f,
                   "a point ahead is at the viewport centre");
        // A point to the camera's right and above shows right of and above the centre.
        Vec3 v = cam.WorldToViewportPoint(ahead + t.Right() * 1.f + t.Up() * 1.f);
        EXPECT_GT(v.x, 0.5f);
        EXPECT_GT(v.y, 0.5f);
        // v still carries its depth, so the round trip checks z as well as x and y.
        Vec3 screen = cam.ViewportToScreenPoint(v);
        ExpectNear(cam.ScreenToViewportPoint(screen), v, 1e-4f, "viewport and screen round trip");
        ExpectNear(cam.WorldToScreenPoint(ahead), cam.ViewportToScreenPoint({0.5f, 0.5f, 10.f}), 0.01f,
                   "screen of the centre");
        Platform::Destroy(cam.GetObject());
        StepFrames(1);
    }
}

TEST_F(CameraTest, MainIsTheTaggedCameraElseTheFirstEnabled) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera& a = Make(Poses[0]);
    Camera& b = Make(Poses[1]);
    EXPECT_EQ(Camera::Main(), &a);
    // The tag outranks creation order, but only while its camera is enabled: disabling b hands the
    // role back to a.
    b.GetObject().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), &b);
    b.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &a);
    Platform::Destroy(a.GetObject());
    StepFrames(1);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace

namespace {

class CameraContentTest : public Testing::ContentTest {};

TEST_F(CameraContentTest, CullingMaskNamesLayersEverythingOrNoneAndWarnsOfAnUnknownName) {
    // Capturing starts before the load, since the mask warnings are logged while the scene is
    // read.
    Platform::LogCapture log;
    UseScratchContent();
    Write("build.json", R"({"scenes": ["scenes/Cameras.json"]})");
    Write("scenes/Cameras.json", R"({"objects": [
        {"name": "Default", "components": [{"type": "Platform::Camera"}]},
        {"name": "Ui", "components": [{"type": "Platform::Camera", "_cullingMask": ["UI", "Water"]}]},
        {"name": "All", "components": [{"type": "Platform::Camera", "_cullingMask": ["Everything"]}]},
        {"name": "None", "components": [{"type": "Platform::Camera", "_cullingMask": []}]},
        {"name": "Typo", "components": [{"type": "Platform::Camera", "_cullingMask": ["Ui", "UI"]}]}]})");
    const Platform::Scene& scene = LoadNow(0);
    // Searches root objects only. The failure is not fatal, so a value must still be returned, and
    // its u suffix keeps both returns the same type, as the lambda's deduced type requires.
    auto mask = [&](const char* name) {
        for (const Platform::Transform* t : scene.Roots())
            if (t->GetObject().Name() == name) return t->GetObject().GetComponent<Platform::Camera>()->CullingMask();
        ADD_FAILURE() << "no camera " << name;
        return 0xDEADu;
    };
    const uint32_t ui = Platform::Layers::GetMask({"UI"});
    EXPECT_EQ(mask("Default"), Platform::Layers::Everything);
    EXPECT_EQ(mask("Ui"), ui | Platform::Layers::GetMask({"Water"}));
    EXPECT_EQ(mask("All"), Platform::Layers::Everything);
    EXPECT_EQ(mask("None"), 0u);
    // Layer names are case-sensitive: "Ui" is dropped with a warning while the valid "UI" beside
    // it still counts.
    EXPECT_EQ(mask("Typo"), ui);
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "Typo"));
    EXPECT_TRUE(log.Contains(Platform::LogLevel::Warning, "no layer named \"Ui\""));
}

}  // namespace
