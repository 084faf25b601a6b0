// Boosters drawn offscreen at 540 x 960 on the real content, level 1: the popup offering a magnet
// (its icon's blue badge, its title, the green take button), the timer elements of a magnet half
// run and of a fresh unlimited cargo (the rings' yellow shows what is left), and a TNT blast.
// The frames go to $CRUSHLINE_SCREENSHOT_DIR when it is set.
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/UiManager.h"
#include "game/boosters/MagnetBooster.h"
#include "game/boosters/PickupedBoostersManager.h"
#include "game/boosters/TntBooster.h"
#include "game/boosters/UnlimCapacityBooster.h"
#include "game/screens/BoosterPopup.h"
#include "game/screens/GameplayPage.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"

#include "platform/content/SceneLoader.h"
#include "platform/content/TemplateStore.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "tests/game/GameScreenshotFixture.h"
#include "tests/support/FrameworkStatics.h"

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace Crushline;
using Platform::Rgba;
using Platform::Vec3;

Rgba Hex(int rgb) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f, 1};
}

class BoostersScreenshotTest : public Testing::GameScreenshotFixture {
protected:
    static Platform::UiBox BoxOf(const Platform::SceneObject& root, const std::string& name) {
        for (Platform::UiRect* r : root.GetComponentsInChildren<Platform::UiRect>(true))
            if (r->GetObject().Name() == name) return r->ScreenBox();
        throw std::runtime_error("no " + name + " under " + root.Path());
    }
    // Pixels of the box that pass the test.
    static int Count(const Platform::PixelImage& image, const Platform::UiBox& box,
                     const std::function<bool(Rgba)>& is) {
        int n = 0;
        for (int y = std::max(0, int(box.Min.y)); y < std::min(image.Height, int(box.Max.y)); ++y)
            for (int x = std::max(0, int(box.Min.x)); x < std::min(image.Width, int(box.Max.x)); ++x)
                n += is(image.At(x, y));
        return n;
    }
    // Within 0.1 of the colour, summed over r, g and b.
    static std::function<bool(Rgba)> Near(Rgba colour) {
        return [colour](Rgba c) {
            return std::abs(c.r - colour.r) + std::abs(c.g - colour.g) + std::abs(c.b - colour.b) < 0.1f;
        };
    }
    template <class T>
    static T& Place(const std::string& name, Vec3 at) {
        Platform::SceneObject& o =
            Platform::Clone(Platform::TemplateStore::Instance().Load("templates/Boosters/" + name + ".json"));
        o.GetTransform().SetPosition(at);
        return *o.GetComponent<T>();
    }
};

