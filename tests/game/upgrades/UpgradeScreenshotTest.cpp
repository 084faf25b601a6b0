// The real game drawn offscreen at 540 x 960 at the upgrade house: the upgrade screen with a maxed,
// an affordable and an unaffordable row (their buy buttons gold, green and greyed), and the vehicle
// in the upgrade view above the popup before and after spike purchases (more spike pixels on the
// roller). The frames go to $CRUSHLINE_SCREENSHOT_DIR when it is set.
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/UiManager.h"
#include "game/loot/MoneyManager.h"
#include "game/loot/StartPlatform.h"
#include "game/upgrades/UpgradeHouse.h"
#include "game/upgrades/UpgradePopup.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/world/WorldManager.h"

#include "platform/content/SceneLoader.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "tests/game/GameScreenshotFixture.h"
#include "tests/support/FrameworkStatics.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

using namespace Crushline;

class UpgradeScreenshotTest : public Testing::GameScreenshotFixture {
protected:
    static float Distance(Platform::Rgba a, Platform::Rgba b) {
        return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
    }
    // The colour of a buy button's face: a point near its right edge, clear of the coin and price.
    static Platform::Rgba ButtonFace(const Platform::PixelImage& image, UpgradeUiElement& row) {
        const Platform::UiBox box = row.PurchaseButton()->GetComponent<Platform::UiRect>()->ScreenBox();
        return image.At(int(box.Max.x) - 6, int((box.Min.y + box.Max.y) / 2));
    }
    // Light grey, unsaturated pixels (the spikes' colour) in a square about a screen point.
    static int SpikePixels(const Platform::PixelImage& image, Platform::Vec3 centre, int half) {
        int count = 0;
        for (int y = std::max(0, int(centre.y) - half); y < std::min(image.Height, int(centre.y) + half); ++y)
            for (int x = std::max(0, int(centre.x) - half); x < std::min(image.Width, int(centre.x) + half); ++x) {
                const Platform::Rgba c = image.At(x, y);
                const float lo = std::min({c.r, c.g, c.b}), hi = std::max({c.r, c.g, c.b});
                count += lo > 0.6f && hi - lo < 0.08f;
            }
        return count;
    }
};

TEST_F(UpgradeScreenshotTest, RowsShowTheirThreeStatesAndPurchasesShowOnTheVehicleAboveThePopup) {
    // The rings are at their maximum; 45 money covers more spikes (40) but not longer spikes (50).
    Platform::Prefs::SetInt("Upgrade.SpikeRings", 3);
    Platform::Prefs::SetInt("Money", 45);
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil(
        [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(30);
    PointerDown({270, 300});
    StepFrames(1);
    PointerUp({270, 300});
    StepFrames(5);

    // The vehicle drives into the house: its trigger reports the entry.
    WorldManager& world = *WorldManager::Instance();
    auto& house = world.StartPlatform()->GetHouse<UpgradeHouse>();
    house.StartInteract();
    StepFrames(110);  // parked, the camera turned, the popup in
    auto* popup = Core::UI::UiManager::Instance()->GetPage<UpgradePopup>(Core::PageName::UpgradePopup);
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->GetObject().ActiveSelf());
    const auto row = [&](UpgradeKey key) -> UpgradeUiElement& {
        for (UpgradeUiElement* r : popup->Rows())
            if (r->Data()->UpgradeKey == key) return *r;
        throw std::runtime_error("no row " + NameOf(key));
    };
    const Platform::PixelImage rows = RenderFrame();
    Keep(rows, "upgrade-rows.png");
    const Platform::Rgba gold{0xC9 / 255.f, 0x8A / 255.f, 0x12 / 255.f, 1};
    const Platform::Rgba green{0x3F / 255.f, 0xA3 / 255.f, 0x4D / 255.f, 1};
    const Platform::Rgba greyed{green.r * 0.42f, green.g * 0.42f, green.b * 0.42f, 1};
    EXPECT_LT(Distance(ButtonFace(rows, row(UpgradeKey::SpikeRings)), gold), 0.1f) << "maxed";
    EXPECT_LT(Distance(ButtonFace(rows, row(UpgradeKey::NumberOfSpikes)), green), 0.1f) << "affordable";
    EXPECT_LT(Distance(ButtonFace(rows, row(UpgradeKey::SpikeSize)), greyed), 0.1f) << "unaffordable";

    // The roller stands above the popup; two levels of spikes and of spike size add to it.
    const Platform::Camera& camera = *world.CameraController()->Camera();
    const PlayerWeapon& roller = *world.Player()->GetObject().GetComponentInChildren<PlayerWeapon>();
    const Platform::Vec3 onScreen = camera.WorldToScreenPoint(roller.GetTransform().Position());
    const float popupTop =
        popup->GetObject().GetTransform().Find("Menu")->GetObject().GetComponent<Platform::UiRect>()->ScreenBox().Max.y;
    EXPECT_GT(onScreen.y - 40, popupTop) << "the roller is hidden by the popup";
    const int before = SpikePixels(rows, onScreen, 90);
    Keep(rows, "upgrade-vehicle-before.png");
    MoneyManager::Instance()->AddMoney(1000);
    for (UpgradeKey key :
         {UpgradeKey::NumberOfSpikes, UpgradeKey::NumberOfSpikes, UpgradeKey::SpikeSize, UpgradeKey::SpikeSize})
        row(key).PurchaseButton()->OnPointerClick({});
    StepFrames(60);  // the pulse is over
    const Platform::PixelImage after = RenderFrame();
    Keep(after, "upgrade-vehicle-after.png");
    EXPECT_GT(SpikePixels(after, onScreen, 90), before + 100) << "the new spikes do not show";
}

}  // namespace
