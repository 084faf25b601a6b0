// The real boot content, headless: scene 0 boots, the chain loads the UI, world and first level
// scenes in order, and every pool key resolves to a pool built from the content.
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/pools/PoolEnums.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"

#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/particles/ParticleSystem.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

// Boots inside the engine's own frame loop, so the tests step frames and then read the log, the
// scene manager and the pools. The expected scene names and build indexes come from the content,
// and a change to the build list or the level tree has to be matched here.
class BootChainTest : public Testing::EngineTest {
protected:
    // The content root goes back to its default before ReloadBuild, so the build list is read from
    // that root and not from a folder an earlier test had selected.
    BootChainTest() {
        Reset();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
    }
    // Runs before the EngineTest destructor, so the framework's static state is dropped while the
    // engine still exists.
    ~BootChainTest() override { Reset(); }
    static void Reset() { Testing::ResetFrameworkStatics(); }

    /// Opens the boot scene and runs frames until the key is loaded; returns the scene-load log lines.
    std::vector<std::string> BootUntil(const std::string& key) {
        (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
        // Instance() stays null until the boot has created the manager, hence the check before
        // IsSceneLoaded. A timeout after 120 frames is a non-fatal failure, so the log lines are
        // still returned and show how far the chain came.
        EXPECT_TRUE(StepUntil(
            [&] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded(key); }, 120));
        std::vector<std::string> loads;
        // The prefix "scene loaded: " is 14 characters long, so "scene loaded: 1 UI (Single)" is
        // kept as "1 UI (Single)".
        for (const Platform::LogLine& line : Log.Lines())
            if (line.Text.starts_with("scene loaded: ")) loads.push_back(line.Text.substr(14));
        return loads;
    }
};

TEST_F(BootChainTest, FreshSaveLoadsUiSingleThenWorldAndFirstLevelAdditively) {
    // Scene keys are build indexes written as text. ElementsAre also fails on an extra load or a
    // changed order.
    EXPECT_THAT(BootUntil("3"), ::testing::ElementsAre("0 Boot (Single)", "1 UI (Single)", "2 World (Additive)",
                                                       "3 Level1 (Additive)"));
    StepFrames(10);
    Core::SceneManager& scenes = *Core::SceneManager::Instance();
    // The UI scene was loaded Single and so replaced scene 0, while the additive loads after it
    // left it in place.
    EXPECT_TRUE(scenes.IsSceneLoaded("1"));
    EXPECT_TRUE(scenes.IsSceneLoaded("2"));
    EXPECT_FALSE(scenes.IsSceneLoaded("0"));
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
    // The content switches the frame dispatcher, the input service and haptics on.
    std::vector<std::string> persistent;
    // Roots whose object has been destroyed are passed over, and IsSupersetOf leaves room for
    // further persistent objects.
    for (Platform::Transform* t : Engine().PersistentScene().Roots())
        if (t->GetObject().IsAlive()) persistent.push_back(t->GetObject().Name());
    EXPECT_THAT(persistent, ::testing::IsSupersetOf({"SceneManager", "LevelsTreeController", "PoolsManager",
                                                     "InputController", "MonoUpdator", "TapticManager"}));
}

TEST_F(BootChainTest, SavedLevelFourLoadsBuildSeven) {
    // Has to be saved before the boot, which picks the level from it. A fresh save leads to build
    // index 3, so saved level 4 leads to 3 + 4 = 7.
    Core::PrefsContainer::SetLevel(4);
    EXPECT_THAT(BootUntil("7"), ::testing::ElementsAre("0 Boot (Single)", "1 UI (Single)", "2 World (Additive)",
                                                       "7 Level5 (Additive)"));
}

TEST_F(BootChainTest, EveryPoolKeyResolvesAndParticlePoolsReturnTheirClones) {
    (void)BootUntil("3");
    Core::PoolsManager& pools = *Core::PoolsManager::Instance();
    // The null pointers carry only the enum type, which selects the EnumInfoOf overload. The list
    // is written by hand, so a new pool enum is not covered until it is added here.
    const Platform::EnumInfo* groups[] = {
        &EnumInfoOf(static_cast<Core::PoolEnums::UI*>(nullptr)),
        &EnumInfoOf(static_cast<Core::PoolEnums::Money*>(nullptr)),
        &EnumInfoOf(static_cast<Core::PoolEnums::FX_Zombies*>(nullptr)),
        &EnumInfoOf(static_cast<Core::PoolEnums::FX_UI*>(nullptr)),
        &EnumInfoOf(static_cast<Core::PoolEnums::FX_Boosters*>(nullptr)),
    };
    for (const Platform::EnumInfo* group : groups)
        for (const Platform::EnumInfo::Member& m : group->Members()) {
            // The enum's name serves as the pool group and the member's name as the pool, so
            // renaming either in code without the content fails here.
            Core::Pool& pool = pools.GetPool(group->Name(), m.Name);
            EXPECT_EQ(pool.Name(), m.Name);
            EXPECT_GT(pool.AllItems().Size(), 0u) << m.Name << ": clones are made in advance";
        }

    Core::Pool& blood = pools.GetPool(Core::PoolEnums::FX_Zombies::BloodExplosion);
    // The test never hands the clone back itself: the effect has to turn inactive within 180
    // frames and leave the active list by its own means.
    Platform::SceneObject* fx = blood.Get();
    ASSERT_NE(fx->GetComponent<Platform::ParticleSystem>(), nullptr);
    EXPECT_TRUE(StepUntil([&] { return !fx->ActiveSelf(); }, 180));
    EXPECT_EQ(blood.ActiveItems().Size(), 0u);
}

}  // namespace
