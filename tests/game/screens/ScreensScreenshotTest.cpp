// The real boot drawn offscreen at 540 x 960: the loading screen, then the start screen over
// level 1, then the gameplay screen after a tap. Pixel checks at the panels show that the captions
// sit on their panels; the frames go to $CRUSHLINE_SCREENSHOT_DIR when it is set.
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/UiManager.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/LoadingScreen.h"

#include "platform/content/SceneLoader.h"
#include "platform/prefs/Prefs.h"
#include "tests/game/GameScreenshotFixture.h"
#include "tests/support/FrameworkStatics.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using namespace Crushline;

class ScreensScreenshotTest : public Testing::GameScreenshotFixture {
protected:
    // Counts pixels of a box's middle row that are of the panel (near its colour, or dark when no
    // colour is given) and those that are bright caption glyphs.
    static std::pair<int, int> PanelAndText(const Platform::PixelImage& image, const Platform::UiBox& box,
                                            std::optional<Platform::Rgba> panel = std::nullopt) {
        int near = 0, bright = 0;
        const int y = int((box.Min.y + box.Max.y) / 2);
        for (int x = int(box.Min.x) + 2; x < int(box.Max.x) - 2; ++x) {
            const Platform::Rgba c = image.At(x, y);
            const bool isPanel =
                panel ? std::abs(c.r - panel->r) + std::abs(c.g - panel->g) + std::abs(c.b - panel->b) < 0.08f
                      : c.r + c.g + c.b < 0.8f;
            near += isPanel;
            bright += std::max({c.r, c.g, c.b}) > 0.85f && c.r + c.g + c.b > 1.8f;
        }
        return {near, bright};
    }
    static Platform::UiBox BoxOf(const Core::UI::Page& page, const std::string& name) {
        for (Platform::UiRect* r : page.GetObject().GetComponentsInChildren<Platform::UiRect>(true))
            if (r->GetObject().Name() == name) return r->ScreenBox();
        throw std::runtime_error("no " + name + " on " + page.GetObject().Path());
    }
};

TEST_F(ScreensScreenshotTest, LoadingThenStartThenGameplayScreensShowTheirCaptionsOnPanels) {
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    StepFrames(1);
    Platform::PixelImage loading = RenderFrame();
    Keep(loading, "loading-screen.png");
    ASSERT_NE(LoadingScreen::Instance(), nullptr);
    // The loading screen covers everything in its dark blue; its caption is white on a darker panel.
    EXPECT_NEAR(loading.At(20, 20).b, 0x4A / 255.f, 0.03f);
    int white = 0;
    for (int x = 150; x < 400; ++x) white += loading.At(x, 960 - 672).r > 0.9f;
    EXPECT_GT(white, 10) << "no caption on the loading panel";

    ASSERT_TRUE(StepUntil(
        [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(30);
    Platform::PixelImage start = RenderFrame();
    Keep(start, "start-screen.png");
    Core::UI::UiManager& ui = *Core::UI::UiManager::Instance();
    const Core::UI::Page& startPage = ui.GetPage(Core::PageName::TapToStart);
    auto [hintPanel, hintText] =
        PanelAndText(start, BoxOf(startPage, "Hint"), Platform::Rgba{0xD9 / 255.f, 0x62 / 255.f, 0x2B / 255.f, 1});
    EXPECT_GT(hintPanel, 100) << "the hint panel is not drawn";
    EXPECT_GT(hintText, 10) << "the hint's caption is not drawn on its panel";
    auto [levelPanel, levelText] = PanelAndText(start, BoxOf(startPage, "LevelPanel"));
    EXPECT_GT(levelPanel, 50) << "the level caption's panel is not dark";
    EXPECT_GT(levelText, 10) << "the level caption is not drawn on its panel";

    PointerDown({270, 300});
    StepFrames(1);
    PointerUp({270, 300});
    StepFrames(5);
    Platform::PixelImage gameplay = RenderFrame();
    Keep(gameplay, "gameplay-screen.png");
    const Core::UI::Page& page = ui.GetPage(Core::PageName::GameplayPage);
    ASSERT_EQ(ui.LastBasePage(), &page);
    auto [moneyPanel, moneyText] = PanelAndText(gameplay, BoxOf(page, "Amount"));
    EXPECT_GT(moneyPanel, 20);
    EXPECT_GT(moneyText, 3) << "the money amount is not drawn on its panel";
    auto [levelPanel2, levelText2] = PanelAndText(gameplay, BoxOf(page, "LevelPanel"));
    EXPECT_GT(levelPanel2, 50);
    EXPECT_GT(levelText2, 10) << "the gameplay screen's level caption is not drawn";
    EXPECT_GT(PanelAndText(gameplay, BoxOf(page, "Back")).first, 150) << "the empty progress bar shows its dark track";
}

}  // namespace
