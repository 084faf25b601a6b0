// The end of a level on the real content, headless: the map house's lock following the level's
// progression, its question only while open, the unlock notice's timing for two fade lengths, OK
// taken once even when the vehicle leaves and comes back during the fade, and the level change
// leaving the vehicle and the camera at the origin with no loose loot; the result pages' captions.
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/UiManager.h"
#include "game/loot/MapHouse.h"
#include "game/loot/PlatformHouse.h"
#include "game/loot/StartPlatform.h"
#include "game/screens/LosePage.h"
#include "game/screens/NextLevelConfirmPopup.h"
#include "game/screens/NextLevelUnlockPopup.h"
#include "game/screens/WinPage.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"

#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/math/MathTypes.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/EventJournal.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using namespace Crushline;
using Core::PageName;

// Runs the real boot chain on an empty prefs folder. BootToFirstLevel fills the pointers the tests
// work through, so a test that skips it, such as the collider count, must not touch them.
class LevelLoopTest : public Testing::EngineTest {
protected:
    LevelLoopTest() : _folder(fs::temp_directory_path() / ("crushline-levelloop-" + std::to_string(::getpid()))) {
        fs::remove_all(_folder);
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        Platform::Prefs::Open(_folder);
    }
    ~LevelLoopTest() override {
        Testing::ResetFrameworkStatics();
        fs::remove_all(_folder);
    }
    // Answers false while there is no scene manager yet, so it can be polled from the first frame
    // of the boot.
    static bool Loaded(const std::string& key) {
        return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded(key);
    }
    // Boots the real chain up to the first level and lets its first frames run.
    void BootToFirstLevel() {
        (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
        // A fatal ASSERT may only stand in a function returning void, which is why this helper
        // stores what it finds in members instead of returning it.
        ASSERT_TRUE(StepUntil([] { return Loaded("3"); }, 240));
        StepFrames(2);
        World = WorldManager::Instance();
        ASSERT_NE(World, nullptr);
        Ui = Core::UI::UiManager::Instance();
        Map = &World->StartPlatform()->GetHouse<MapHouse>();
        Confirm = Ui->GetPage<NextLevelConfirmPopup>(PageName::NextLevelConfirmPopup);
        ASSERT_NE(Confirm, nullptr) << "the question is the real popup class";
    }
    // Looks at the page object's active flag, not its position or alpha. A page that is still
    // sliding out can count as shown, so the tests step frames after a hide before expecting
    // false.
    bool Shown(PageName name) const { return Ui->GetPage(name).GetObject().ActiveSelf(); }
    // Runs frames until the second level is in and the black screen has gone.
    void FinishLevelChange() {
        // All three conditions are needed: during the change the new scene may be in while the old
        // one is still there, or both may be settled behind a black screen.
        ASSERT_TRUE(StepUntil([&] { return Loaded("4") && !Loaded("3") && !Shown(PageName::BlackScreen); }, 240));
    }
    // Flushes first so that lines still buffered are in the file. Unlike a count by line, this one
    // counts each occurrence in the whole text.
    int JournalCount(const std::string& text) {
        (void)Platform::EventJournal::Current().Flush();
        std::ifstream in(_folder / Platform::EventJournal::FileName);
        const std::string all{std::istreambuf_iterator<char>(in), {}};
        int n = 0;
        for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) ++n;
        return n;
    }

    fs::path _folder;
    // These four stay null until BootToFirstLevel has run. Tests go on using them after a level
    // change, so they must point to objects that outlive the level scene.
    WorldManager* World = nullptr;
    Core::UI::UiManager* Ui = nullptr;
    MapHouse* Map = nullptr;
    NextLevelConfirmPopup* Confirm = nullptr;
};

