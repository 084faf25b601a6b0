// Offscreen screenshots of the render test scene: sky, ground, lit and shadowed surfaces land on
// the pixels the camera's world-to-screen conversion predicts.
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugLines.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleDrawSource.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextMesh.h"
#include "tests/platform/render/OffscreenFixture.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <vector>

namespace {

using namespace Platform;

// The plain mean of the three colour channels; alpha is left out. It lets a test compare how light
// one spot is in two frames without naming a colour.
float Brightness(Rgba c) {
    return (c.r + c.g + c.b) / 3.f;
}

class SceneScreenshotTest : public Testing::OffscreenFixture {
protected:
    /// The pixel a world point is drawn at, by the main camera.
    Rgba PixelOf(const PixelImage& img, Vec3 world) {
        // The casts drop the fraction and s.z is not looked at, so the colour is that of whatever
        // covers the point. A test must pick a point the camera can see, and must not move the
        // camera between rendering and this call.
        Vec3 s = Camera::Main()->WorldToScreenPoint(world);
        return img.At(int(s.x), int(s.y));
    }
    // A failed write marks the test as failed but does not stop it, so the pixel checks after it
    // still run.
    void Save(const PixelImage& img, const std::string& name) {
        // Kept for people to look at; the build folder's tests write next to the binary.
        EXPECT_TRUE(img.SavePng((std::filesystem::temp_directory_path() / name).string()));
    }
};

TEST_F(SceneScreenshotTest, SkyGroundLitAndShadowedSurfacesAppearWhereTheCameraPutsThem) {
    LoadTestScene();
    PixelImage img = RenderFrame();
    // The fixed position (270, 950) below depends on this size: half of 540 across, and ten rows
    // short of 960. Rows count upwards from the bottom, so a high y is sky.
    ASSERT_EQ(img.Width, 540);
    ASSERT_EQ(img.Height, 960);
    Save(img, "crushline-render-test-scene.png");

    // Sky: the top rows show the camera's background colour exactly.
    Rgba sky = img.At(270, 950);
    EXPECT_NEAR(sky.r, 0.49f, 0.01f);
    EXPECT_NEAR(sky.g, 0.70f, 0.01f);
    EXPECT_NEAR(sky.b, 0.92f, 0.01f);

    // Ground in the sun: ground colour times (ambient 0.3 + sun at 50 degrees, sin 50 = 0.766).
    Rgba ground = PixelOf(img, {0, 0, -4});
    // The factor is 1.066, so the ground should read about (0.43, 0.64, 0.32). It holds for any
    // surface facing straight up in the sun, which is why the red box's top uses it too.
    const float lit = 0.3f + 0.766f;
    EXPECT_NEAR(ground.r, 0.40f * lit, 0.03f);
    EXPECT_NEAR(ground.g, 0.60f * lit, 0.03f);
    EXPECT_NEAR(ground.b, 0.30f * lit, 0.03f);

    // The sun shines towards +X, so the blue box throws its shadow on the ground to its right:
    // there only the ambient light remains.
    Rgba shadowed = PixelOf(img, {2.9f, 0, 0});
    // About (0.12, 0.18, 0.09), far enough from the sunlit values that the 0.03 tolerance cannot
    // confuse the two.
    EXPECT_NEAR(shadowed.r, 0.40f * 0.3f, 0.03f);
    EXPECT_NEAR(shadowed.g, 0.60f * 0.3f, 0.03f);
    EXPECT_NEAR(shadowed.b, 0.30f * 0.3f, 0.03f);

    // The red box's top faces the sun; its front face (towards the camera) gets no direct light.
    Rgba top = PixelOf(img, {-2, 1, 0.1f});
    Rgba front = PixelOf(img, {-2, 0.5f, -0.5f});
    EXPECT_NEAR(top.r, 0.85f * lit, 0.03f);
    // A ratio check does not depend on the light: the factor is the same in both channels and
    // cancels. The red material is 0.85 to 0.15, about 5.7 times, well above 3.
    EXPECT_GT(top.r, top.g * 3);
    EXPECT_NEAR(front.r, 0.85f * 0.3f, 0.03f);
    // The blue box's face towards the sun (-X) is hidden from this camera; its top is blue and lit.
    Rgba blueTop = PixelOf(img, {2, 1, 0.1f});
    EXPECT_GT(blueTop.b, blueTop.r * 3);
}

TEST_F(SceneScreenshotTest, ShadowGoesWithTheObjectThatThrowsIt) {
    LoadTestScene();
    PixelImage before = RenderFrame();
    Rgba shadowed = PixelOf(before, {2.9f, 0, 0});
    Transform* blue = nullptr;
    // This walks the root objects and not their children. If no root has the name, the pointer
    // stays null and the assertion below ends the test before it is used.
    for (Transform* t : Engine().ActiveScene().Roots())
        if (t->GetObject().Name() == "Blue Box") blue = t;
    ASSERT_TRUE(blue);
    blue->GetObject().SetActive(false);
    PixelImage after = RenderFrame();
    Rgba open = PixelOf(after, {2.9f, 0, 0});
    // Sunlit ground against ambient-only ground is 1.066 / 0.3, about 3.6 times. Asking for 2.5
    // leaves room for rounding, while a shadow left behind would give a ratio near 1.
    EXPECT_GT(Brightness(open), Brightness(shadowed) * 2.5f);
}

TEST_F(SceneScreenshotTest, OwnMaterialCopyRecoloursOneRendererOnly) {
    LoadTestScene();
    SceneObject& second = SceneObject::Create("Second Red");
    second.GetTransform().SetPosition({-0.5f, 0.5f, -3});
    second.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
    Material* red = nullptr;
    for (Transform* t : Engine().ActiveScene().Roots())
        if (t->GetObject().Name() == "Red Box") red = t->GetObject().GetComponent<MeshRenderer>()->SharedMaterial();
    ASSERT_TRUE(red);
    MeshRenderer& r = second.AddComponent<MeshRenderer>();
    // The order matters: the renderer first takes the same material as the Red Box, and
    // GetMaterial then has to give it a copy of its own. If the colour went into the shared one,
    // the Red Box would turn green and the last three checks would catch it.
    r.SetSharedMaterial(*red);
    r.GetMaterial().SetColor({0.1f, 0.9f, 0.1f});
    PixelImage img = RenderFrame();
    Rgba recoloured = PixelOf(img, {-0.5f, 1, -2.9f});
    Rgba original = PixelOf(img, {-2, 1, 0.1f});
    EXPECT_GT(recoloured.g, recoloured.r * 3);
    EXPECT_GT(original.r, original.g * 3);
    EXPECT_EQ(red->Color(), Rgba(0.85f, 0.15f, 0.10f));
}

TEST_F(SceneScreenshotTest, DebugLinesAreDrawnOnlyWhileTheKeyHasSwitchedThemOn) {
    LoadTestScene();
    // A bright magenta line across the sky, emitted every frame.
    auto frameWithLine = [&] {
        // The line has to be handed over again before each render because the buffer empties with
        // the frame. It runs from x = -30 to 30, so its middle is the point (0, 4, 30) that
        // magentaInSky looks up.
        DebugLines::Line({-30, 4, 30}, {30, 4, 30}, {1, 0, 1});
        return RenderFrame();
    };
    auto magentaInSky = [&](const PixelImage& img) {
        Vec3 s = Camera::Main()->WorldToScreenPoint({0, 4, 30});
        // The line is thin and the projected point is cut to whole pixels, so it may land slightly
        // above or below; five rows are searched.
        for (int dy = -2; dy <= 2; ++dy) {
            Rgba c = img.At(int(s.x), int(s.y) + dy);
            if (c.r > 0.9f && c.b > 0.9f && c.g < 0.2f) return true;
        }
        return false;
    };
    EXPECT_FALSE(magentaInSky(frameWithLine()));
    // The three frames differ in the switch alone: off at the start, on after one press, off again
    // after the second.
    KeyPress(RenderService::DebugToggleKey);
    EXPECT_TRUE(magentaInSky(frameWithLine()));
    EXPECT_TRUE(DebugLines::Instance().Segments().empty()) << "the buffer empties at the end of each frame";
    KeyPress(RenderService::DebugToggleKey);
    EXPECT_FALSE(magentaInSky(frameWithLine()));
}

// Particles as a particle component hands them over: three quads at fixed places.
class FixedParticles : public ParticleDrawSource {
public:
    // DrawParticles hands out a view into this vector, not a copy, so it must stay alive and
    // unchanged while a frame is being drawn.
    std::vector<ParticleQuad> Quads;
    std::span<const ParticleQuad> DrawParticles() const override { return Quads; }
};

TEST_F(SceneScreenshotTest, SpritesTextAndParticlesAreDrawnInTheWorld) {
    LoadTestScene();
    const Transform& cam = Camera::Main()->GetTransform();
    SceneObject& sprite = SceneObject::Create("sprite");
    // The three things stand 8 units in front of the camera, moved left, up and right so that they
    // do not cover one another. Taking over the camera's rotation turns the sprite and the label
    // square to the view.
    sprite.GetTransform().SetPositionAndRotation(cam.Position() + cam.Forward() * 8.f + cam.Right() * -1.5f,
                                                 cam.Rotation());
    auto& sr = sprite.AddComponent<SpriteRenderer>();
    sr.SetColor({1, 0, 1});
    sr.SetSize({1, 1});
    SceneObject& label = SceneObject::Create("label");
    label.GetTransform().SetPositionAndRotation(cam.Position() + cam.Forward() * 8.f + cam.Up() * 2.f, cam.Rotation());
    auto& text = label.AddComponent<TextMesh>();
    text.SetText("HHHH");
    text.SetCharacterSize(0.6f);
    text.SetColor({1, 1, 1});
    FixedParticles particles;
    Vec3 dot = cam.Position() + cam.Forward() * 8.f + cam.Right() * 1.5f;
    particles.Quads = {{dot, 0.8f, {0, 1, 1, 1}, 0}};
    RenderService::Instance().Add(particles);
    PixelImage img = RenderFrame();
    // The source is a local of this test, so it is taken out of the service before it goes out of
    // scope.
    RenderService::Instance().Remove(particles);
    Save(img, "crushline-render-test-sprites.png");

    Rgba s = PixelOf(img, sprite.GetTransform().Position());
    // The expected value is the sprite's own colour with no light factor, unlike the ground and
    // the boxes.
    EXPECT_NEAR(s.r, 1.f, 0.02f);
    EXPECT_NEAR(s.g, 0.f, 0.02f);
    EXPECT_NEAR(s.b, 1.f, 0.02f);
    Rgba p = PixelOf(img, dot);
    EXPECT_GT(p.g, 0.8f);
    EXPECT_GT(p.b, 0.8f);
    EXPECT_LT(p.r, 0.3f) << "the dot's centre is opaque cyan";
    // The capitals' vertical strokes: some pixels on the text's middle line are white.
    Vec3 left = Camera::Main()->WorldToScreenPoint(label.GetTransform().Position() - cam.Right() * 1.2f);
    Vec3 right = Camera::Main()->WorldToScreenPoint(label.GetTransform().Position() + cam.Right() * 1.2f);
    int white = 0;
    // One row of pixels is scanned, 1.2 units to either side of the label's position. Four letters
    // with two strokes make 8 at one pixel a stroke; thicker strokes raise the count, hence the
    // lower bound.
    for (int x = int(left.x); x <= int(right.x); ++x) {
        Rgba c = img.At(x, int(left.y));
        if (c.r > 0.9f && c.g > 0.9f && c.b > 0.9f) ++white;
    }
    EXPECT_GE(white, 8) << "four H's give eight strokes";
}

}  // namespace

