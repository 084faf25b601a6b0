// The world root and the level lifecycle on the real content, headless: the start-up order, the
// active scene before the first level, the loading screen going exactly when the first level is
// registered, the level's own light removed, one world root, the services the pages need, the
// level change behind the black screen; and FindBot's counting on small hand-made trees.
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/UiManager.h"
#include "game/loot/MoneyManager.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/LoadingScreen.h"
#include "game/screens/TutorialCursor.h"
#include "game/upgrades/UpgradeSystem.h"
#include "game/world/DiractionalLight.h"
#include "game/world/Level.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"

#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Scene.h"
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

// Each test starts from clean framework statics and its own empty prefs folder, calls Boot, and
// steps frames until the scene it needs is registered. Scenes are named by keys: "1" and "2" come
// up during the start, and the levels begin at "3".
class WorldFlowTest : public Testing::EngineTest {
protected:
    // The process id keeps test processes running side by side out of each other's saved data, and
    // remove_all drops leftovers from an earlier process with the same id.
    WorldFlowTest() : _folder(fs::temp_directory_path() / ("crushline-world-" + std::to_string(::getpid()))) {
        fs::remove_all(_folder);
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        Platform::Prefs::Open(_folder);
    }
    ~WorldFlowTest() override {
        Testing::ResetFrameworkStatics();
        fs::remove_all(_folder);
    }
    // Tests poll this from the first frame on, when the SceneManager may not exist yet; that
    // counts as not loaded.
    static bool Loaded(const std::string& key) {
        return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded(key);
    }
    // Loads only build index 0. The other scenes follow while frames are stepped, so each Boot is
    // paired with StepUntil.
    void Boot() { (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single); }
    // Looks through the roots of every loaded scene, so a light left behind by a level is counted
    // along with the world's own.
    int LiveLights() {
        int n = 0;
        for (Platform::Scene* scene : Platform::SceneLoader::Instance().LoadedScenes())
            for (Platform::Transform* root : scene->Roots())
                n += int(root->GetObject().GetComponentsInChildren<DiractionalLight>(true).size());
        return n;
    }
    // Flushes first so that events still held in memory are in the file. If the file can't be
    // opened, the result is an empty string.
    std::string Journal() {
        (void)Platform::EventJournal::Current().Flush();
        std::ifstream in(_folder / Platform::EventJournal::FileName);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    fs::path _folder;
};

TEST_F(WorldFlowTest, StartUpRunsInOrderAndTheFirstLevelLoadsIntoTheActiveWorld) {
    // The state is captured inside the callbacks because it only matters at that moment; by the
    // time the test checks it, start-up has moved on.
    struct Seen {
        int raises = 0;
        bool dropperReadyAtRaise = false;
        bool playerReadyAtRaise = false;
        std::string nodeAtRaise;
        int activeSceneAtLevelLoad = -1;
    } seen;
    Platform::SceneLoader& loader = Platform::SceneLoader::Instance();
    (void)loader.OnSceneLoaded.Subscribe([&](Platform::Scene& scene, Platform::LoadSceneMode) {
        if (scene.BuildIndex() == 2) {
            // The world's objects exist, none has started: listen before the first raise.
            (void)WorldManager::Instance()->OnChangedLevel.Subscribe([&] {
                ++seen.raises;
                seen.dropperReadyAtRaise = WorldManager::Instance()->MoneyDropper()->GetPool() != nullptr;
                seen.playerReadyAtRaise = WorldManager::Instance()->Player()->CarMover() != nullptr;
                // At the raise the current node must still be "2", the world. A "3" here would
                // mean the level was requested too early.
                seen.nodeAtRaise = Core::LevelsTreeController::Instance()->CurrentLevelNode()->SceneKey();
            });
        }
        if (scene.BuildIndex() == 3) seen.activeSceneAtLevelLoad = loader.ActiveScene().BuildIndex();
    });
    // Boot comes after the subscriptions, or the first scene events would be missed.
    Boot();
    ASSERT_TRUE(StepUntil([] { return Loaded("3"); }, 240));
    StepFrames(2);
    EXPECT_EQ(seen.raises, 1);
    EXPECT_TRUE(seen.dropperReadyAtRaise) << "the money dropper is initialised before the first raise";
    EXPECT_TRUE(seen.playerReadyAtRaise) << "the player is initialised before the first raise";
    EXPECT_EQ(seen.nodeAtRaise, "2") << "the level is requested only after the raise";
    EXPECT_EQ(seen.activeSceneAtLevelLoad, 2) << "the world scene is active before the first level arrives";
    EXPECT_TRUE(Platform::NavSurface::Instance().HasSurface()) << "the level built its navigation surface";
    EXPECT_EQ(LiveLights(), 1) << "the level's editing light removed itself; the world's stays";
    EXPECT_NE(WorldManager::Instance()->DiractionalLight(), nullptr);
    EXPECT_EQ(WorldManager::Instance()->LevelProgression()->EnemiesCount(), 20) << "level 1 counts its zombies";
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
}

TEST_F(WorldFlowTest, TheLoadingScreenGoesInTheFrameTheFirstLevelIsRegisteredAndTheBlackScreenStaysUntouched) {
    Boot();
    // The screen must have appeared first; otherwise the loop below would take its absence before
    // start-up for its removal.
    ASSERT_TRUE(StepUntil([] { return LoadingScreen::Instance() != nullptr; }, 5));
    // -1 means not seen yet.
    int64_t registeredFrame = -1, goneFrame = -1;
    for (int i = 0; i < 240 && goneFrame < 0; ++i) {
        StepFrames(1);
        // Registration is checked before the screen, so both can be recorded in the same pass,
        // which is the case the test expects.
        if (registeredFrame < 0 && Loaded("3")) registeredFrame = Platform::Time::FrameCount();
        if (!LoadingScreen::Instance()) goneFrame = Platform::Time::FrameCount();
        if (registeredFrame < 0) {
            EXPECT_NE(LoadingScreen::Instance(), nullptr) << "gone before the level was in";
        }
    }
    EXPECT_EQ(goneFrame, registeredFrame);
    Core::UI::Page& black = Core::UI::UiManager::Instance()->GetPage(Core::PageName::BlackScreen);
    EXPECT_FALSE(black.GetObject().ActiveSelf()) << "the black screen was never shown";
    EXPECT_EQ(Core::UI::UiManager::Instance()->LastBasePage(),
              &Core::UI::UiManager::Instance()->GetPage(Core::PageName::TapToStart));
}

TEST_F(WorldFlowTest, ServicesThePagesNeedExistAndTheUpgradeScreenRegisteredEveryKey) {
    Boot();
    // Scene "1" is enough for this test, so it doesn't wait for a level.
    ASSERT_TRUE(StepUntil([] { return Loaded("1"); }, 240));
    StepFrames(1);
    ASSERT_NE(MoneyManager::Instance(), nullptr);
    UpgradeSystem* registry = UpgradeSystem::Instance();
    ASSERT_NE(registry, nullptr);
    // The null pointer only selects the overload by its type. Going through the enum's members
    // means a newly added UpgradeKey without data fails here, under its own name.
    for (const auto& m : EnumInfoOf(static_cast<UpgradeKey*>(nullptr)).Members())
        EXPECT_TRUE(registry->HasData(UpgradeKey(m.Value))) << m.Name;
    // The prefs folder starts empty, so nothing has been bought and the value is 0.
    EXPECT_FLOAT_EQ(registry->GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::UpgradeValue), 0);
}

