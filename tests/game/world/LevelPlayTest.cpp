// Every level played headless for a few hundred frames on the real content: no error, its zombies
// all there and standing on its ground, the vehicle on the platform, its boosters off the platform
// on walkable ground, the level's crowd tuning in force. And the bridge's open edges: a zombie pushed over one dies by
// falling, counted once; the vehicle driven off one, or caught on the docks' edge by its roller, is
// put back on the platform.
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/SceneManager.h"
#include "game/boosters/MagnetBooster.h"
#include "game/boosters/TntBooster.h"
#include "game/boosters/UnlimCapacityBooster.h"
#include "game/vehicle/Player.h"
#include "game/world/Level.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"

#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/loop/Engine.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Scene.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Crushline;

class LevelPlayTest : public Testing::EngineTest {
protected:
    LevelPlayTest() : _folder(fs::temp_directory_path() / ("crushline-levelplay-" + std::to_string(::getpid()))) {
        fs::remove_all(_folder);
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        Platform::Prefs::Open(_folder);
    }
    ~LevelPlayTest() override {
        Testing::ResetFrameworkStatics();
        fs::remove_all(_folder);
    }

    // Boots with `saved` as the saved level and runs until that level's scene is registered.
    void PlayLevel(int saved, int buildIndex) {
        Core::PrefsContainer::SetLevel(saved);
        (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
        const std::string key = std::to_string(buildIndex);
        ASSERT_TRUE(StepUntil(
            [&] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded(key); }, 240));
        StepFrames(2);
    }

    static Level* TheLevel() {
        for (Platform::Scene* scene : Platform::SceneLoader::Instance().LoadedScenes())
            for (Platform::Transform* root : scene->Roots())
                if (Level* level = root->GetObject().GetComponent<Level>()) return level;
        return nullptr;
    }

    static std::vector<Bot*> Zombies() {
        Level* level = TheLevel();
        if (!level || !level->BotsContainer()) return {};
        return level->BotsContainer()->GetComponentsInChildren<Bot>(true);
    }

    fs::path _folder;
};

struct LevelCase {
    int saved;
    int buildIndex;
    int zombies;
    int magnets, tnts, unlimited;
};

class EveryLevelTest : public LevelPlayTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EveryLevelTest, PlaysAFewSecondsWithItsZombiesStandingOnItsGroundAndTheVehicleOnThePlatform) {
    const LevelCase& c = GetParam();
    PlayLevel(c.saved, c.buildIndex);
    StepFrames(300);
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
    const std::vector<Bot*> zombies = Zombies();
    ASSERT_EQ(int(zombies.size()), c.zombies);
    int standing = 0, chasing = 0;
    for (Bot* bot : zombies) {
        const Platform::Vec3 p = bot->GetTransform().Position();
        if (bot->IsLive && bot->IsOnGround() && std::abs(p.y) < 0.1f) ++standing;
        chasing += bot->IsFollowThePlayer();
    }
    EXPECT_EQ(standing, c.zombies) << "every zombie alive and standing on the ground";
    EXPECT_EQ(chasing, 0) << "no zombie stands within its chase radius of the car parked at the start";
    EXPECT_EQ(WorldManager::Instance()->LevelProgression()->EnemiesKilled(), 0);

    Player* player = WorldManager::Instance()->Player();
    ASSERT_NE(player, nullptr);
    const Platform::Vec3 vehicle = player->Rigidbody()->Position();
    EXPECT_NEAR(vehicle.y, 0.f, 0.1f);
    EXPECT_LT(std::hypot(vehicle.x, vehicle.z), 0.1f);

    // Its boosters lie off the platform, where the vehicle can drive onto them.
    Platform::Engine& engine = Platform::Engine::Current();
    EXPECT_EQ(engine.FindAllOfType<MagnetBooster>().size(), size_t(c.magnets));
    EXPECT_EQ(engine.FindAllOfType<TntBooster>().size(), size_t(c.tnts));
    EXPECT_EQ(engine.FindAllOfType<UnlimCapacityBooster>().size(), size_t(c.unlimited));
    for (BoosterBase* booster : engine.FindAllOfType<BoosterBase>()) {
        const Platform::Vec3 p = booster->GetTransform().Position();
        EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), 9.f) << booster->Path();
        EXPECT_TRUE(Platform::NavSurface::Instance().NearestPoint(p, {0.5f, 1, 0.5f}).has_value()) << booster->Path();
    }

    const Platform::NavCrowdSettings& crowd = Platform::NavSurface::Instance().CrowdSettings();
    EXPECT_EQ(crowd.StepInterval, 2);
    EXPECT_EQ(crowd.FarAvoidance, Platform::NavAvoidance::None);
    EXPECT_FLOAT_EQ(crowd.FarQueryRadii, 4.f);
}

