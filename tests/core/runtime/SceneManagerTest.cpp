// The scene service: result events, the Canceled rule, the key registry following the engine's
// notifications, and failed requests.
#include "core/runtime/scenes/SceneManager.h"
#include "tests/core/runtime/RuntimeFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using Core::LoadSceneResult;
using Core::LoadSceneType;

// Both events of the service are recorded in one list, so a test can check their order as well as
// their number. A result is stored as its enum name, a space and the scene name, such as "Success
// Scene3"; progress calls add "progress" there and their value to a second list.
class SceneManagerTest : public Testing::RuntimeTest {
protected:
    SceneManagerTest() {
        // Has to run before the Scene3 file is written below, because it writes a one-root Scene3
        // of its own that would replace the four-root version.
        WriteBuild(6);
        // Few objects per frame, so an asynchronous load of a scene with several roots spans frames.
        Write("scenes/Scene3.json", R"({"objects": [{"name": "a"}, {"name": "b"}, {"name": "c"}, {"name": "d"}]})");
        Platform::SceneLoader::Instance().SetObjectsPerFrame(1);
        Core::SceneManager& s = MakeSceneManager();
        s.OnSceneLoadingEnded.Subscribe([this](LoadSceneResult r, const std::string& name) {
            // The null pointer carries nothing but the enum's type, which selects the matching
            // EnumInfoOf overload; it is not read as a value.
            events.push_back(
                std::string(EnumInfoOf(static_cast<LoadSceneResult*>(nullptr)).NameOf(static_cast<int64_t>(r))) + " " +
                name);
        });
        s.OnSceneLoadingProcess.Subscribe([this](float p) {
            events.push_back("progress");
            progress.push_back(p);
        });
    }
    Core::SceneManager& Scenes() { return *Core::SceneManager::Instance(); }
    std::vector<std::string> events;
    std::vector<float> progress;
};

TEST_F(SceneManagerTest, FirstAsyncLoadReportsProgressEachFrameThenSuccessOnce) {
    Scenes().ChangeScene(3, true, LoadSceneType::Additive);
    ASSERT_THAT(events, ::testing::ElementsAre("progress"));  // runs at once up to its first wait
    // Waits for the first event that is not progress, which is the result, and gives up after 60
    // frames so that a stuck load fails instead of hanging.
    ASSERT_TRUE(StepUntil([&] { return !events.empty() && events.back() != "progress"; }, 60));
    EXPECT_EQ(events.back(), "Success Scene3");
    EXPECT_EQ(std::count(events.begin(), events.end(), "Success Scene3"), 1);
    EXPECT_GE(progress.size(), 2u);
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    for (const std::string& e : events) EXPECT_THAT(e, ::testing::Not(::testing::StartsWith("Canceled")));
    EXPECT_TRUE(Scenes().IsSceneLoaded("3"));
    EXPECT_EQ(Scenes().GetScene("3").Name(), "Scene3");
}

TEST_F(SceneManagerTest, EveryRequestAfterAnAsyncOneReportsCanceledFirst) {
    Scenes().ChangeScene(1, true, LoadSceneType::Additive);
    StepFrames(3);
    // Drops what the first request raised, so the lists below hold just the events of the later
    // requests.
    events.clear();
    Scenes().ChangeScene(2, false, LoadSceneType::Additive);
    EXPECT_THAT(events, ::testing::ElementsAre("Canceled Scene2", "Success Scene2"));
    events.clear();
    // The request before this one was synchronous, yet Canceled still comes first: one
    // asynchronous request is enough to change all later ones here. The name reported is that of
    // the newly requested scene, not of an earlier one.
    Scenes().ChangeScene(4, false, LoadSceneType::Additive);
    EXPECT_THAT(events, ::testing::ElementsAre("Canceled Scene4", "Success Scene4"));
}

TEST_F(SceneManagerTest, SyncSuccessComesBeforeTheSceneIsRegistered) {
    Scenes().ChangeScene(5, false, LoadSceneType::Additive);
    EXPECT_THAT(events, ::testing::ElementsAre("Success Scene5"));
    EXPECT_FALSE(Scenes().IsSceneLoaded("5"));
    // Success is raised inside ChangeScene, while the key appears with the next frame. Code that
    // reacts to Success therefore cannot look the scene up by key yet.
    EXPECT_THROW((void)Scenes().GetScene("5"), std::out_of_range);
    StepFrames(1);
    EXPECT_TRUE(Scenes().IsSceneLoaded("5"));
}

