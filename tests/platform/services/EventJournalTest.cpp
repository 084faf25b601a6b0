/*
 * Checks that analytics and publisher calls become JSON lines in a file, and when they get there.
 * Events wait in memory until the engine ends the frame or Flush is called, so the tests send,
 * step frames and then read the file back. The fixture opens the journal in a folder of its own;
 * the one test without it builds an engine itself to see the journal follow the player's data
 * folder. The last tests cover the publisher's initialised signal, which is raised in a later
 * frame step than the Start call, and services added while it is being raised.
 */
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/services/AnalyticsOutlet.h"
#include "platform/services/EventJournal.h"
#include "platform/services/PublisherServices.h"
#include "tests/support/EngineTest.h"

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Platform::AnalyticsOutlet;
using Platform::EventJournal;
using Platform::ProgressionStatus;
using Platform::PublisherServices;

// A file that does not exist gives an empty list, because the stream fails and the loop never
// starts. The tests rely on this when they expect zero lines before the first write.
std::vector<std::string> ReadLines(const fs::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

class EventJournalTest : public Testing::EngineTest {
protected:
    EventJournalTest() {
        // The process id keeps test runs going on at the same time apart, and the test name does
        // so within one process.
        _folder = fs::temp_directory_path() / ("crushline-events-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids come round again, and the journal appends, so lines left by an earlier run
        // would spoil the counts.
        fs::remove_all(_folder);
        EventJournal::Current().Open(_folder / "data");
    }
    ~EventJournalTest() override { fs::remove_all(_folder); }

    fs::path File() const { return _folder / "data" / EventJournal::FileName; }

    fs::path _folder;
};

// Sends events from OnFrame and looks at the file later in the same frame.
struct Reporter : Platform::Component {
    fs::path File;
    // Starts at a value the test does not expect, so the check for 0 fails if OnAfterFrame never
    // ran.
    size_t LinesSeenAfterFrame = 99;
    bool Send = true;
    void OnFrame() override {
        if (!Send) return;
        AnalyticsOutlet::Current().DesignEvent("game_start");
        AnalyticsOutlet::Current().ProgressionEvent(ProgressionStatus::Start, "level_1");
        PublisherServices::Current().LevelStarted(1);
        PublisherServices::Current().LevelCompleted(1, true);
        PublisherServices::Current().AttributionLevelCompleted(1);
    }
    void OnAfterFrame() override {
        // Reads the file in the same frame that sent the events, then clears Send so that later
        // frames add none.
        if (Send) LinesSeenAfterFrame = ReadLines(File).size();
        Send = false;
    }
};

TEST_F(EventJournalTest, OneJsonLinePerEventWrittenAtTheEndOfTheFrame) {
    auto& reporter = Platform::SceneObject::Create("Reporter").AddComponent<Reporter>();
    reporter.File = File();
    StepFrames(1);
    EXPECT_EQ(reporter.LinesSeenAfterFrame, 0u);  // nothing on disk while the frame runs
    const auto lines = ReadLines(File());
    ASSERT_EQ(lines.size(), 5u);
    const char* expected[] = {
        R"("kind":"analytics.design","fields":{"name":"game_start"}})",
        R"("kind":"analytics.progression","fields":{"status":"Start","name":"level_1"}})",
        R"("kind":"publisher.level_start","fields":{"level":1}})",
        R"("kind":"publisher.level_completed","fields":{"level":1,"completed":true}})",
        R"("kind":"publisher.attribution_level_completed","fields":{"level":1}})",
    };
    for (size_t i = 0; i < 5; ++i) {
        // Searching backwards from position 0 can match at the very start only, so this means
        // "begins with". The time itself varies and is not compared.
        EXPECT_EQ(lines[i].rfind(R"({"time":)", 0), 0u) << lines[i];
        EXPECT_NE(lines[i].find(expected[i]), std::string::npos) << lines[i];
    }
    // Later frames append; nothing is rewritten.
    AnalyticsOutlet::Current().ProgressionEvent(ProgressionStatus::Complete, "level_1");
    // Send is false by now, so these two frames add just the Complete event: 5 + 1 = 6 lines.
    StepFrames(2);
    const auto after = ReadLines(File());
    ASSERT_EQ(after.size(), 6u);
    EXPECT_EQ(after[0], lines[0]);
    EXPECT_NE(after[5].find(R"("status":"Complete")"), std::string::npos);
}

TEST_F(EventJournalTest, TextIsEscapedAndShutdownFlushes) {
    AnalyticsOutlet::Current().DesignEvent("quote\" and\nnewline");
    // No frame has ended yet, so the event is still waiting and the file has no lines.
    EXPECT_EQ(ReadLines(File()).size(), 0u);
    (void)EventJournal::Current().Flush();
    const auto lines = ReadLines(File());
    // A raw line break in the text would make ReadLines return two lines. The search below is for
    // a backslash followed by a letter n, not for a real line break.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find(R"(quote\" and\nnewline)"), std::string::npos) << lines[0];
}

TEST_F(EventJournalTest, UnwritableFolderWarnsOnceAndGoesOn) {
    fs::create_directories(_folder);
    // The stream is a temporary and closes at the end of this statement, so the file is in place
    // before Open is given its path as a folder.
    std::ofstream(_folder / "blocker") << "a file where the folder should be";
    EventJournal::Current().Open(_folder / "blocker");
    AnalyticsOutlet::Current().DesignEvent("a");
    StepFrames(1);
    AnalyticsOutlet::Current().DesignEvent("b");
    StepFrames(1);
    // Two events in two frames mean two failed writes but one warning. Nothing pending afterwards
    // shows that failed events are dropped, not piled up for as long as the game runs.
    EXPECT_EQ(Log.Count("cannot write"), 1);
    EXPECT_EQ(EventJournal::Current().PendingCount(), 0u);
}

TEST(EventJournal, FollowsThePlayersDataFolderWhenNotOpened) {
    const fs::path folder = fs::temp_directory_path() / ("crushline-events-prefs-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    {
        // The inner block destroys the engine before the folder is removed.
        Platform::Engine engine;
        AnalyticsOutlet::Current().DesignEvent("before");  // no data folder yet: dropped at the frame's end
        engine.RunFrame(1.f / 60.f);
        Platform::Prefs::Open(folder);
        AnalyticsOutlet::Current().DesignEvent("after");
        engine.RunFrame(1.f / 60.f);
        const auto lines = ReadLines(folder / EventJournal::FileName);
        // Exactly one line shows that the first event was not held back until a folder became
        // known.
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(R"("name":"after")"), std::string::npos) << lines[0];
    }
    fs::remove_all(folder);
}

// Counts OnInitialized raises and remembers the frame of the first.
struct InitWatcher {
    int Raised = 0;
    int64_t Frame = -1;
    void OnInit() {
        // Raised goes on counting, while Frame keeps the first raise, so a repeated signal shows
        // in the count and does not hide when it first came.
        if (Raised++ == 0) Frame = Platform::Time::FrameCount();
    }
};

struct Starter : Platform::Component {
    int64_t StartFrame = -1;
    void OnFrame() override {
        // Start is called once, from inside a frame; StartFrame doubles as the flag that it has
        // been done.
        if (StartFrame >= 0) return;
        StartFrame = Platform::Time::FrameCount();
        PublisherServices::Current().Start();
    }
};

TEST_F(EventJournalTest, PublisherInitialisedComesOnceAFrameAfterStart) {
    InitWatcher watcher;
    // The watcher is passed by address, so it has to outlive the frames stepped below.
    PublisherServices::Current().OnInitialized.Subscribe(&watcher, &InitWatcher::OnInit);
    StepFrames(2);
    auto& starter = Platform::SceneObject::Create("Boot").AddComponent<Starter>();
    StepFrames(1);  // Start runs in this frame
    EXPECT_TRUE(PublisherServices::Current().IsStarted());
    EXPECT_EQ(watcher.Raised, 0);
    EXPECT_FALSE(PublisherServices::Current().IsInitialized());
    StepFrames(1);
    EXPECT_EQ(watcher.Raised, 1);
    // Frames count from 0: two go by as 0 and 1, Start runs in 2 and the signal comes in 3.
    EXPECT_EQ(watcher.Frame, starter.StartFrame + 1);
    PublisherServices::Current().Start();  // a second start changes nothing
    StepFrames(5);
    EXPECT_EQ(watcher.Raised, 1);
    const auto lines = ReadLines(File());
    // The second Start leaves no line in the journal either.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("publisher.start"), std::string::npos);
    EXPECT_NE(lines[1].find("publisher.initialized"), std::string::npos);
}

TEST_F(EventJournalTest, PublisherStartedBetweenFramesIsReadyInTheNextFrame) {
    InitWatcher watcher;
    PublisherServices::Current().OnInitialized.Subscribe(&watcher, &InitWatcher::OnInit);
    StepFrames(3);
    PublisherServices::Current().Start();
    EXPECT_EQ(watcher.Raised, 0);  // never inside Start itself
    StepFrames(1);
    EXPECT_EQ(watcher.Raised, 1);
    // The three frames before were 0 to 2. Called between frames, Start is answered in the very
    // next one, with no extra frame of waiting.
    EXPECT_EQ(watcher.Frame, 3);
}

// Services that a subscriber brings in while the engine walks its services.
template <int N>
struct LateService : Platform::EngineService {
    // Each N makes a type of its own, and services are looked up by type, so 24 numbers give 24
    // separate services.
    int Frames = 0;
    void EndFrame() override { ++Frames; }
};

// The fold over the comma operator makes one call per number, in rising order, so 23 is added
// last.
template <int... N>
void AddLateServices(std::integer_sequence<int, N...>) {
    (Platform::Engine::Current().GetOrAddService<LateService<N>>(), ...);
}

TEST_F(EventJournalTest, InitialisedSubscribersMayBringInMoreServices) {
    // This runs while the engine is going through its services. Adding 24 at once makes the
    // collection grow in the middle of that walk, which must neither break it nor skip anyone.
    PublisherServices::Current().OnInitialized.Subscribe([] {
        AnalyticsOutlet::Current().DesignEvent("game_start");
        AddLateServices(std::make_integer_sequence<int, 24>{});
    });
    (void)Engine().GetOrAddService<LateService<100>>();  // walked after the publisher's hook
    // Started between frames, so the signal comes in the first of the three frames. A service that
    // joined one frame late would count 2 instead of 3.
    PublisherServices::Current().Start();
    StepFrames(3);
    auto* late = Engine().FindService<LateService<23>>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->Frames, 3);  // it joined the frame in which it was added
    // The start, the initialised signal and the game_start event sent from inside the subscriber.
    EXPECT_EQ(ReadLines(File()).size(), 3u);
}

}  // namespace
