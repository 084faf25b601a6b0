// Faders, fade pages and popups: instant and animated paths, interactable timing, a show that cuts
// a hide, completion actions, exit directions and input blocking while a popup moves.
#include "platform/ui/UiService.h"
#include "tests/core/ui/UiFixture.h"

#include <gmock/gmock.h>

namespace {

using namespace Core;
using namespace Core::UI;
using Platform::CanvasGroup;
using Platform::Vec2;

// The fader and its CanvasGroup share one object below the main canvas. Completions records the
// state passed with each OnComplete, so a test can tell a finished show from a finished hide and
// notice one that was cut short.
class FaderTest : public Testing::UiTest {
protected:
    FaderTest() {
        FaderObject = &Platform::SceneObject::Create("Fader", &Main->GetTransform());
        FaderObject->AddComponent<Platform::UiRect>();
        Group = &FaderObject->AddComponent<CanvasGroup>();
        Fader = &FaderObject->AddComponent<UiFader>();
        Fader->OnComplete.Subscribe([this](bool active) { Completions.push_back(active); });
    }
    Platform::SceneObject* FaderObject;
    CanvasGroup* Group;
    UiFader* Fader;
    std::vector<bool> Completions;
};

TEST_F(FaderTest, InstantPathsSetEverythingAtOnceAndRaiseNothing) {
    Fader->SetActive(false, true);
    EXPECT_FALSE(FaderObject->ActiveSelf());
    EXPECT_FLOAT_EQ(Group->Alpha(), 0.f);
    EXPECT_FALSE(Group->Interactable());
    Fader->SetActive(true, true);
    EXPECT_TRUE(FaderObject->ActiveSelf());
    EXPECT_FLOAT_EQ(Group->Alpha(), 1.f);
    EXPECT_TRUE(Group->Interactable());
    // Gives a wrongly started fade the time to finish, so that the empty list below also rules out
    // a late completion.
    FinishAnimations();
    EXPECT_TRUE(Completions.empty());
}

TEST_F(FaderTest, AnimatedShowActivatesFirstAndHideDeactivatesAtTheEnd) {
    // The instant hide puts the alpha at 0, which gives the animated show a known starting point.
    Fader->SetActive(false, true);
    Fader->SetActive(true, false);
    EXPECT_TRUE(FaderObject->ActiveSelf());
    EXPECT_TRUE(Group->Interactable());
    // Showing switches the object and its input on at once, but the alpha does not move until a
    // frame has passed.
    EXPECT_FLOAT_EQ(Group->Alpha(), 0.f);
    StepFrames(4);  // 0.067 s of 0.15
    EXPECT_GT(Group->Alpha(), 0.f);
    EXPECT_LT(Group->Alpha(), 1.f);
    // Ten frames in all are about 0.167 s, just beyond the fade time.
    StepFrames(6);  // past 0.15 s
    EXPECT_FLOAT_EQ(Group->Alpha(), 1.f);
    EXPECT_THAT(Completions, ::testing::ElementsAre(true));

    Fader->SetActive(false, false);
    // Hiding works the other way round: input goes off at once, while the object stays active for
    // as long as the fade must be seen. Five frames are about 0.083 s, still inside the fade, and
    // ten are past it.
    EXPECT_FALSE(Group->Interactable());
    StepFrames(5);
    EXPECT_TRUE(FaderObject->ActiveSelf());
    StepFrames(5);
    EXPECT_FALSE(FaderObject->ActiveSelf());
    EXPECT_FLOAT_EQ(Group->Alpha(), 0.f);
    EXPECT_THAT(Completions, ::testing::ElementsAre(true, false));
}

TEST_F(FaderTest, AShowDuringAFadeOutStopsItAndFadesUpFromThePresentAlpha) {
    Fader->SetActive(false, false);
    StepFrames(4);
    const float mid = Group->Alpha();
    ASSERT_GT(mid, 0.f);
    ASSERT_LT(mid, 1.f);
    Fader->SetActive(true, false);
    StepFrames(1);
    // One frame is enough to tell: a show that began again from 0 instead of from the present
    // alpha would appear here as a drop.
    EXPECT_GT(Group->Alpha(), mid);
    FinishAnimations();
    EXPECT_TRUE(FaderObject->ActiveSelf());
    EXPECT_FLOAT_EQ(Group->Alpha(), 1.f);
    EXPECT_THAT(Completions, ::testing::ElementsAre(true));  // the cut fade-out never completed
}

TEST_F(FaderTest, AuthoredValuesAndAFaderWithoutGroupFailsAtFirstUse) {
    // As the checks below show, the arguments are the shown alpha, the hidden alpha, the fade time
    // in seconds, and the switches for setting the object active and for changing its input.
    Fader->EditorSetup(0.8f, 0.2f, 0.5f, false, false);
    Group->SetInteractable(true);
    Fader->SetActive(false, true);
    EXPECT_TRUE(FaderObject->ActiveSelf());  // no set-active
    EXPECT_TRUE(Group->Interactable());      // no interactable switch
    EXPECT_FLOAT_EQ(Group->Alpha(), 0.2f);
    Fader->SetActive(true, false);
    StepFrames(20);  // 0.33 s of 0.5
    EXPECT_LT(Group->Alpha(), 0.8f);
    // 32 frames in all are about 0.533 s, past the authored 0.5, and the fade ends at 0.8 rather
    // than at 1.
    StepFrames(12);
    EXPECT_FLOAT_EQ(Group->Alpha(), 0.8f);

    // Adding the component without a CanvasGroup is accepted; the first SetActive is what throws.
    auto& bare = Platform::SceneObject::Create("Bare").AddComponent<UiFader>();
    EXPECT_THROW(bare.SetActive(true, false), std::runtime_error);
}

// The page is a member initialised by MakePage, so it exists before the constructor body calls
// Init on it. The tests then call Show and Hide directly, with no manager in between.
class FadePageTest : public Testing::UiTest {
protected:
    FadePage& page = MakePage<FadePage>("Black", PageName::BlackScreen, PageType::Overlay);
    FadePageTest() { page.Init(); }
};

TEST_F(FadePageTest, AnimatedHideRunsItsActionOnceAtTheEndThenSwitchesTheCanvasOff) {
    page.Show(true);
    int runs = 0;
    bool canvasWhenRun = false;
    page.Hide(false, [&] {
        ++runs;
        // Stores the canvas state as the action sees it, which is how the test proves the order:
        // the action first, the canvas off afterwards.
        canvasWhenRun = page.GetCanvas()->Enabled();
    });
    // The canvas has to stay on while the page fades, or the fade could not be seen.
    EXPECT_TRUE(page.GetCanvas()->Enabled());
    StepFrames(3);
    EXPECT_EQ(runs, 0);
    FinishAnimations();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(canvasWhenRun);
    EXPECT_FALSE(page.GetCanvas()->Enabled());
    EXPECT_FALSE(page.GetObject().ActiveSelf());
}

TEST_F(FadePageTest, ALaterShowOrHideReplacesTheActionAndInstantPathsRunNone) {
    std::vector<std::string> runs;
    page.Show(false, [&] { runs.push_back("show"); });
    StepFrames(2);
    // The show is two frames old and unfinished, so its action is still waiting. It is replaced
    // here and does not run later either.
    page.Hide(false, [&] { runs.push_back("hide"); });
    FinishAnimations();
    EXPECT_THAT(runs, ::testing::ElementsAre("hide"));
    page.Show(true, [&] { runs.push_back("instant"); });
    FinishAnimations();
    EXPECT_THAT(runs, ::testing::ElementsAre("hide"));
    EXPECT_TRUE(page.GetCanvas()->Enabled());
    // An action that shows again keeps the new show's own action.
    page.Hide(false, [&] { page.Show(false, [&] { runs.push_back("again"); }); });
    // Runs through both animations: the hide ends, its action starts a show, and that show ends
    // too. If the finishing hide cleared the stored action or switched the object off after
    // calling it, "again" would be missing or the page would end up inactive.
    FinishAnimations();
    EXPECT_THAT(runs, ::testing::ElementsAre("hide", "again"));
    EXPECT_TRUE(page.GetObject().ActiveSelf());
}

// The popup is a member initialiser and so is built before the constructor body adds the manager.
// Init is left to the tests, and each of them calls it first.
class PopupTest : public Testing::UiTest {
protected:
    PopupTest() {
        // Only the manager's main canvas is used here: it never starts, so it registers nothing.
        Platform::SceneObject& o = Platform::SceneObject::Create("UiManager");
        // Must come before the component is added, because an object that is active at that moment
        // could let the manager start.
        o.SetActive(false);
        o.AddComponent<UiManager>().EditorSetup({}, PageName::TapToStart, Main);
    }
    Popup& popup = MakePopup("Booster", PageName::BoosterPopup);
    Platform::UiRect& Menu() {
        // Neither lookup is checked for null, so the popup built by MakePopup must have a child
        // named Menu with a UiRect.
        return *popup.GetObject().GetTransform().Find("Menu")->GetObject().GetComponent<Platform::UiRect>();
    }
    CanvasGroup& Group() { return *popup.GetComponent<CanvasGroup>(); }
};

TEST_F(PopupTest, ExitEdgeFollowsTheFlagsLeftWinsAndNoFlagMeansUp) {
    popup.Init();
    const Vec2 canvas = popup.CanvasSize();
    EXPECT_EQ(canvas, Main->Size());
    // The resting place has a y of 50, which makes the two kinds of exit differ: a sideways exit
    // keeps that 50, while an exit up or down replaces it with the full canvas height instead of
    // adding to it.
    const Vec2 start = popup.StartMenuAnchoredPosition();
    EXPECT_EQ(start, (Vec2{0, 50}));
    struct Case {
        bool Up, Left, Right, Down;
        Vec2 Target;
    };
    const Case cases[] = {
        {false, false, false, true, {0, -canvas.y}},  // the default
        {false, true, true, false, {-canvas.x, 50}},  // left wins over right
        {false, false, true, false, {canvas.x, 50}}, {true, false, false, false, {0, canvas.y}},
        {false, false, false, false, {0, canvas.y}},  // no flag: up
        {false, true, false, true, {-canvas.x, 50}},  // a side beats down
    };
    for (const Case& c : cases) {
        popup.EditorSetDirections(c.Up, c.Left, c.Right, c.Down);
        // The popup is not shown between the cases, so each target must be worked out from the
        // stored resting place. Working from the current position would let the offsets add up.
        popup.Hide(true);
        EXPECT_EQ(Menu().AnchoredPosition(), c.Target);
        EXPECT_FALSE(popup.GetObject().ActiveSelf());
    }
    // The last case left the left and down flags set, and left wins over right. Ending at the
    // right edge therefore shows that the call replaces the earlier choice and does not merely add
    // a flag.
    popup.OnChangeDiraction(2);
    popup.Hide(true);
    EXPECT_EQ(Menu().AnchoredPosition(), (Vec2{canvas.x, 50}));
}

TEST_F(PopupTest, MenuSlidesWhileTheGroupTakesNoInputAndCloseButtonsHideIt) {
    popup.Init();
    popup.Hide(true);
    popup.Show(false);
    EXPECT_TRUE(popup.GetObject().ActiveSelf());
    EXPECT_FALSE(Group().Interactable());
    StepFrames(12);  // 0.2 s of 0.4
    EXPECT_FALSE(Group().Interactable());
    EXPECT_NE(Menu().AnchoredPosition(), popup.StartMenuAnchoredPosition());
    // The background fades faster (0.15 s) than the menu slides.
    EXPECT_FLOAT_EQ(popup.BackgroundFader()->Group()->Alpha(), 1.f);
    // 26 frames in all are about 0.433 s, past the 0.4 s slide. Input returns only when the menu
    // has reached its place.
    StepFrames(14);
    EXPECT_TRUE(Group().Interactable());
    EXPECT_EQ(Menu().AnchoredPosition(), popup.StartMenuAnchoredPosition());

    // Tap the close button (top-right corner of the menu).
    Platform::UiRect& close =
        *Menu().GetObject().GetTransform().Find("Close")->GetObject().GetComponent<Platform::UiRect>();
    // Read after the slide has ended, since the button moves with the menu and an earlier position
    // would miss it.
    const Vec2 at = close.ScreenBox().Center();
    PointerDown(at);
    StepFrames(1);
    PointerUp(at);
    StepFrames(1);
    EXPECT_FALSE(Group().Interactable());
    EXPECT_TRUE(popup.GetObject().ActiveSelf());
    FinishAnimations();
    EXPECT_FALSE(popup.GetObject().ActiveSelf());
    EXPECT_FALSE(popup.GetCanvas()->Enabled());
    // Input is blocked for the movement alone: the group takes input again after the hide, even
    // though the popup is now inactive.
    EXPECT_TRUE(Group().Interactable());
    EXPECT_FLOAT_EQ(Menu().AnchoredPosition().y, -popup.CanvasSize().y);
}

TEST_F(PopupTest, AShowCutsAHideAndThePopupStaysUp) {
    popup.Init();
    popup.Show(true);
    popup.Hide(false);
    // About 0.1 s into the slide, so the hide is under way but far from done.
    StepFrames(6);
    popup.Show(false);
    FinishAnimations();
    // The end of the cut hide, which would switch off both the object and the canvas, must not run
    // after the show has taken over.
    EXPECT_TRUE(popup.GetObject().ActiveSelf());
    EXPECT_TRUE(popup.GetCanvas()->Enabled());
    EXPECT_EQ(Menu().AnchoredPosition(), popup.StartMenuAnchoredPosition());
}

TEST_F(PopupTest, APopupWithoutCanvasGroupFailsAtFirstUse) {
    popup.Init();
    Platform::Destroy(Group());
    // The group is gone once this frame has passed, so Show is the first call to need it and fails
    // there.
    StepFrames(1);
    EXPECT_THROW(popup.Show(false), std::runtime_error);
}

}  // namespace
