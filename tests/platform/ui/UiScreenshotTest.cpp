// The UI drawn by the renderer's screen pass over the 3D scene, read back from an offscreen frame.
#include "platform/render/Camera.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "tests/platform/render/OffscreenFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using Testing::MakeCanvas;
using Testing::MakeImage;

class UiScreenshotTest : public Testing::OffscreenFixture {};

TEST_F(UiScreenshotTest, ImagesFillsGroupsAndTextAppearOverTheScene) {
    Camera& camera = SceneObject::Create("cam").AddComponent<Camera>();
    camera.SetBackgroundColor({0, 0, 1, 1});
    Canvas& canvas = MakeCanvas();
    const Vec2 screen = Engine().Input().ScreenSize();
    // A red panel over the middle, a half-filled green bar at the bottom, a faded one at the top.
    Image& panel = MakeImage(canvas, "panel", {0, 0}, {400, 400});
    panel.SetColor({1, 0, 0, 1});
    Image& bar = MakeImage(canvas, "bar", {0, -700}, {800, 100});
    bar.SetColor({0, 1, 0, 1});
    bar.SetType(ImageType::Filled);
    bar.SetFillAmount(0.5f);
    Image& faded = MakeImage(canvas, "faded", {0, 700}, {800, 100});
    faded.SetColor({1, 1, 1, 1});
    faded.GetObject().AddComponent<CanvasGroup>().SetAlpha(0.f);
    auto& labelRect = Testing::MakeRect(canvas, "label", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 400}, {800, 200});
    Text& label = labelRect.GetObject().AddComponent<Text>();
    label.SetText("HHHH");
    label.SetFontSize(150);
    label.SetAlignment(TextAlignment::MiddleCenter);

    PixelImage img = RenderFrame();
    ASSERT_GT(img.Width, 0);
    const Vec2 c = screen * 0.5f;
    EXPECT_GT(img.At(int(c.x), int(c.y)).r, 0.9f);
    EXPECT_LT(img.At(int(c.x), int(c.y)).b, 0.1f);
    const UiBox barBox = bar.Rect()->ScreenBox();
    const int barY = int(barBox.Center().y);
    EXPECT_GT(img.At(int(barBox.Min.x + barBox.Size().x * 0.25f), barY).g, 0.9f);  // filled half
    EXPECT_GT(img.At(int(barBox.Min.x + barBox.Size().x * 0.75f), barY).b, 0.9f);  // sky shows through
    const UiBox fadedBox = faded.Rect()->ScreenBox();
    EXPECT_GT(img.At(int(fadedBox.Center().x), int(fadedBox.Center().y)).b, 0.9f);
    // Some pixel of the label's glyphs is white.
    const UiBox textBox = labelRect.ScreenBox();
    int bright = 0;
    for (int x = int(textBox.Min.x); x < int(textBox.Max.x); x += 2)
        if (img.At(x, int(textBox.Center().y)).g > 0.8f) ++bright;
    EXPECT_GT(bright, 5);
}

// Turns the image green in its after-frame hook; made after the canvas, so it runs after the canvas's hooks.
class LateRecolour : public Component {
public:
    static void Reflect(TypeBuilder& b) { Component::Reflect(b); }
    Image* Target = nullptr;
    void OnAfterFrame() override { Target->SetColor({0, 1, 0, 1}); }
};

TEST_F(UiScreenshotTest, ChangeMadeInALateAfterFrameHookShowsInTheSameFrame) {
    SceneObject::Create("cam").AddComponent<Camera>().SetBackgroundColor({0, 0, 1, 1});
    Canvas& canvas = MakeCanvas();
    Image& panel = MakeImage(canvas, "panel", {0, 0}, {400, 400});
    panel.SetColor({1, 0, 0, 1});
    SceneObject::Create("hud").AddComponent<LateRecolour>().Target = &panel;
    PixelImage img = RenderFrame();
    const Vec2 c = Engine().Input().ScreenSize() * 0.5f;
    EXPECT_GT(img.At(int(c.x), int(c.y)).g, 0.9f);
    EXPECT_LT(img.At(int(c.x), int(c.y)).r, 0.1f);
}

}  // namespace

PLATFORM_REGISTER_TYPE(LateRecolour);
