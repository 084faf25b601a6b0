// The cheat menu and the UI scene drawn offscreen: the open menu covers the game's UI (labels of
// the page below do not show through its panels), its labels draw over their buttons, and a
// popup caught mid-slide sits between its hidden and shown places. The frames are written to
// $CRUSHLINE_SCREENSHOT_DIR when it is set, for a person to look at.
#include "core/cheat/CheatManager.h"
#include "core/ui/Popup.h"
#include "core/ui/UiManager.h"
#include "platform/content/TemplateStore.h"
#include "platform/object/SceneObject.h"
#include "tests/platform/render/OffscreenFixture.h"

#include <cstdlib>
#include <string>

namespace {

using namespace Core;

class CheatMenuScreenshotTest : public Testing::OffscreenFixture {
protected:
    void LoadUiScene() {
        Platform::SceneBuilder builder(Engine().ActiveScene(), Platform::ContentDocument::Read("scenes/UI.json"));
        builder.Finish();
        StepFrames(1);
    }
    static void Keep(const Platform::PixelImage& image, const std::string& name) {
        if (const char* dir = std::getenv("CRUSHLINE_SCREENSHOT_DIR"))
            (void)image.SavePng(std::string(dir) + "/" + name);
    }
    // The pixel at a point of a rectangle's screen box (fractions of its size).
    static Platform::Rgba AtBox(const Platform::PixelImage& image, const Platform::UiBox& box, float fx, float fy) {
        Platform::Vec2 p = box.Min + (box.Max - box.Min) * Platform::Vec2{fx, fy};
        return image.At(int(p.x), int(p.y));
    }
};

TEST_F(CheatMenuScreenshotTest, OpenMenuCoversTheGameUiAndLabelsDrawOverTheirButtons) {
    LoadUiScene();
    Platform::SceneObject& t = Platform::TemplateStore::Instance().Load("templates/CheatManager.json");
    CheatManager& m = *Platform::Clone(t).GetComponent<CheatManager>();
    int money = 0;
    CheatManager::AddButton(
        CheatManager::RootWindowName, "", "Add 1000 money", [&] { money += 1000; }, "M");
    CheatManager::AddButton(CheatManager::RootWindowName, "", "Drop 5 resources", [] {});
    CheatManager::AddButton("Progression", "", "Set 50% progress", [] {});
    CheatManager::AddParamRef([&] { return std::to_string(money); }, "Progression", "Params", "_enemiesKilled");
    CheatManager::AddTitle("Progression", "Params/Deep", "Nested");
    CheatManager::BuildCanvas();
    StepFrames(1);
    m.Enable();
    Platform::PixelImage image = RenderFrame();
    Keep(image, "cheat-menu-open.png");

    // The start page's label lies under the window panel: dark panel there, no white glyphs.
    auto* label = UI::UiManager::Instance()
                      ->GetPage(PageName::TapToStart)
                      .GetObject()
                      .GetTransform()
                      .Child(0)
                      .GetObject()
                      .GetComponent<Platform::UiRect>();
    Platform::UiBox labelBox = label->ScreenBox();
    int bright = 0;
    for (float fx = 0.3f; fx <= 0.7f; fx += 0.01f)
        if (AtBox(image, labelBox, fx, 0.5f).r > 0.6f) ++bright;
    EXPECT_EQ(bright, 0) << "text of the page below shows through the menu";

    // The first button's label: some white glyph pixels over the blue button.
    Cheat::Window& root = *m.FindWindow(CheatManager::RootWindowName);
    auto* button = root.Body().Child(0).GetObject().GetComponent<Platform::UiRect>();
    Platform::UiBox box = button->ScreenBox();
    int white = 0, blue = 0;
    for (float fx = 0.2f; fx <= 0.8f; fx += 0.005f) {
        Platform::Rgba c = AtBox(image, box, fx, 0.5f);
        if (c.r > 0.8f && c.g > 0.8f && c.b > 0.8f) ++white;
        if (c.b > c.r + 0.1f) ++blue;
    }
    EXPECT_GT(white, 5) << "the label is not drawn over its button";
    EXPECT_GT(blue, 20);
}

TEST_F(CheatMenuScreenshotTest, PopupMidSlideIsBetweenItsHiddenAndShownPlaces) {
    LoadUiScene();
    auto& popup = *UI::UiManager::Instance()->GetPage<UI::Popup>(PageName::NextLevelConfirmPopup);
    popup.Show(false);
    StepFrames(4);  // early in the 0.4 s slide, before its overshoot
    Platform::PixelImage image = RenderFrame();
    Keep(image, "popup-mid-slide.png");
    auto* menu = popup.GetObject().GetTransform().Child(1).GetObject().GetComponent<Platform::UiRect>();
    float y = menu->AnchoredPosition().y;
    EXPECT_LT(y, popup.StartMenuAnchoredPosition().y);
    EXPECT_GT(y, -popup.CanvasSize().y);
    // The cream panel is on screen where the menu is now.
    Platform::Rgba c = AtBox(image, menu->ScreenBox(), 0.1f, 0.5f);
    EXPECT_GT(c.r, 0.8f);
    EXPECT_GT(c.g, 0.75f);
}

}  // namespace