TEST_F(LevelLoopTest, TheMapHouseLockFollowsTheProgressionAndAsksOnlyWhileOpen) {
    BootToFirstLevel();
    LevelProgression& progression = *World->LevelProgression();
    auto* sprite = Map->GetObject().GetComponentInChildren<Platform::SpriteRenderer>(true);
    ASSERT_NE(sprite, nullptr);
    Platform::SceneObject* barrier = nullptr;
    for (Platform::Transform* child : Map->GetObject().GetTransform().Children())
        if (child->GetObject().Name() == "Barrier") barrier = &child->GetObject();
    ASSERT_NE(barrier, nullptr);
    // Reads the scale anew on each call. The sign carries the state: 1 is closed, -1 is open.
    auto scaleX = [&] { return sprite->GetObject().GetTransform().LocalScale().x; };

    EXPECT_FALSE(Map->IsNextLevelUnlocked()) << "a level starts closed";
    EXPECT_EQ(scaleX(), 1.f);
    EXPECT_TRUE(barrier->ActiveSelf());
    Map->StartInteract();
    // Long enough for the question to appear if it were asked; checking at once could pass just
    // because it had not slid in yet.
    StepFrames(30);
    EXPECT_FALSE(Shown(PageName::NextLevelConfirmPopup)) << "a closed house asks nothing";
    Map->StopInteract();

    // No frame is stepped before the next checks, so the house has to react inside this call and
    // not in a later update.
    progression.SetOpenedNextLevel(true);
    EXPECT_TRUE(Map->IsNextLevelUnlocked());
    EXPECT_EQ(scaleX(), -1.f) << "the shackle is mirrored open";
    EXPECT_FALSE(barrier->ActiveSelf());
    Map->StartInteract();
    StepFrames(30);
    EXPECT_TRUE(Shown(PageName::NextLevelConfirmPopup));
    Map->StopInteract();
    StepFrames(40);
    EXPECT_FALSE(Shown(PageName::NextLevelConfirmPopup)) << "leaving slides the question out";

    // Closing has to undo both signs of the open state, the mirrored shackle and the hidden
    // barrier, again without a frame in between.
    progression.SetOpenedNextLevel(false);
    EXPECT_FALSE(Map->IsNextLevelUnlocked());
    EXPECT_EQ(scaleX(), 1.f);
    EXPECT_TRUE(barrier->ActiveSelf());
}

TEST_F(LevelLoopTest, ACarParkedInTheMapHouseWhenTheLevelOpensIsAskedOnce) {
    BootToFirstLevel();
    LevelProgression& progression = *World->LevelProgression();
    // Counts showings, because the active flag alone cannot tell one long showing from two.
    int shows = 0;
    (void)Confirm->OnShowed.Subscribe([&](Core::UI::Page*, Core::UI::PageType, bool) { ++shows; });
    Map->StartInteract();
    Map->StartInteract();  // a second collider of the same car
    StepFrames(30);
    EXPECT_FALSE(Shown(PageName::NextLevelConfirmPopup));

    progression.SetOpenedNextLevel(true);
    StepFrames(30);
    EXPECT_TRUE(Shown(PageName::NextLevelConfirmPopup)) << "asked without driving out and back in";
    progression.SetOpenedNextLevel(true);  // told again that it is open: no second question
    StepFrames(30);
    EXPECT_EQ(shows, 1);

    // No, then staying parked: the question stays away until the car leaves and comes back.
    Confirm->Hide(false);
    StepFrames(40);
    EXPECT_FALSE(Shown(PageName::NextLevelConfirmPopup));
    // The car came in with two colliders, so this takes the count from 2 to 1 and the car is still
    // inside. Only the second leave below brings it to 0, which makes the following entry a first
    // one and raises the second question.
    Map->StopInteract();
    StepFrames(5);
    EXPECT_FALSE(Shown(PageName::NextLevelConfirmPopup));
    Map->StopInteract();
    Map->StartInteract();
    StepFrames(30);
    EXPECT_TRUE(Shown(PageName::NextLevelConfirmPopup));
    EXPECT_EQ(shows, 2);
}

