// Pointer notices: the topmost target gets pointer-down, clicks need release on the same button,
// interactable flags and canvas groups gate buttons, and the pressed tint shows while held.
#include "platform/loop/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Testing::MakeCanvas;
using Testing::MakeImage;

std::vector<std::string> g_downs;

// Records the pointer-downs it receives.
class DownRecorder : public Component, public IPointerDownHandler {
public:
    void OnPointerDown(const PointerEventData& d) override { g_downs.push_back(Name() + "<-" + d.Hit->Name()); }
};

class EventSystemTest : public Testing::EngineTest {
protected:
    EventSystemTest() {
        g_downs.clear();
        Time::SetFixedDeltaTime(1000.f);
    }
    Canvas& canvas = MakeCanvas();
    // Screen 540 x 960, canvas scale 0.5: a 200-unit image spans 100 pixels.
    Vec2 Centre{270, 480};

    Button& MakeButton(const std::string& name, Vec2 position, int* clicks) {
        Image& img = MakeImage(canvas, name, position, {200, 200});
        Button& b = img.GetObject().AddComponent<Button>();
        b.OnClick.Subscribe([clicks] { ++*clicks; });
        return b;
    }
    void Tap(Vec2 p) {
        PointerDown(p);
        StepFrames(1);
        PointerUp(p);
        StepFrames(1);
    }
};

TEST_F(EventSystemTest, TopmostTargetGetsPointerDownAndTheHandlerAboveItIsFound) {
    Image& back = MakeImage(canvas, "back", {0, 0}, {400, 400});
    back.GetObject().AddComponent<DownRecorder>();
    Image& panel = MakeImage(canvas, "panel", {0, 0}, {200, 200});
    panel.GetObject().AddComponent<DownRecorder>();
    // A label on the panel without a handler of its own: the panel receives the notice.
    MakeImage(*panel.Rect(), "label", {0, 0}, {50, 50});
    PointerDown(Centre);
    StepFrames(1);
    EXPECT_THAT(g_downs, ::testing::ElementsAre("panel<-label"));
    PointerUp(Centre);
    PointerDown({270 + 80, 480});
    StepFrames(1);
    EXPECT_THAT(g_downs, ::testing::ElementsAre("panel<-label", "back<-back"));
    EXPECT_EQ(EventSystem::Instance().LastDownHit(), &back.GetObject());
}

TEST_F(EventSystemTest, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    int a = 0, b = 0;
    Button& left = MakeButton("left", {-300, 0}, &a);
    MakeButton("right", {300, 0}, &b);
    const Vec2 leftPx{270 - 150, 480}, rightPx{270 + 150, 480};
    Tap(leftPx);
    EXPECT_EQ(a, 1);
    // Pressed on one, released on the other: no click anywhere.
    PointerDown(leftPx);
    StepFrames(1);
    PointerMove(rightPx);
    PointerUp(rightPx);
    StepFrames(1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Down and up queued for the same frame still make a click.
    PointerDown(rightPx);
    PointerUp(rightPx);
    StepFrames(1);
    EXPECT_EQ(b, 1);
    left.SetInteractable(false);
    Tap(leftPx);
    EXPECT_EQ(a, 1);
    left.SetInteractable(true);
    left.GetObject().AddComponent<CanvasGroup>().SetInteractable(false);
    EXPECT_FALSE(left.IsInteractable());
    Tap(leftPx);
    EXPECT_EQ(a, 1);
}

TEST_F(EventSystemTest, PressedTintShowsWhileHeldAndDisabledTintOnlyForTheButtonsOwnFlag) {
    int clicks = 0;
    Button& button = MakeButton("b", {0, 0}, &clicks);
    Graphic& g = *button.TargetGraphic();
    PointerDown(Centre);
    StepFrames(1);
    EXPECT_TRUE(button.IsPressed());
    EXPECT_EQ(g.Tint(), button.PressedColor());
    StepFrames(3);
    EXPECT_EQ(g.Tint(), button.PressedColor());
    PointerUp(Centre);
    StepFrames(1);
    EXPECT_FALSE(button.IsPressed());
    EXPECT_EQ(g.Tint(), Rgba::White());
    // A group holding taps (a popup in motion) stops clicks but keeps the button's own look.
    CanvasGroup& group = button.GetObject().AddComponent<CanvasGroup>();
    group.SetInteractable(false);
    StepFrames(1);
    EXPECT_EQ(g.Tint(), Rgba::White());
    const int before = clicks;
    Tap(Centre);
    EXPECT_EQ(clicks, before);
    button.SetInteractable(false);
    EXPECT_EQ(g.Tint(), button.DisabledColor());
    group.SetInteractable(true);
    StepFrames(1);
    EXPECT_EQ(g.Tint(), button.DisabledColor());
}

TEST_F(EventSystemTest, AThrowingHandlerIsLoggedAndTheOthersStillRun) {
    struct Thrower : Component, IPointerDownHandler {
        void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("handler failed"); }
    };
    Image& img = MakeImage(canvas, "img", {0, 0}, {200, 200});
    img.GetObject().AddComponent<Thrower>();
    img.GetObject().AddComponent<DownRecorder>();
    PointerDown(Centre);
    StepFrames(1);
    EXPECT_TRUE(Log.Contains("handler failed"));
    EXPECT_EQ(g_downs.size(), 1u);
}

}  // namespace