namespace {

TEST_F(SceneScreenshotTest, ACameraUnderAFullScreenOneIsNotDrawnAndACornerCameraKeepsToItsCorner) {
    auto camera = [](const char* name, Rgba sky, Vec4 viewport) {
        SceneObject& o = SceneObject::Create(name);
        o.GetTransform().SetPosition({0, 0, -10});
        Camera& c = o.AddComponent<Camera>();
        c.SetBackgroundColor(sky);
        c.SetViewport(viewport);
    };
    SceneObject& box = SceneObject::Create("box");
    box.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
    box.AddComponent<MeshRenderer>().SetSharedMaterial(Material::Create("White"));
    const Rgba red{1, 0, 0}, blue{0, 0, 1}, green{0, 1, 0};
    // Both cameras fill the screen from the same place, so nothing but their order decides which
    // shows. Blue in the picture means the one created later lies on top.
    camera("under", red, {0, 0, 1, 1});
    camera("over", blue, {0, 0, 1, 1});
    PixelImage full = RenderFrame();
    const int oneCamera = RenderService::Instance().Stats().DrawCalls;
    EXPECT_EQ(oneCamera, 1) << "the box, once: the camera under the full-screen one is skipped";
    EXPECT_EQ(full.At(3, 3), Rgba(blue.r, blue.g, blue.b, 1));
    // The viewport is in fractions of the picture: a quarter of each side, starting at the corner
    // where (3, 3) lies. The opposite corner is outside it and must stay blue.
    camera("corner", green, {0, 0, 0.25f, 0.25f});
    PixelImage corner = RenderFrame();
    // The count covers the last frame alone: the box once for the blue camera and once for the
    // corner one. A running total would be 3.
    EXPECT_EQ(RenderService::Instance().Stats().DrawCalls, 2);
    EXPECT_EQ(corner.At(3, 3), Rgba(green.r, green.g, green.b, 1));
    EXPECT_EQ(corner.At(corner.Width - 3, corner.Height - 3), Rgba(blue.r, blue.g, blue.b, 1))
        << "the corner camera clears its corner only";
}

}  // namespace

