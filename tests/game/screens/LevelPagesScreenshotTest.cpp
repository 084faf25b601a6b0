// The end of level 1 drawn offscreen at 540 x 960 on the real content: the unlock notice with its
// gold padlock, the open map house, its question with the OK and No buttons, the black screen
// halfway through its fade, and the win and lose pages. Pixel checks at the named elements show
// each is drawn, and the unlock and cargo-full notices shown together both stay visible; the frames
// go to $CRUSHLINE_SCREENSHOT_DIR when it is set.
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/UiManager.h"
#include "game/loot/MapHouse.h"
#include "game/loot/StartPlatform.h"
#include "game/screens/FillIndicator.h"
#include "game/screens/FullPopup.h"
#include "game/screens/GameplayPage.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"

#include "platform/content/SceneLoader.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "tests/game/GameScreenshotFixture.h"
#include "tests/support/FrameworkStatics.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using namespace Crushline;
using Core::PageName;

class LevelPagesScreenshotTest : public Testing::GameScreenshotFixture {
protected:
    static Platform::UiBox BoxOf(const Core::UI::Page& page, const std::string& name) {
        for (Platform::UiRect* r : page.GetObject().GetComponentsInChildren<Platform::UiRect>(true))
            if (r->GetObject().Name() == name) return r->ScreenBox();
        throw std::runtime_error("no " + name + " on " + page.GetObject().Path());
    }
    // Pixels of the box (inset by 2) within 0.1 of the colour, summed over r, g and b.
    static int Near(const Platform::PixelImage& image, const Platform::UiBox& box, Platform::Rgba colour) {
        int n = 0;
        for (int y = int(box.Min.y) + 2; y < int(box.Max.y) - 2; ++y)
            for (int x = int(box.Min.x) + 2; x < int(box.Max.x) - 2; ++x) {
                const Platform::Rgba c = image.At(x, y);
                n += std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 0.1f;
            }
        return n;
    }
    static float Brightness(const Platform::PixelImage& image, int x, int y) {
        const Platform::Rgba c = image.At(x, y);
        return (c.r + c.g + c.b) / 3;
    }
};