TEST_F(WorldFlowTest, ASecondWorldRootRemovesItselfAndTheFirstStays) {
    Boot();
    ASSERT_TRUE(StepUntil([] { return Loaded("3"); }, 240));
    WorldManager* first = WorldManager::Instance();
    Platform::SceneObject& second = Platform::SceneObject::Create("WorldRoot2");
    // The Ref reads null once the object is destroyed. The plain reference dangles from then on
    // and must not be used after the frames below.
    Platform::Ref<Platform::SceneObject> ref(&second);
    second.AddComponent<WorldManager>();
    StepFrames(2);
    EXPECT_EQ(ref.Get(), nullptr);
    // Removing the duplicate must not clear or replace the shared instance.
    EXPECT_EQ(WorldManager::Instance(), first);
}

TEST_F(WorldFlowTest, NextLevelRaisesTheSavedLevelFirstThenSwapsTheLevelBehindTheBlackScreen) {
    Boot();
    ASSERT_TRUE(StepUntil([] { return Loaded("3"); }, 240));
    StepFrames(2);
    std::vector<std::string> order;
    // Subscribed after the first level is in, so the list holds only the events of the swap.
    Platform::SceneLoader& loader = Platform::SceneLoader::Instance();
    (void)loader.OnSceneUnloaded.Subscribe([&](Platform::Scene& s) { order.push_back("unload " + s.Name()); });
    (void)loader.OnSceneLoaded.Subscribe(
        [&](Platform::Scene& s, Platform::LoadSceneMode) { order.push_back("load " + s.Name()); });
    int raises = 0;
    (void)WorldManager::Instance()->OnChangedLevel.Subscribe([&] { ++raises; });

    // The save and the black screen are checked with no frame stepped, so NextLevel must do both
    // before it returns.
    WorldManager::Instance()->NextLevel();
    EXPECT_EQ(Core::PrefsContainer::Level(), 1) << "saved before the fade";
    Core::UI::UiManager& ui = *Core::UI::UiManager::Instance();
    EXPECT_TRUE(ui.GetPage(Core::PageName::BlackScreen).GetObject().ActiveSelf());
    EXPECT_EQ(raises, 0) << "nothing changes until the black screen is in";

    // Waits for both halves of the swap: the new level registered and the old one gone.
    ASSERT_TRUE(StepUntil([] { return Loaded("4") && !Loaded("3"); }, 240));
    EXPECT_EQ(raises, 1);
    // The old level must be out before the new one comes in, so the two never overlap in the
    // world.
    EXPECT_THAT(order, ::testing::ElementsAre("unload Level1", "load Level2"));
    EXPECT_EQ(ui.LastBasePage(), &ui.GetPage(Core::PageName::TapToStart));
    ASSERT_TRUE(StepUntil([&] { return !ui.GetPage(Core::PageName::BlackScreen).GetObject().ActiveSelf(); }, 120))
        << "the new level's arrival fades the black screen out";
    const std::string journal = Journal();
    EXPECT_THAT(journal, ::testing::HasSubstr(R"("status":"Complete")"));
    EXPECT_THAT(journal, ::testing::HasSubstr(R"("name":"level_1")")) << "the finished level's index is sent";
    // The second level brings an editing light as well, and it too must be gone.
    EXPECT_EQ(LiveLights(), 1);
}

