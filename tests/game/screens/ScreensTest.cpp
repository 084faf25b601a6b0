// The start and gameplay screens of the real UI scene: level captions, the tap area's went-down
// rule, the joystick's alpha, the money label and its pulse, the tutorial cursor's offset and
// visibility, and the loading screen's captions and single instance.
#include "core/input/InputController.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"
#include "game/loot/MoneyManager.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/StartLevelPointer.h"
#include "game/screens/TapToStart.h"
#include "game/screens/TutorialCursor.h"

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneBuilder.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using namespace Crushline;
using Core::PageName;

// Builds the UI scene from its content document, drives its pages with saved values, synthetic
// pointer events and stepped frames, then reads captions, alphas and scales back. Ui, Gameplay and
// Start stay null until LoadUi has run, so a test calls it before touching a page. Saved values go
// through the prefs and reach the labels when a page is shown. The loading screen tests use a
// second fixture that builds the screen in code and needs no UI scene.
class ScreensTest : public Testing::EngineTest {
protected:
    // Statics and saved prefs outlive a fixture object, so a level or amount left by one test
    // would appear in the next one's captions. The pulse test, for one, expects exactly 20 from
    // four additions of 5, which holds only for a wallet that starts at 0.
    ScreensTest() {
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::Prefs::DeleteAll();
    }
    ~ScreensTest() override { Testing::ResetFrameworkStatics(); }
    // It has to return void, because gtest's ASSERT macros leave the function with a plain return.
    void LoadUi() {
        // The touch service the joystick listens to; the boot makes it in a full run.
        Platform::SceneObject::Create("InputController").AddComponent<Core::InputController>();
        Platform::SceneBuilder builder(Engine().ActiveScene(), Platform::ContentDocument::Read("scenes/UI.json"));
        builder.Finish();
        // The new scene gets one frame before its manager and pages are looked up.
        StepFrames(1);
        Ui = Core::UI::UiManager::Instance();
        ASSERT_NE(Ui, nullptr);
        Gameplay = Ui->GetPage<GameplayPage>(PageName::GameplayPage);
        Start = Ui->GetPage<TapToStart>(PageName::TapToStart);
        ASSERT_NE(Gameplay, nullptr);
        ASSERT_NE(Start, nullptr);
    }
    // Matches the name of the text's parent, the panel, not that of the text itself, and takes the
    // first hit. Inactive objects are searched too, so a hidden page can be read. A missing panel
    // throws with its name, which lets the result be a reference.
    static const Platform::Text& Caption(const Core::UI::Page& page, const char* name) {
        for (Platform::Text* t : page.GetObject().GetComponentsInChildren<Platform::Text>(true))
            if (t->GetObject().GetTransform().Parent()->GetObject().Name() == name) return *t;
        throw std::runtime_error(std::string("no caption under ") + name);
    }
    Platform::Text& MoneyLabel() { return *Gameplay->MoneyCounter()->MoneyText(); }
    Core::UI::UiManager* Ui = nullptr;
    GameplayPage* Gameplay = nullptr;
    TapToStart* Start = nullptr;
};

TEST_F(ScreensTest, BothScreensCaptionTheSavedLevelPlusOne) {
    for (int saved : {0, 4}) {
        SCOPED_TRACE(saved);
        Core::PrefsContainer::SetLevel(saved);
        // Only the first pass loads the scene. The second saves level 4 with the pages already
        // built, so "LEVEL 5" can appear only if Show refreshes the caption.
        if (!Ui) LoadUi();
        const std::string expected = "LEVEL " + std::to_string(saved + 1);
        Start->Show(true);
        EXPECT_EQ(Caption(*Start, "LevelPanel").GetText(), expected);
        Gameplay->Show(true);
        EXPECT_EQ(Caption(*Gameplay, "LevelPanel").GetText(), expected);
        EXPECT_FALSE(Start->GetObject().ActiveSelf()) << "the gameplay page, a base page, hides the start screen";
    }
}