TEST_F(LevelPagesScreenshotTest, UnlockNoticeQuestionBlackScreenAndResultPagesAreDrawn) {
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil(
        [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(5);
    Core::UI::UiManager& ui = *Core::UI::UiManager::Instance();
    WorldManager& world = *WorldManager::Instance();
    MapHouse& map = world.StartPlatform()->GetHouse<MapHouse>();
    const Platform::Rgba white{1, 1, 1, 1};

    // The open-next-level star's claim: the notice while its shackle has swung open.
    world.LevelProgression()->SetOpenedNextLevel(true);
    Core::UI::Page& notice = ui.GetPage(PageName::NextLevelUnlockedPopup);
    notice.Show(false);
    StepFrames(10, 0.1f);  // long frames: each drawn frame costs, the waits need only game time
    const Platform::PixelImage unlocked = RenderFrame();
    Keep(unlocked, "unlock-notice.png");
    EXPECT_GT(Near(unlocked, BoxOf(notice, "Body"), {0xFF / 255.f, 0xC9 / 255.f, 0x3C / 255.f, 1}), 2000)
        << "the padlock's gold body";
    EXPECT_GT(Near(unlocked, BoxOf(notice, "Caption"), white), 200) << "the caption";
    // The notice comes up during play, so it must leave the vehicle and its roller in sight.
    const Platform::Transform& car = world.Player()->GetTransform();
    const Platform::UiBox panel = BoxOf(notice, "Panel");
    for (const float ahead : {0.f, 1.f, 2.f}) {
        const Platform::Vec3 p = Platform::Camera::Main()->WorldToScreenPoint(car.Position() + car.Forward() * ahead +
                                                                              Platform::Vec3{0, 0.8f, 0});
        EXPECT_FALSE(panel.Contains({p.x, p.y}))
            << "the notice covers the vehicle " << ahead << " m ahead of its centre";
    }

    // In the house: the question slides in.
    StepFrames(6, 0.1f);
    map.StartInteract();
    StepFrames(5, 0.1f);
    const Platform::PixelImage question = RenderFrame();
    Keep(question, "map-house-question.png");
    Core::UI::Page& popup = ui.GetPage(PageName::NextLevelConfirmPopup);
    EXPECT_GT(Near(question, BoxOf(popup, "OkButton"), {0x5B / 255.f, 0x8C / 255.f, 0x3A / 255.f, 1}), 5000);
    EXPECT_GT(Near(question, BoxOf(popup, "NoButton"), {0xC0 / 255.f, 0x50 / 255.f, 0x4D / 255.f, 1}), 5000);
    EXPECT_GT(Near(question, BoxOf(popup, "OkButton"), white), 50) << "OK's label";

    // OK: halfway through the 0.3 s fade the screen is darker than before but not yet black.
    map.StopInteract();
    StepFrames(5, 0.1f);
    const Platform::PixelImage before = RenderFrame();
    world.NextLevel();
    StepFrames(3, 0.05f);
    const Platform::PixelImage fading = RenderFrame();
    Keep(fading, "black-screen-mid-fade.png");
    const int x = 270, y = 480;
    EXPECT_LT(Brightness(fading, x, y), 0.8f * Brightness(before, x, y));
    EXPECT_GT(Brightness(fading, x, y), 0.05f);

    ASSERT_TRUE(StepUntil([&] { return !ui.GetPage(PageName::BlackScreen).GetObject().ActiveSelf(); }, 40, 0.1f));
    Core::UI::Page& win = ui.GetPage(PageName::WinPage);
    win.Show(true);
    const Platform::PixelImage winShot = RenderFrame();
    Keep(winShot, "win-page.png");
    EXPECT_GT(Near(winShot, BoxOf(win, "LevelText"), {0xFF / 255.f, 0xD2 / 255.f, 0x3F / 255.f, 1}), 500)
        << "the gold caption";

    win.Hide(true);
    Core::UI::Page& lose = ui.GetPage(PageName::LosePage);
    lose.Show(true);
    const Platform::PixelImage loseShot = RenderFrame();
    Keep(loseShot, "lose-page.png");
    EXPECT_GT(Near(loseShot, BoxOf(lose, "LevelText"), {0xFF / 255.f, 0xD2 / 255.f, 0x3F / 255.f, 1}), 500)
        << "the gold caption";
    EXPECT_GT(Near(loseShot, BoxOf(lose, "RestartButton"), {0xC0 / 255.f, 0x50 / 255.f, 0x4D / 255.f, 1}), 5000)
        << "the red restart button";
}

TEST_F(LevelPagesScreenshotTest, TheUnlockNoticeAndTheCargoFullNoticeShowTogetherWithoutCoveringEachOther) {
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil(
        [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(5);
    Core::UI::UiManager& ui = *Core::UI::UiManager::Instance();
    GameplayPage& gameplay = *ui.GetPage<GameplayPage>(PageName::GameplayPage);
    gameplay.Show(true);
    FullPopup& full = *gameplay.FillIndicator()->FullPopup();
    Core::UI::Page& notice = ui.GetPage(PageName::NextLevelUnlockedPopup);

    // The twelfth kill fills the cargo and opens the next level in the same moment.
    notice.Show(false);
    full.Show(false);
    StepFrames(20);  // the cargo notice has swollen to full size; the unlock notice is still up
    const Platform::PixelImage both = RenderFrame();
    Keep(both, "notices-together.png");
    const Platform::UiBox cargo = BoxOf(full, "Body"), unlock = BoxOf(notice, "Panel");
    EXPECT_TRUE(cargo.Max.y < unlock.Min.y || unlock.Max.y < cargo.Min.y)
        << "cargo notice y " << cargo.Min.y << ".." << cargo.Max.y << ", unlock notice y " << unlock.Min.y << ".."
        << unlock.Max.y;
    EXPECT_GT(Near(both, cargo, {0xC0 / 255.f, 0x39 / 255.f, 0x2B / 255.f, 1}), 3000) << "the cargo notice's red";
    EXPECT_GT(Near(both, BoxOf(notice, "Body"), {0xFF / 255.f, 0xC9 / 255.f, 0x3C / 255.f, 1}), 1000)
        << "the padlock's gold body";
}

}  // namespace