TEST_F(WorldFlowTest, TheTutorialCursorPointsFromTheVehicleTowardsItsTargetWithinItsRadius) {
    Boot();
    ASSERT_TRUE(StepUntil([] { return Loaded("3"); }, 240));
    StepFrames(2);
    auto* page = Core::UI::UiManager::Instance()->GetPage<GameplayPage>(Core::PageName::GameplayPage);
    page->Show(true);  // the cursor lives on the gameplay screen
    TutorialCursor& cursor = *page->TutorialCursor();
    auto* rect = cursor.GetComponent<Platform::UiRect>();
    const Platform::Vec3 vehicle = WorldManager::Instance()->Player()->GetTransform().Position();
    Platform::SceneObject& house = Platform::SceneObject::Create("House");
    struct Case {
        Platform::Vec3 offset;
        Platform::Vec2 expected;
    };
    // Ground x maps to canvas x and ground z to canvas y, one to one up to a radius of 100: 30
    // stays 30, 500 is cut to 100, and z -40 gives y -40.
    for (const Case& c : {Case{{30, 0, 0}, {30, 0}}, Case{{500, 3, 0}, {100, 0}}, Case{{0, 0, -40}, {0, -40}}}) {
        house.GetTransform().SetPosition(vehicle + c.offset);
        cursor.SetTarget(&house);
        StepFrames(1);
        EXPECT_NEAR(rect->AnchoredPosition().x, c.expected.x, 0.05f) << c.offset.x;
        EXPECT_NEAR(rect->AnchoredPosition().y, c.expected.y, 0.05f) << c.offset.z;
    }
    // The last case left the cursor at (0, -40), which is the position expected after the target
    // is gone.
    Platform::Destroy(house);
    StepFrames(2);
    EXPECT_TRUE(cursor.GetObject().ActiveSelf()) << "a lost target leaves the cursor where it was";
    EXPECT_NEAR(rect->AnchoredPosition().y, -40, 0.05f);
}

// Every level scene, reached from the saved level through the start sequence and the loop, loads
// into the world cleanly: no error, its navigation surface built, only the world's light.
struct SavedLevelCase {
    // The saved level counts from 0, while the scene keys of the levels start at "3": saved 0 is
    // "3", Level1.
    int saved;
    const char* key;
    const char* scene;
};

