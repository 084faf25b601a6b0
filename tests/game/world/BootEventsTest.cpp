// A headless boot of the real content writes the publisher's initialised line and "game_start"
// to the events file exactly once, and the UI scene is asked for only after the publisher is ready.
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "game/world/AnalyticsManager.h"

#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/loop/Time.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/EventJournal.h"
#include "platform/services/PublisherServices.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

class BootEventsTest : public Testing::EngineTest {
protected:
    // The statics are reset before the content directory and build list are set up again, and the
    // prefs open on an emptied folder before any scene loads, so the boot starts with no saved
    // state.
    BootEventsTest() : _folder(fs::temp_directory_path() / ("crushline-boot-events-" + std::to_string(::getpid()))) {
        fs::remove_all(_folder);
        Reset();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        Platform::Prefs::Open(_folder);
    }
    // Resets first and deletes afterwards, so the next test in this process inherits neither
    // framework state nor files.
    ~BootEventsTest() override {
        Reset();
        fs::remove_all(_folder);
    }
    static void Reset() { Testing::ResetFrameworkStatics(); }
    // The closing quote is part of the search, so a longer kind that merely begins with the given
    // one is not counted.
    int CountKind(const std::string& kind) {
        int n = 0;
        std::ifstream in(_folder / Platform::EventJournal::FileName);
        for (std::string line; std::getline(in, line);)
            n += line.find("\"kind\":\"" + kind + "\"") != std::string::npos;
        return n;
    }
    fs::path _folder;
};

TEST_F(BootEventsTest, PublisherInitialisedAndGameStartAreWrittenOnceAndTheBootWaitsForThem) {
    // -1 stands for "never happened". A publisher that never reports fails the ASSERT_GE below,
    // and a scene that never loads leaves -1, which cannot be greater than a valid frame.
    int64_t initialisedFrame = -1, uiLoadedFrame = -1;
    // Both subscriptions are made before scene 0 is loaded, because that load starts the boot and
    // an earlier event would be missed.
    Platform::PublisherServices::Current().OnInitialized.Subscribe(
        [&] { initialisedFrame = Platform::Time::FrameCount(); });
    Platform::SceneLoader::Instance().OnSceneLoaded.Subscribe([&](Platform::Scene& scene, Platform::LoadSceneMode) {
        if (scene.BuildIndex() == 1) uiLoadedFrame = Platform::Time::FrameCount();
    });
    (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
    // The scene manager does not exist until the boot creates it, so the null check has to come
    // before the question about the first level's scene.
    ASSERT_TRUE(StepUntil(
        [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 180));
    // The extra frames give a repeated send time to show up, so a count of 1 means once and not
    // merely once so far.
    StepFrames(30);
    EXPECT_EQ(Platform::EventJournal::Current().File(), _folder / Platform::EventJournal::FileName);
    EXPECT_EQ(CountKind("publisher.initialized"), 1);
    // Takes in every design event whatever its name, so a further one sent during the boot would
    // break this count too.
    EXPECT_EQ(CountKind("analytics.design"), 1);
    ASSERT_NE(Crushline::AnalyticsManager::Instance(), nullptr) << "the loader's manager survives the boot scene";
    ASSERT_GE(initialisedFrame, 0);
    // Strictly greater: a scene loaded in the very frame of the publisher's report would fail.
    EXPECT_GT(uiLoadedFrame, initialisedFrame) << "the boot asks for the next scene only once the publisher is ready";
}

}  // namespace