namespace {

TEST_F(SceneScreenshotTest, APlainScreenPanelDrawnThroughTheTextAtlasKeepsItsExactColour) {
    SceneObject::Create("camera").AddComponent<Camera>().SetBackgroundColor({0, 0, 0});
    RenderService& r = RenderService::Instance();
    r.DrawScreenQuad({0, 0, 100, 100}, {0.2f, 0.6f, 0.4f, 1});
    r.DrawScreenText("A", {10, 10}, 20, {1, 1, 1, 1});
    // The label comes between the two panels, so a single batch is possible only if panels and
    // text use one texture. This panel spans 50 to 150 and the first 0 to 100: (40, 80) lies in
    // the first, (80, 80) in both, (120, 120) in the second.
    r.DrawScreenQuad({50, 50, 100, 100}, {1, 0.5f, 0, 0.5f});  // half clear, over the first panel
    PixelImage img = RenderFrame();
    auto near = [](Rgba a, Rgba b) {
        return std::abs(a.r - b.r) < 0.01f && std::abs(a.g - b.g) < 0.01f && std::abs(a.b - b.b) < 0.01f;
    };
    EXPECT_TRUE(near(img.At(40, 80), {0.2f, 0.6f, 0.4f, 1}));
    // Half of each colour: red 0.5 + 0.1 = 0.6, green 0.25 + 0.3 = 0.55, blue 0 + 0.2 = 0.2.
    EXPECT_TRUE(near(img.At(80, 80), {0.6f, 0.55f, 0.2f, 1})) << "blended half and half over the first panel";
    EXPECT_TRUE(near(img.At(120, 120), {0.5f, 0.25f, 0.f, 1})) << "half over the black sky";
    EXPECT_EQ(r.Stats().DrawCalls, 1) << "panels and the label: one batch";
}

}  // namespace