TEST_F(SceneManagerTest, UnloadClearsTheKeyWhenTheUnloadCompletes) {
    Scenes().ChangeScene(2, false, LoadSceneType::Additive);
    StepFrames(1);
    ASSERT_TRUE(Scenes().IsSceneLoaded("2"));
    Scenes().Unload(2);
    // Unload is just a request: the key stays valid until a frame has been stepped.
    EXPECT_TRUE(Scenes().IsSceneLoaded("2"));
    StepFrames(1);
    EXPECT_FALSE(Scenes().IsSceneLoaded("2"));
}

TEST_F(SceneManagerTest, SingleLoadDropsTheKeysOfReplacedScenes) {
    Scenes().ChangeScene(1, false, LoadSceneType::Additive);
    Scenes().ChangeScene(2, false, LoadSceneType::Additive);
    StepFrames(1);
    // Scenes 1 and 2 are replaced without an Unload call, so their keys can disappear only if the
    // service follows the engine's own unloading.
    Scenes().ChangeScene(4, false, LoadSceneType::Single);
    StepFrames(2);
    EXPECT_FALSE(Scenes().IsSceneLoaded("1"));
    EXPECT_FALSE(Scenes().IsSceneLoaded("2"));
    EXPECT_TRUE(Scenes().IsSceneLoaded("4"));
    EXPECT_NE(Core::SceneManager::Instance(), nullptr);  // the service survives single loads
}

TEST_F(SceneManagerTest, RequestsForScenesOutsideTheBuildFailAndAreLogged) {
    Scenes().ChangeScene(42, false, LoadSceneType::Additive);
    // The build has scenes 0 to 5, so 42 has no name to report and the recorded text ends in the
    // separating space.
    EXPECT_THAT(events, ::testing::ElementsAre("Failed "));
    EXPECT_TRUE(Log.Contains(Platform::LogLevel::Error, "SceneManager: load of scene 42 failed"));
    events.clear();
    Scenes().ChangeScene(43, true, LoadSceneType::Single);
    EXPECT_THAT(events, ::testing::ElementsAre("Failed "));
    // Emptied so that the last check can be met only by the unload message.
    Log.Clear();
    Scenes().Unload(3);  // not loaded
    EXPECT_TRUE(Log.Contains(Platform::LogLevel::Error, "SceneManager: unload of scene 3 failed"));
}

TEST_F(SceneManagerTest, DiagnosticsFollowIsCoreDebugLog) {
    Write("resources/Core/OtherSettings.json", R"({"type": "Core::Settings::OtherSettings", "IsCoreDebugLog": false})");
    Scenes().ChangeScene(42, false, LoadSceneType::Additive);
    // Turning the flag off silences the log lines but not the event, so callers still learn of the
    // failure.
    EXPECT_THAT(events, ::testing::ElementsAre("Failed "));
    EXPECT_FALSE(Log.Contains("SceneManager"));
}

TEST_F(SceneManagerTest, AsyncLoadWhoseContentIsBadReportsFailedNotSuccess) {
    // Index 1 is in the build, so the request itself is accepted and the failure comes from the
    // content. That is why the result carries a scene name here, unlike for an index outside the
    // build.
    Write("scenes/Scene1.json", R"({"objects": [{"name": "x", "components": [{"type": "No::SuchType"}]}]})");
    Scenes().ChangeScene(1, true, LoadSceneType::Additive);
    ASSERT_TRUE(StepUntil([&] { return !events.empty() && events.back() != "progress"; }, 60));
    EXPECT_EQ(events.back(), "Failed Scene1");
    EXPECT_FALSE(Scenes().IsSceneLoaded("1"));
}

TEST_F(SceneManagerTest, SecondServiceRemovesItself) {
    Core::SceneManager& second = MakeSceneManager();
    Platform::Ref<Platform::SceneObject> object(&second.GetObject());
    // Checked before a frame is stepped: the duplicate's object is gone as soon as it has been
    // created. The load afterwards shows that the first service still follows the engine.
    EXPECT_FALSE(object);
    Scenes().ChangeScene(1, false, LoadSceneType::Additive);
    StepFrames(1);
    EXPECT_TRUE(Scenes().IsSceneLoaded("1"));
}

}  // namespace