TEST_F(ScreensTest, ATapAreaCallWithoutAFreshPressDoesNothingAndAPressStartsTheLevel) {
    LoadUi();
    StartLevelPointer* tap = Start->GetObject().GetComponentInChildren<StartLevelPointer>(true);
    ASSERT_NE(tap, nullptr);
    // Calls the handler directly, past the event system, so nothing but its own check for a fresh
    // press can keep the level from starting.
    tap->OnPointerDown({});
    EXPECT_EQ(Ui->LastBasePage(), Start) << "no pointer went down this frame";

    PointerDown({270, 300});  // on the tap area, below the hint
    StepFrames(1);
    EXPECT_EQ(Ui->LastBasePage(), Gameplay);
    EXPECT_TRUE(Gameplay->GetObject().ActiveSelf());
    ASSERT_NE(Gameplay->Joystick(), nullptr);
    // The pointer has not been lifted since the press, so this 100 pixel drag belongs to the same
    // touch that switched the screens.
    PointerMove({270, 400});
    StepFrames(1);
    EXPECT_TRUE(Gameplay->Joystick()->IsActive()) << "the tap that started the level steers at once";
}

TEST_F(ScreensTest, ShowingTheGameplayScreenShowsTheJoystickAndTheMoneyWithoutAPulse) {
    LoadUi();
    // Saved after the page was loaded, so the label reads 345 only if Show fetches the amount
    // again.
    Core::PrefsContainer::SetMoney(345);
    Gameplay->Show(true);
    EXPECT_FLOAT_EQ(Gameplay->JoystickCanvasGroup()->Alpha(), 1);
    EXPECT_EQ(MoneyLabel().GetText(), "345");
    StepFrames(3);
    EXPECT_FLOAT_EQ(MoneyLabel().GetTransform().LocalScale().x, 1) << "no pulse on show";
    Gameplay->Hide(true);
    EXPECT_FLOAT_EQ(Gameplay->JoystickCanvasGroup()->Alpha(), 0);
}

// A change every 5 frames arrives before the previous pulse has settled, so the pulses overlap.
// Scales that added up would climb past 1.1.
TEST_F(ScreensTest, MoneyPulsesNeverPassTheirPeakAndSettleAfterTheLastChange) {
    LoadUi();
    Gameplay->Show(true);
    MoneyManager& wallet = *MoneyManager::Instance();
    Platform::Transform& label = MoneyLabel().GetTransform();
    float peak = 0;
    for (int i = 0; i < 4; ++i) {
        wallet.AddMoney(5);
        for (int f = 0; f < 5; ++f) {  // 5 frames of 1/60 s: a change every 0.083 s
            StepFrames(1);
            // Sampled after every single frame, because the highest scale may last for only one of
            // them.
            peak = std::max(peak, label.LocalScale().x);
        }
    }
    EXPECT_EQ(MoneyLabel().GetText(), "20");
    EXPECT_GT(peak, 1.02f);
    EXPECT_LE(peak, 1.1f + 1e-4f);
    // Five frames already ran after the last addition, so the check falls 22 frames, about 0.37 s,
    // after it.
    StepFrames(17);  // 0.3 s after the last change, give or take a frame
    EXPECT_NEAR(label.LocalScale().x, 1, 1e-4);
}

