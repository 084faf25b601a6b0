// Level progression: kills moving the bar, one kill crossing several stars, the debug window's
// buttons and watched values, the next level staying open across a level change until the new
// level's count, and a level without zombies.
#include "core/cheat/Button.h"
#include "core/cheat/CheatManager.h"
#include "core/cheat/ParamRef.h"
#include "core/cheat/Window.h"
#include "game/world/LevelProgression.h"
#include "platform/content/TemplateStore.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "tests/game/support/ProgressFixture.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using ::testing::ElementsAre;
using Testing::MakeProgressBar;
using Testing::RecordingRewards;

// The fixture wires a LevelProgression by hand to three recording rewards and a bar with stars at
// 0.3, 0.6 and 1. Each test then plays a level in the same order: SetupProgression, SetLevelValues
// with the zombie count, and a KilledBot per kill.
class LevelProgressionTest : public Testing::EngineTest {
protected:
    LevelProgressionTest() : rewards(3) {
        data.Rewards = rewards.refs;
        bar = &MakeProgressBar({0.3f, 0.6f, 1.f});
        progression = &Platform::SceneObject::Create("LevelProgression").AddComponent<Crushline::LevelProgression>();
        progression->SetProgressRewardData(&data);
        progression->SetProgressBar(bar);
        // Subscribed before any test sets up a level, so unlockEvents also records the false
        // raised while the first level starts.
        progression->OnNextLevelUnlockedChanged.Subscribe([this](bool open) { unlockEvents.push_back(open); });
    }

    Platform::SceneObject& Window() {
        Core::Cheat::Window* w = Core::CheatManager::Instance()->FindWindow("Progression");
        // Throws instead of using an ASSERT macro, because those return void and this helper must
        // return a reference.
        if (!w) throw std::runtime_error("no Progression window");
        return w->GetObject();
    }
    // Clicks the debug button with that text in the "Progression" window.
    void Click(const std::string& text) {
        for (auto* b : Window().GetComponentsInChildren<Core::Cheat::Button>(true))
            if (b->Text() == text) {
                b->UiButton()->OnClick.Raise();
                return;
            }
        // FAIL leaves only this helper, so a test goes on after a missing button and its later
        // checks fail too.
        FAIL() << "no button " << text;
    }
    std::string Watched(const std::string& name) {
        for (auto* p : Window().GetComponentsInChildren<Core::Cheat::ParamRef>(true))
            if (p->Name() == name) return p->Value();
        // A name no parameter has gives this text, so the comparison in the test fails and shows
        // it.
        return "<none>";
    }

    RecordingRewards rewards;
    Crushline::ProgressRewardData data;
    Crushline::ProgressBar* bar = nullptr;
    Crushline::LevelProgression* progression = nullptr;
    std::vector<bool> unlockEvents;
};

TEST_F(LevelProgressionTest, AKillCountsAndAnimatesTheBarToTheNewShare) {
    progression->SetupProgression();
    progression->SetLevelValues(10);
    progression->KilledBot();
    EXPECT_EQ(progression->EnemiesKilled(), 1);
    // KilledBot only starts the animation towards 1/10; the fill moves as frames are stepped.
    EXPECT_FLOAT_EQ(bar->Fill()->FillAmount(), 0.f);
    StepFrames(20);  // a third of a second: the 0.3 s animation has ended
    EXPECT_FLOAT_EQ(bar->Fill()->FillAmount(), 0.1f);
    // The share 0.1 is still below the first star at 0.3.
    EXPECT_TRUE(rewards.claims.empty());
}

TEST_F(LevelProgressionTest, OneKillPastSeveralThresholdsClaimsThemInStarOrder) {
    progression->SetupProgression();
    progression->SetLevelValues(1);
    progression->KilledBot();
    // One kill of one zombie is a share of 1, which reaches 0.3, 0.6 and 1 together. No frame has
    // been stepped, so claims don't wait for the bar's animation.
    EXPECT_THAT(rewards.claims, ElementsAre("r0", "r1", "r2"));
    progression->KilledBot();  // an uncounted zombie: the share goes past 1, nothing claims twice
    EXPECT_FLOAT_EQ(progression->Progress(), 2.f);
    EXPECT_EQ(rewards.claims.size(), 3u);
}

TEST_F(LevelProgressionTest, NextLevelStaysOpenAcrossALevelChangeUntilTheNewCount) {
    progression->SetupProgression();
    progression->SetLevelValues(5);
    progression->SetOpenedNextLevel(true);
    // The second setup stands for the level change: it clears the kills but must leave the unlock
    // as it was.
    progression->SetupProgression();
    EXPECT_TRUE(progression->IsNextLevelUnlocked);
    EXPECT_EQ(progression->EnemiesKilled(), 0);
    progression->SetLevelValues(8);
    EXPECT_FALSE(progression->IsNextLevelUnlocked);
    // The raises come from the first level's start, the explicit opening and the new count; the
    // second setup adds none.
    EXPECT_THAT(unlockEvents, ElementsAre(false, true, false));
}

TEST_F(LevelProgressionTest, ALevelWithoutZombiesReadsZeroAndOpensNoStar) {
    progression->SetupProgression();
    progression->SetLevelValues(0);
    // Dividing by a count of 0 would give NaN, so the share has to be exactly 0.
    EXPECT_EQ(progression->Progress(), 0.f);
    EXPECT_FALSE(std::isnan(bar->Fill()->FillAmount()));
    EXPECT_TRUE(rewards.claims.empty());
    EXPECT_TRUE(Log.Contains(Platform::LogLevel::Warning, "no zombies"));
}

TEST_F(LevelProgressionTest, DebugWindowFillsOnlyTheBarAndWatchesTheKills) {
    // The menu has to exist before Init, since the "Progression" window is looked up through the
    // CheatManager instance.
    Platform::SceneObject& t = Platform::TemplateStore::Instance().Load("templates/CheatManager.json");
    ASSERT_NE(Platform::Clone(t).GetComponent<Core::CheatManager>(), nullptr);
    progression->Init();
    progression->SetupProgression();
    progression->SetLevelValues(20);
    progression->KilledBot();
    StepFrames(2);

    Click("Set 50% progress");
    // A fill of 0.5 passes only the star at 0.3.
    EXPECT_THAT(rewards.claims, ElementsAre("r0"));
    Click("Set 100% progress");
    // The full bar adds the stars at 0.6 and 1, and r0 is not claimed again.
    EXPECT_THAT(rewards.claims, ElementsAre("r0", "r1", "r2"));
    Core::CheatManager& menu = *Core::CheatManager::Instance();
    menu.Enable();
    StepFrames(1);
    menu.Enable();  // the first frame closed it
    Window().SetActive(true);
    // A frame of 0.021 s is just longer than the 0.02 s step, so a physics step fits in it.
    Platform::Time::SetFixedDeltaTime(0.02f);
    StepFrames(1, 0.021f);  // watched values refresh on the physics step while shown
    EXPECT_EQ(progression->EnemiesKilled(), 1);
    EXPECT_EQ(Watched("_enemiesCount"), "20");
    EXPECT_EQ(Watched("_enemiesKilled"), "1");
    EXPECT_EQ(Watched("_levelProgress"), "0.05");  // the kill share, not the debug fill
}

}  // namespace