TEST_F(BoostersScreenshotTest, PopupTimerRingsAndBlastAreDrawn) {
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    ASSERT_TRUE(StepUntil(
        [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 240));
    StepFrames(5);
    Core::UI::UiManager& ui = *Core::UI::UiManager::Instance();
    ui.GetPage(Core::PageName::GameplayPage).Show(true);
    auto& popup = *ui.GetPage<BoosterPopup>(Core::PageName::BoosterPopup);
    PickupedBoostersManager& manager = *WorldManager::Instance()->Player()->PickupedBoostersManager();

    // The offer of a magnet, once the popup has slid in.
    auto& magnet = Place<MagnetBooster>("MagnetBooster", {0, 0, 4});
    auto& unlim = Place<UnlimCapacityBooster>("UnlimCapacityBooster", {-4, 0, 6});
    magnet.StartInteract();
    StepFrames(6, 0.1f);  // long frames: each drawn frame costs, the waits need only game time
    const Platform::PixelImage offer = RenderFrame();
    Keep(offer, "booster-popup.png");
    const Platform::SceneObject& popupObject = popup.GetObject();
    EXPECT_GT(Count(offer, BoxOf(popupObject, "PickUpButton"), Near(Hex(0x5B8C3A))), 8000) << "the green take button";
    EXPECT_GT(Count(offer, BoxOf(popupObject, "Icon"), Near(Hex(0x4FA3FF))), 3000) << "the magnet icon's blue badge";
    EXPECT_GT(Count(offer, BoxOf(popupObject, "Icon"), Near(Hex(0xD1302A))), 500) << "the magnet icon's red arch";
    EXPECT_GT(Count(offer, BoxOf(popupObject, "Title"), [](Rgba c) { return c.r + c.g + c.b < 0.9f; }), 200)
        << "the dark title";

    // The magnet taken and run for 5 of its 10 s, then the unlimited cargo taken.
    popup.PickUpButton()->OnClick.Raise();
    StepFrames(20, 0.25f);
    unlim.StartInteract();
    popup.PickUpButton()->OnClick.Raise();
    StepFrames(6, 0.1f);
    const Platform::PixelImage timers = RenderFrame();
    Keep(timers, "booster-timers.png");
    Platform::UiRect& area = *ui.GetPage<GameplayPage>(Core::PageName::GameplayPage)->BoostersParent();
    std::vector<Platform::UiBox> elements;
    for (Platform::Transform* child : area.GetTransform().Children())
        if (child->GetObject().ActiveSelf())
            elements.push_back(child->GetObject().GetComponent<Platform::UiRect>()->ScreenBox());
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_TRUE(elements[0].Min.y >= elements[1].Max.y - 1.f || elements[1].Min.y >= elements[0].Max.y - 1.f)
        << "the layout stacks the elements without overlap";
    const int magnetLeft = Count(timers, elements[0], Near(Hex(0xFFD23F)));
    const int unlimLeft = Count(timers, elements[1], Near(Hex(0xFFD23F)));
    ASSERT_GT(unlimLeft, 1000) << "the fresh ring is drawn";
    // 4.4 of 10 s left against 11.4 of 12: the magnet's ring shows about half as much yellow.
    const float share = float(magnetLeft) / float(unlimLeft);
    EXPECT_GT(share, 0.3f);
    EXPECT_LT(share, 0.65f);
    // While the cargo has no limit its counter ends in the sign for it.
    const Platform::SceneObject& fill = ui.GetPage(Core::PageName::GameplayPage).GetObject();
    EXPECT_GT(Count(timers, BoxOf(fill, "Infinity"), Near(Hex(0x7FE0FF))), 60) << "the cargo counter's infinity sign";

    // The blast a few frames after the TNT is used: the frame changes round the blast's point.
    auto& tnt = Place<TntBooster>("TntBooster", {4, 0, 9});
    StepFrames(1);
    const Platform::PixelImage before = RenderFrame();
    manager.PickUp(&tnt);
    StepFrames(8, 1.f / 60.f);
    const Platform::PixelImage blast = RenderFrame();
    Keep(blast, "tnt-blast.png");
    // Round the blast's point the frame changes far more than in a box as large across the car
    // (the blast also shakes the camera a little).
    const Vec3 centre = Platform::Camera::Main()->WorldToScreenPoint(Vec3{4, 0.5f, 9});
    const Vec3 across = Platform::Camera::Main()->WorldToScreenPoint(Vec3{-4, 0.5f, 9});
    auto changedAround = [&](Vec3 at) {
        int n = 0;
        for (int y = int(at.y) - 70; y < int(at.y) + 70; ++y)
            for (int x = int(at.x) - 70; x < int(at.x) + 70; ++x) {
                if (x < 0 || y < 0 || x >= blast.Width || y >= blast.Height) continue;
                const Rgba a = before.At(x, y), b = blast.At(x, y);
                n += std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 0.3f;
            }
        return n;
    };
    const int atBlast = changedAround(centre), elsewhere = changedAround(across);
    EXPECT_GT(atBlast, 6000) << "fire and smoke over the blast";
    EXPECT_GT(atBlast, 3 * elsewhere);
}

}  // namespace