INSTANTIATE_TEST_SUITE_P(AllEight, EveryLevelTest,
                         ::testing::Values(LevelCase{0, 3, 20, 0, 0, 0}, LevelCase{1, 4, 33, 1, 0, 0},
                                           LevelCase{2, 5, 46, 0, 1, 0}, LevelCase{3, 6, 58, 0, 0, 1},
                                           LevelCase{4, 7, 74, 1, 1, 0}, LevelCase{5, 8, 99, 1, 1, 1},
                                           LevelCase{6, 9, 126, 1, 1, 0}, LevelCase{7, 10, 175, 1, 1, 1}));

TEST_F(LevelPlayTest, TheBridgesOpenEdgesKillAZombiePushedOverAndGiveTheVehicleBack) {
    PlayLevel(3, 6);
    const std::vector<Bot*> zombies = Zombies();
    ASSERT_FALSE(zombies.empty());
    // The zombie nearest the east edge (x = 15), pushed over it.
    Bot* edge = zombies.front();
    for (Bot* bot : zombies)
        if (bot->GetTransform().Position().x > edge->GetTransform().Position().x) edge = bot;
    const Platform::Vec3 start = edge->GetTransform().Position();
    ASSERT_LT(start.x, 15.f);
    edge->Push(Platform::Vec3((15.f - start.x) * 2.f + 4.f, 2.f, 0.f));
    LevelProgression& progression = *WorldManager::Instance()->LevelProgression();
    ASSERT_TRUE(StepUntil([&] { return !edge->IsLive; }, 300))
        << "still alive at " << edge->GetTransform().Position().y;
    EXPECT_EQ(edge->DeathType(), Core::BotDeathType::Fall);
    EXPECT_EQ(progression.EnemiesKilled(), 1);
    StepFrames(60);
    EXPECT_EQ(progression.EnemiesKilled(), 1) << "one death, counted once";

    // The vehicle placed past the west edge falls and is put back on the platform, at rest.
    Player& player = *WorldManager::Instance()->Player();
    player.SetTransform({-17.f, 0.5f, 10.f}, Platform::Rotations::Identity());
    bool fell = false;
    ASSERT_TRUE(StepUntil(
        [&] {
            const Platform::Vec3 p = player.Rigidbody()->Position();
            fell = fell || p.y < -1.f;
            return fell && std::hypot(p.x, p.z) < 0.5f;
        },
        240));
    StepFrames(30);
    const Platform::Vec3 back = player.Rigidbody()->Position();
    EXPECT_NEAR(back.y, 0.f, 0.1f);
    EXPECT_LT(std::hypot(back.x, back.z), 0.5f);
    EXPECT_LT(glm::length(player.Rigidbody()->Velocity()), 0.5f);
}

TEST_F(LevelPlayTest, AVehicleCaughtOnTheDocksEdgeByItsRollerIsPutBackOnThePlatform) {
    PlayLevel(5, 8);
    // Just past the east edge (x = 40) facing back west: the body hangs below the pier's top, the
    // roller rests on it, well above the fall height.
    Player& player = *WorldManager::Instance()->Player();
    player.SetTransform({41.8f, -0.4f, 10.5f}, Platform::Rotations::Euler(0.f, 270.f, 0.f));
    StepFrames(30);
    const Platform::Vec3 caught = player.Rigidbody()->Position();
    ASSERT_NEAR(caught.x, 41.8f, 0.2f) << "the vehicle is no longer caught there; move the fixture";
    ASSERT_NEAR(caught.y, -0.4f, 0.1f);
    ASSERT_GT(caught.y, TheLevel()->VehicleFallHeight());
    ASSERT_TRUE(StepUntil(
        [&] {
            const Platform::Vec3 p = player.Rigidbody()->Position();
            return std::hypot(p.x, p.z) < 0.5f && std::abs(p.y) < 0.1f;
        },
        int(std::ceil(TheLevel()->VehicleUnsupportedSeconds() * 60)) + 30))
        << "still at " << player.Rigidbody()->Position().x << ", " << player.Rigidbody()->Position().y;
    EXPECT_LT(glm::length(player.Rigidbody()->Velocity()), 0.5f);
}

}  // namespace
