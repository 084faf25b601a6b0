// Analytics: the boot loader waits for the publisher services; run start and level events reach
// the events file with one-based level numbers.
#include "game/world/AnalyticsInitializer.h"
#include "game/world/AnalyticsManager.h"

#include "platform/services/EventJournal.h"
#include "platform/services/PublisherServices.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace Crushline;
namespace fs = std::filesystem;

// Points the shared event journal at a folder of its own and keeps a manager in the template scene
// for loaders to clone. The tests then judge the code by reading the written file back.
class AnalyticsTest : public Testing::EngineTest {
protected:
    // The process id keeps runs side by side out of each other's folder. An earlier folder of the
    // same name is cleared before the journal opens, so every count starts from zero.
    AnalyticsTest() : _folder(fs::temp_directory_path() / ("crushline-analytics-" + std::to_string(::getpid()))) {
        fs::remove_all(_folder);
        Platform::EventJournal::Current().Open(_folder);
        // A static call, so the game start's sent state is not tied to one manager object; without
        // the reset an earlier test in this process could use up the single send.
        AnalyticsManager::ResetGameStartForTests();
        Platform::SceneObject& tmpl = Engine().CreateObjectIn(Engine().TemplateScene(), "AnalyticsManager");
        _template = tmpl.AddComponent<AnalyticsManager>();
    }
    ~AnalyticsTest() override { fs::remove_all(_folder); }

    // The template has to be set before StartLoad, which clones it.
    AnalyticsInitializer& MakeLoader() {
        auto& loader = Platform::SceneObject::Create("AnalyticsInitializer").AddComponent<AnalyticsInitializer>();
        loader.SetControllerTemplate(_template);
        return loader;
    }

    // Reads the file afresh on each call. If it cannot be opened the loop never runs and the
    // result is empty, so a count is then 0 rather than an error.
    std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        std::ifstream in(_folder / Platform::EventJournal::FileName);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // Counts lines, not occurrences: a line holding the text twice adds one.
    int CountLines(const std::string& text) {
        int n = 0;
        for (const auto& l : Lines()) n += l.find(text) != std::string::npos;
        return n;
    }

    fs::path _folder;
    // SecondManagerRemovesItself relies on this template not claiming Instance(), since it expects
    // the first manager it creates itself to hold it.
    Platform::Ref<AnalyticsManager> _template;
};

TEST_F(AnalyticsTest, LoaderHoldsUntilPublisherIsReadyThenGameStartIsSentOnce) {
    AnalyticsInitializer& loader = MakeLoader();
    loader.StartLoad();
    EXPECT_FALSE(loader.IsLoaded()) << "the publisher services report a frame after they start";
    ASSERT_NE(AnalyticsManager::Instance(), nullptr) << "StartLoad clones the manager";
    StepFrames(1);
    EXPECT_TRUE(loader.IsLoaded());
    StepFrames(1);
    EXPECT_EQ(CountLines("game_start"), 1);

    // A second send (a second initialised callback) sends nothing more.
    AnalyticsManager::Instance()->AnalyticsSendGameStart();
    StepFrames(1);
    EXPECT_EQ(CountLines("game_start"), 1);
}

TEST_F(AnalyticsTest, LevelEventsUseOneBasedNumbers) {
    AnalyticsInitializer& loader = MakeLoader();
    loader.StartLoad();
    StepFrames(2);
    AnalyticsManager& manager = *AnalyticsManager::Instance();
    manager.AnalyticsSendLevelStart(0);
    manager.AnalyticsSendLevelComplete(0);
    manager.AnalyticsSendLevelFail(4);
    StepFrames(1);
    // The quotes are part of the search, so "level_10" would not match. Index 0 is sent twice, as
    // start and complete, which gives the two lines; index 4 gives the single "level_5".
    EXPECT_EQ(CountLines("\"level_1\""), 2);
    EXPECT_EQ(CountLines("\"Start\""), 1);
    EXPECT_EQ(CountLines("\"Complete\""), 1);
    EXPECT_EQ(CountLines("\"level_5\""), 1);
    EXPECT_EQ(CountLines("\"Fail\""), 1);
    // The publisher's level notices carry the same one-based numbers.
    int publisherLevelOne = 0;
    for (const auto& l : Lines())
        if (l.find("\"level\":1") != std::string::npos) ++publisherLevelOne;
    EXPECT_EQ(publisherLevelOne, 3) << "level start, attribution level completed, level completed";
}

TEST_F(AnalyticsTest, SecondManagerRemovesItself) {
    auto& first = Platform::SceneObject::Create("AnalyticsManager").AddComponent<AnalyticsManager>();
    // The Ref is how the test sees the removal. No frame is stepped before it is checked, so it
    // must already read as empty when AddComponent returns.
    Platform::Ref<Platform::SceneObject> second = Platform::SceneObject::Create("AnalyticsManager2");
    second->AddComponent<AnalyticsManager>();
    EXPECT_FALSE(second);
    EXPECT_EQ(AnalyticsManager::Instance(), &first);
}

}  // namespace