// Inherits the boot helpers and the clean start. Tests don't come with the base class, so the
// WorldFlowTest cases aren't repeated for each parameter.
class LevelScenesTest : public WorldFlowTest, public ::testing::WithParamInterface<SavedLevelCase> {};

TEST_P(LevelScenesTest, LoadsIntoTheWorldWithItsNavigationSurface) {
    const SavedLevelCase& c = GetParam();
    // Must come before Boot, because the start sequence picks the level from the saved value.
    Core::PrefsContainer::SetLevel(c.saved);
    Boot();
    ASSERT_TRUE(StepUntil([&] { return Loaded(c.key); }, 240));
    StepFrames(2);
    EXPECT_EQ(Core::SceneManager::Instance()->GetScene(c.key).Name(), c.scene);
    EXPECT_TRUE(Platform::NavSurface::Instance().HasSurface());
    // A surface can exist and still be empty, so its polygons are checked as well.
    EXPECT_GT(Platform::NavSurface::Instance().PolygonCount(), 0);
    EXPECT_EQ(LiveLights(), 1);
    EXPECT_EQ(LoadingScreen::Instance(), nullptr);
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
    // The vehicle starts on the start platform: ground below the origin, no obstacle on it.
    EXPECT_TRUE(Platform::NavSurface::Instance().NearestPoint({0, 0, 0}, {0.5f, 1, 0.5f}).has_value());
}

// Saved 0 to 7 give the eight levels in order. The two values beyond fit a loop over Level6 to
// Level8: 8 is the loop's first step and gives Level6, 12 is its fifth and gives Level7.
INSTANTIATE_TEST_SUITE_P(StartSequenceAndLoop, LevelScenesTest,
                         ::testing::Values(SavedLevelCase{0, "3", "Level1"}, SavedLevelCase{1, "4", "Level2"},
                                           SavedLevelCase{2, "5", "Level3"}, SavedLevelCase{3, "6", "Level4"},
                                           SavedLevelCase{4, "7", "Level5"}, SavedLevelCase{5, "8", "Level6"},
                                           SavedLevelCase{6, "9", "Level7"}, SavedLevelCase{7, "10", "Level8"},
                                           SavedLevelCase{8, "8", "Level6"}, SavedLevelCase{12, "9", "Level7"}));

// FindBot needs only a transform, so these trees are built without booting the world.
class FindBotTest : public Testing::EngineTest {
protected:
    // A null parent makes the node a root.
    Platform::SceneObject& Node(const char* name, Platform::SceneObject* parent, bool zombie) {
        Platform::SceneObject& o = Platform::SceneObject::Create(name, parent ? &parent->GetTransform() : nullptr);
        if (zombie) o.AddComponent<Bot>();
        return o;
    }
};

TEST_F(FindBotTest, CountsZombiesAtAnyDepthButNotZombiesUnderZombies) {
    Platform::SceneObject& root = Node("Zombies", nullptr, false);
    Node("Z1", &root, true);
    Platform::SceneObject& group = Node("G", &root, false);
    Node("Z2", &group, true);
    Node("Z3", &Node("Inner", &group, false), true);
    // Z5 sits under the zombie Z4 and must not count: the search takes a zombie and doesn't go
    // below it.
    Node("Z5", &Node("Z4", &root, true), true);
    // Counts Z1, Z2, Z3 and Z4. Z3 lies two plain groups deep, so depth alone doesn't hide a
    // zombie.
    EXPECT_EQ(Level::FindBot(root.GetTransform()), 4);
    EXPECT_EQ(Level::FindBot(group.GetTransform()), 2);
    EXPECT_EQ(Level::FindBot(Node("Empty", nullptr, false).GetTransform()), 0);
}

TEST_F(FindBotTest, InactiveZombiesAndInactiveGroupsCount) {
    Platform::SceneObject& root = Node("Zombies", nullptr, false);
    Node("Asleep", &root, true).SetActive(false);
    Platform::SceneObject& group = Node("HiddenGroup", &root, false);
    Node("Z", &group, true);
    // Z stays active itself but is hidden through its group. Together with "Asleep", this covers
    // both ways of being inactive, hence 2.
    group.SetActive(false);
    EXPECT_EQ(Level::FindBot(root.GetTransform()), 2);
}

}  // namespace