// Needs no boot: a bare object with the house component is enough to drive the counter by hand.
TEST_F(LevelLoopTest, TheHouseCountsTheVehiclesCollidersAndEntersAndLeavesOnce) {
    Platform::SceneObject& o = Platform::SceneObject::Create("House");
    PlatformHouse& house = o.AddComponent<PlatformHouse>();
    int enters = 0, exits = 0;
    (void)house.OnFirstEnter.Subscribe([&] { ++enters; });
    (void)house.OnLastExit.Subscribe([&] { ++exits; });
    // The three numbers are the totals expected after the step. The fifth step leaves an empty
    // house and must keep the count at 0; if it fell to -1, the next entry would only bring it
    // back to 0 and the second enter would be lost.
    struct Step {
        char op;  // '+' a collider comes in, '-' one leaves
        int enters, exits, inside;
    };
    // Two colliders in one after the other, out one after the other; a stray leave changes nothing
    // and the next entry still counts as the first.
    const Step steps[] = {{'+', 1, 0, 1}, {'+', 1, 0, 2}, {'-', 1, 0, 1}, {'-', 1, 1, 0},
                          {'-', 1, 1, 0}, {'+', 2, 1, 1}, {'-', 2, 2, 0}};
    int i = 0;
    for (const Step& s : steps) {
        if (s.op == '+')
            house.StartInteract();
        else
            house.StopInteract();
        EXPECT_EQ(enters, s.enters) << "step " << i;
        EXPECT_EQ(exits, s.exits) << "step " << i;
        EXPECT_EQ(house.PlayerCollidersInside(), s.inside) << "step " << i;
        ++i;
    }
}

TEST_F(LevelLoopTest, TheUnlockNoticeOpensItsPadlockAndFadesOnScheduleForAnyFadeLength) {
    BootToFirstLevel();
    auto* notice = Ui->GetPage<NextLevelUnlockPopup>(PageName::NextLevelUnlockedPopup);
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->LockerUp(), nullptr);
    Platform::Transform& shackle = notice->LockerUp()->GetObject().GetTransform();
    Platform::CanvasGroup& group = *notice->Fader()->Group();
    int opening = 0;
    (void)notice->OnLockerOpening.Subscribe([&] { ++opening; });
    // A fixed small step gives many frames inside each phase, so the checks can sit 0.05 s either
    // side of a change.
    constexpr float Dt = 0.01f;
    // Two lengths prove that the schedule is counted from the end of the fade-in; times fixed from
    // the moment of showing could fit only one of them. For 0.25 the padlock swings from 0.45 to
    // 0.95 and the fade-out runs from 1.25 to 1.5.
    for (const float d : {0.25f, 0.6f}) {
        SCOPED_TRACE(d);
        notice->Fader()->EditorSetup(1, 0, d, true, false);
        // Left open on purpose, so that the check right after Show proves that showing closes it.
        shackle.SetLocalScale({-1, 1, 1});
        opening = 0;
        float t = 0;
        // Takes a time since the show, not a duration. The half step absorbs rounding in the
        // running sum: runTo(0.3) from zero takes 30 steps, and a sum a hair under 0.3 does not
        // add another.
        auto runTo = [&](float until) {
            while (t + Dt / 2 < until) {
                StepFrames(1, Dt);
                t += Dt;
            }
        };
        notice->Show(false);
        EXPECT_EQ(shackle.LocalScale().x, 1.f) << "every show starts closed";
        runTo(d + 0.05f);
        EXPECT_FLOAT_EQ(group.Alpha(), 1.f) << "fully shown at d";
        runTo(d + 0.15f);
        EXPECT_EQ(shackle.LocalScale().x, 1.f) << "still closed before d + 0.2";
        EXPECT_EQ(opening, 0);
        runTo(d + 0.45f);
        EXPECT_EQ(opening, 1);
        EXPECT_GT(shackle.LocalScale().x, -1.f);
        EXPECT_LT(shackle.LocalScale().x, 1.f) << "swinging between d + 0.2 and d + 0.7";
        runTo(d + 0.95f);
        EXPECT_EQ(shackle.LocalScale().x, -1.f);
        EXPECT_FLOAT_EQ(group.Alpha(), 1.f) << "the fade-out has not begun before d + 1.0";
        // Halfway through the fade-out, where alpha must lie strictly between its ends; for 0.25
        // this is at 1.375.
        runTo(d + 1.0f + d / 2);
        EXPECT_GT(group.Alpha(), 0.f);
        EXPECT_LT(group.Alpha(), 1.f) << "fading out from d + 1.0";
        runTo(d + 1.0f + d + 0.05f);
        EXPECT_FALSE(Shown(PageName::NextLevelUnlockedPopup));
    }
}

