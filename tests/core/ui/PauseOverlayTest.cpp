// The pause notice: shown exactly while the pause service holds time, whichever way it paused; a
// tap on it ends the player's own pause but not one for the window being away.
#include "core/runtime/pause/GamePause.h"
#include "core/ui/PauseOverlay.h"
#include "tests/core/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

// The overlay component sits on the root and the panel is a child that starts hidden, so switching
// the panel off does not switch off the component that must show it again. The pause service is
// added in the member initialiser, before the overlay is built.
class PauseOverlayTest : public Testing::UiTest {
protected:
    PauseOverlayTest() : Pause(Engine().AddService<Core::GamePause>()) {
        Platform::SceneObject& root = Platform::SceneObject::Create("PauseOverlay", &Main->GetTransform());
        root.AddComponent<Platform::UiRect>().SetAnchors({0, 0}, {1, 1});
        Panel = &Platform::SceneObject::Create("Panel", &root.GetTransform());
        auto& rect = Panel->AddComponent<Platform::UiRect>();
        rect.SetAnchors({0, 0}, {1, 1});
        rect.SetSizeDelta({0, 0});
        Panel->AddComponent<Platform::Image>();
        auto& button = Panel->AddComponent<Platform::Button>();
        Panel->SetActive(false);
        root.AddComponent<Core::UI::PauseOverlay>().EditorSetup(Panel, &button);
    }
    void Tap() {
        // The point just has to lie on the panel, which its anchors stretch over the whole canvas.
        PointerDown({270, 480});
        StepFrames(1);
        PointerUp({270, 480});
        StepFrames(1);
    }

    Core::GamePause& Pause;
    Platform::SceneObject* Panel = nullptr;
};

TEST_F(PauseOverlayTest, ShownWhilePausedAndATapEndsThePlayersPause) {
    StepFrames(2);
    EXPECT_FALSE(Panel->ActiveSelf());
    Engine().Input().QueueKeyDown("P");
    StepFrames(1);
    EXPECT_TRUE(Pause.IsPaused());
    EXPECT_TRUE(Panel->ActiveSelf()) << "drawn in the frame that pauses";
    // Input still has to be handled while time is held, or the player could not end the pause.
    Tap();
    EXPECT_FALSE(Pause.IsPaused());
    EXPECT_FALSE(Panel->ActiveSelf());
}

TEST_F(PauseOverlayTest, AWindowAwayKeepsItShownUntilTheWindowIsBack) {
    StepFrames(2);
    Engine().Input().QueueFocus(false);
    StepFrames(1);
    EXPECT_TRUE(Panel->ActiveSelf());
    // The click is raised directly, so the check does not depend on pointer input reaching a
    // window without focus.
    Panel->GetComponent<Platform::Button>()->OnClick.Raise();
    StepFrames(1);
    EXPECT_TRUE(Pause.IsPaused()) << "a tap cannot end a pause for the window being away";
    EXPECT_TRUE(Panel->ActiveSelf());
    Engine().Input().QueueFocus(true);
    StepFrames(1);
    EXPECT_FALSE(Panel->ActiveSelf());
}

}  // namespace