TEST_F(ScreensTest, TheTutorialCursorIsShownExactlyWhileItHasATargetAndItsOffsetIsClamped) {
    LoadUi();
    TutorialCursor& cursor = *Gameplay->TutorialCursor();
    EXPECT_FALSE(cursor.GetObject().ActiveSelf()) << "hidden by Init";
    Platform::SceneObject& house = Platform::SceneObject::Create("House");
    cursor.SetTarget(&house);
    EXPECT_TRUE(cursor.IsShowing());
    EXPECT_TRUE(cursor.GetObject().ActiveSelf());
    cursor.SetTarget(nullptr);
    EXPECT_FALSE(cursor.IsShowing());
    EXPECT_FALSE(cursor.GetObject().ActiveSelf());

    struct Case {
        float dx, dz;
        Platform::Vec2 expected;
    };
    // The limit is 100. 500 is cut to 100 and -300 to -100 with the sign kept; (60, 80) has length
    // 100 exactly and must come back unchanged. The zero offset must stay zero, as dividing by its
    // length would give NaN. The second input, dz, becomes the result's y.
    for (const Case& c : {Case{30, 0, {30, 0}}, Case{500, 0, {100, 0}}, Case{0, -300, {0, -100}},
                          Case{60, 80, {60, 80}}, Case{0, 0, {0, 0}}}) {
        const Platform::Vec2 got = TutorialCursor::Offset(c.dx, c.dz, 100);
        EXPECT_NEAR(got.x, c.expected.x, 1e-4) << c.dx << "," << c.dz;
        EXPECT_NEAR(got.y, c.expected.y, 1e-4) << c.dx << "," << c.dz;
    }
}

// The single instance is static: one left over from an earlier test would make the next test's
// first screen remove itself.
class LoadingScreenTest : public Testing::EngineTest {
protected:
    LoadingScreenTest() { Testing::ResetFrameworkStatics(); }
    ~LoadingScreenTest() override { Testing::ResetFrameworkStatics(); }
    // Points `label` at the newest screen's text, replacing what the caller held. The text starts
    // as "authored" so that a test can tell an untouched label from one a caption has overwritten.
    LoadingScreen& Make(std::vector<std::string> captions, Platform::Text*& label) {
        Platform::SceneObject& o = Platform::SceneObject::Create("LoadingScreen");
        label = &Platform::SceneObject::Create("Caption", &o.GetTransform()).AddComponent<Platform::Text>();
        label->SetText("authored");
        auto& screen = o.AddComponent<LoadingScreen>();
        screen.EditorSetup(label, std::move(captions), 0.15f);
        return screen;
    }
};

TEST_F(LoadingScreenTest, CaptionsCycleEveryDelayAndStopWhenLoaded) {
    Platform::Text* label = nullptr;
    LoadingScreen& screen = Make({"A", "B", "C"}, label);
    std::string seen;
    for (int f = 0; f < 40; ++f) {  // 0.67 s: A B C A B
        StepFrames(1);
        // Adds a caption only when its first letter differs from the last one recorded, which
        // works because the captions are single, distinct letters. "A" must already show after the
        // first frame, or "authored" would be recorded first.
        if (seen.empty() || seen.back() != label->GetText()[0]) seen += label->GetText();
    }
    EXPECT_EQ(seen.substr(0, 5), "ABCAB");
    screen.Loaded();
    EXPECT_EQ(LoadingScreen::Instance(), nullptr);
    // Twenty frames are 0.33 s, more than two caption delays.
    StepFrames(20);
    EXPECT_EQ(Platform::Tweens::ActiveCount(), 0u) << "the caption sequence was killed";
}

TEST_F(LoadingScreenTest, WithoutCaptionsTheAuthoredTextStays) {
    Platform::Text* label = nullptr;
    (void)Make({}, label);
    // Half a second spans three delays of 0.15 s, time enough for a cycle to have touched the
    // label.
    StepFrames(30);
    EXPECT_EQ(label->GetText(), "authored");
}

TEST_F(LoadingScreenTest, ASecondScreenRemovesItselfWhileTheFirstLivesAndTakesOverAfterIt) {
    Platform::Text* label = nullptr;
    LoadingScreen& first = Make({"A"}, label);
    LoadingScreen& second = Make({"B"}, label);
    // A Ref reads null once its object is destroyed, so the check does not have to go through
    // `second`, which is dead by now.
    Platform::Ref<LoadingScreen> secondRef(&second);
    EXPECT_EQ(LoadingScreen::Instance(), &first);
    EXPECT_EQ(secondRef.Get(), nullptr);
    // Gives up the instance, without which the third screen would remove itself as the second did.
    first.Loaded();
    StepFrames(1);
    LoadingScreen& third = Make({"C"}, label);
    EXPECT_EQ(LoadingScreen::Instance(), &third);
}

}  // namespace