TEST_F(LevelLoopTest, OkIsTakenOnceEvenWhenTheVehicleLeavesAndComesBackDuringTheFade) {
    BootToFirstLevel();
    World->LevelProgression()->SetOpenedNextLevel(true);
    Map->StartInteract();
    StepFrames(30);
    ASSERT_TRUE(Shown(PageName::NextLevelConfirmPopup));

    // Clicked twice with no frame between, so the second click must be turned away by state set
    // during the first.
    Confirm->OkButton()->OnClick.Raise();
    Confirm->OkButton()->OnClick.Raise();
    // The saved level moves from 0 to 1 at the click itself, before the fade or any scene load. A
    // second accepted click would make it 2.
    EXPECT_EQ(Core::PrefsContainer::Level(), 1);
    EXPECT_FALSE(Confirm->GetComponent<Platform::CanvasGroup>()->Interactable()) << "the popup freezes after OK";
    EXPECT_TRUE(World->IsChangingLevel());

    // Out of the house and back in while the screen goes black: the question slides in again and
    // its OK must not start a second change.
    Map->StopInteract();
    StepFrames(3);
    Map->StartInteract();
    StepFrames(1);
    Confirm->OkButton()->OnClick.Raise();
    EXPECT_EQ(Core::PrefsContainer::Level(), 1) << "one level per confirmation";

    FinishLevelChange();
    EXPECT_EQ(Core::PrefsContainer::Level(), 1);
    EXPECT_FALSE(World->IsChangingLevel());
    // One completion in the journal shows that the refused clicks reported nothing either.
    EXPECT_EQ(JournalCount(R"("status":"Complete")"), 1);
    EXPECT_FALSE(Shown(PageName::NextLevelConfirmPopup)) << "hidden at once behind the black screen";
    EXPECT_FALSE(Map->IsNextLevelUnlocked()) << "the new level starts closed";
}

TEST_F(LevelLoopTest, TheLevelChangePutsTheVehicleAndCameraAtTheOriginAndReturnsLooseLoot) {
    BootToFirstLevel();
    Player& player = *World->Player();
    // Moved and turned, so that the later checks on position and rotation both have something to
    // undo.
    player.SetTransform({9, 0, 7}, Platform::Rotations::Euler(0, 120, 0));
    // Loot taken straight from the dropper's pool counts as active until it is returned, which is
    // what the level change has to do.
    Core::Pool& pool = *World->MoneyDropper()->GetPool();
    for (int i = 0; i < 3; ++i)
        (void)pool.Get<Platform::SceneObject>([i](Platform::SceneObject* o) {
            o->GetTransform().SetPosition({float(i), 0, 10});
        });
    // Gives the camera's follow point time to move away from the origin after the vehicle.
    StepFrames(30);
    // These two assertions hold the starting state: with no loot out, or the camera still at the
    // origin, the checks after the change would pass without proving anything.
    ASSERT_EQ(pool.ActiveItems().Size(), 3u);
    ASSERT_GT(glm::length(World->CameraController()->CameraFollowPoint()->GetTransform().Position()), 1.f);

    // Called directly, without the house or its question, so only the change itself is under test.
    World->NextLevel();
    FinishLevelChange();
    EXPECT_EQ(pool.ActiveItems().Size(), 0u) << "no level-1 loot is left lying in level 2";
    EXPECT_LT(glm::length(player.GetTransform().Position()), 0.05f);
    EXPECT_LT(Platform::Rotations::Angle(player.GetTransform().Rotation(), Platform::Rotations::Identity()), 0.5f);
    EXPECT_LT(glm::length(World->CameraController()->CameraFollowPoint()->GetTransform().Position()), 0.5f);
    EXPECT_EQ(Ui->LastBasePage(), &Ui->GetPage(PageName::TapToStart)) << "the next level's start screen";
}

TEST_F(LevelLoopTest, TheResultPagesCaptionTheSavedLevelPlusOne) {
    BootToFirstLevel();
    // Set after the boot, so the captions must come from the saved value when the page is shown
    // and not from the level that was loaded. Saved levels count from zero, hence 4 reads as LEVEL
    // 5.
    Core::PrefsContainer::SetLevel(4);
    auto* win = Ui->GetPage<WinPage>(PageName::WinPage);
    auto* lose = Ui->GetPage<LosePage>(PageName::LosePage);
    ASSERT_TRUE(win && lose && win->LevelText() && lose->LevelText());
    win->Show(true);
    lose->Show(true);
    EXPECT_EQ(win->LevelText()->GetText(), "LEVEL 5\nCOMPLETED");
    EXPECT_EQ(lose->LevelText()->GetText(), "LEVEL 5\nFAILED");
}

}  // namespace
