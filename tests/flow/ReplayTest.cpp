// Record and replay: a run written with --record and played back with --replay ends in the same
// state, field by field; a damaged recording is refused before the first frame.
#include "tests/flow/FlowRun.h"

#include <filesystem>
#include <sstream>
#include <string>

namespace {

class ReplayTest : public Testing::FlowRun {};

TEST_F(ReplayTest, AReplayOfALevelPlayedByTheAutoplayEndsInTheRecordedStateFieldByField) {
    // Level 1 and the start of level 2: driving, kills, loot, rewards, the map house and a level change.
    const std::string recording = PathOf("run.rec");
    const Result recorded = RunGame("recorded", "--headless --autoplay --levels 1 --data-dir \"" + PathOf("data") +
                                                    "\" --record \"" + recording + "\"");
    ASSERT_EQ(recorded.Code, 0) << recorded.Output;
    ASSERT_TRUE(recorded.State.contains("vehicle")) << recorded.State.dump();
    EXPECT_EQ(recorded.State["level"], 1);
    EXPECT_GT(recorded.State["frame"].get<int>(), 60 * 30) << "a level takes more than half a minute";

    const Result replayed = RunGame("replayed", "--replay \"" + recording + "\"");
    ASSERT_EQ(replayed.Code, 0) << replayed.Output;
    for (const auto& [key, value] : recorded.State.items()) EXPECT_EQ(replayed.State[key], value) << key;
    EXPECT_EQ(replayed.State.size(), recorded.State.size());

    // A replay into a data folder starts it from the recorded save, so the saved values match too.
    const Result again = RunGame("again", "--replay \"" + recording + "\" --data-dir \"" + PathOf("data2") + "\"");
    ASSERT_EQ(again.Code, 0) << again.Output;
    EXPECT_EQ(again.State, recorded.State);
    // A recording that starts from a save with progress replays from that save.
    const Result later = RunGame("later", "--headless --autoplay --levels 1 --data-dir \"" + PathOf("data") +
                                              "\" --record \"" + recording + "\"");
    ASSERT_EQ(later.Code, 0) << later.Output;
    EXPECT_EQ(later.State["level"], 2);
    EXPECT_EQ(RunGame("laterReplayed", "--replay \"" + recording + "\"").State, later.State);
}

TEST_F(ReplayTest, SurfacesAndContentChecksKeptBetweenRunsChangeNothingOfTheRun) {
    // Recorded with nothing kept between runs; replayed with a cache that is empty, then filled.
    const std::string recording = PathOf("run.rec"), cache = PathOf("cache");
    const Result recorded = RunGame("recorded", "--headless --autoplay --levels 1 --no-cache --data-dir \"" +
                                                    PathOf("data") + "\" --record \"" + recording + "\"");
    ASSERT_EQ(recorded.Code, 0) << recorded.Output;
    for (const char* run : {"cold", "warm"}) {
        const Result replayed = RunGame(run, "--replay \"" + recording + "\" --cache-dir \"" + cache + "\"");
        ASSERT_EQ(replayed.Code, 0) << run << ": " << replayed.Output;
        EXPECT_EQ(replayed.State, recorded.State) << run;
    }
    // The two levels' surfaces and the content's pass were kept.
    size_t surfaces = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(cache + "/nav")) ++surfaces;
    EXPECT_EQ(surfaces, 2u);
    EXPECT_TRUE(std::filesystem::is_directory(cache + "/contentpass"));
}

TEST_F(ReplayTest, WorkerThreadsHeldBackChangeNothingOfTheRun) {
    // Each run is replayed with every worker job made late on purpose, as a loaded machine makes
    // them now and then: a result used before its thread is done would change the end state.
    struct Case {
        const char* Name;
        std::string Arguments;
        int DelayMs;
    };
    const Case cases[] = {
        // A level change (the next level's file parsed off the main thread) and saves written
        // by the save's writer thread.
        {"level change", "--levels 1 --data-dir \"" + PathOf("data1") + "\"", 20},
        // A level whose crowd is updated on its worker thread while the frame goes on.
        {"crowd worker", "--start-level 6 --frames 900 --data-dir \"" + PathOf("data2") + "\"", 2},
    };
    for (const Case& c : cases) {
        const std::string recording = PathOf("run.rec");
        const Result recorded =
            RunGame("recorded", "--headless --autoplay " + c.Arguments + " --record \"" + recording + "\"");
        ASSERT_EQ(recorded.Code, 0) << c.Name << ": " << recorded.Output;
        const Result replayed =
            RunGame("replayed", "--replay \"" + recording + "\" --worker-delay " + std::to_string(c.DelayMs) +
                                    " --data-dir \"" + PathOf(std::string("replay-") + c.Name) + "\"");
        ASSERT_EQ(replayed.Code, 0) << c.Name << ": " << replayed.Output;
        ASSERT_FALSE(recorded.State.empty()) << c.Name;
        for (const auto& [key, value] : recorded.State.items())
            EXPECT_EQ(replayed.State[key], value) << c.Name << ": " << key;
    }
}

TEST_F(ReplayTest, ABadRecordingIsRefusedNamingTheLine) {
    struct Case {
        const char* Name;
        std::string Text;
        std::string Expected;
    };
    const std::string header = R"({"recording": 1, "seed": 3, "frameSeconds": 0.0166, "frames": 100})";
    const Case cases[] = {
        {"no header", "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 1}\n", "line 1: \"recording\" must be 1"},
        {"not json", "hello\n", "line 1: the first line must be the recording's header object"},
        {"event past the end", header + "\n{\"frame\": 100, \"pointer\": \"down\", \"x\": 1, \"y\": 1}\n",
         "line 2: frame 100 lies past the recording's 100 frames"},
        {"bad event", header + "\n\n{\"frame\": 5, \"pointer\": \"up\", \"x\": 1, \"y\": 1}\n", "line 3:"},
        {"bad saved value",
         R"({"recording": 1, "seed": 3, "frameSeconds": 0.0166, "frames": 9, "prefs": {"Money": 4}})",
         "line 1: saved value \"Money\""},
    };
    for (const Case& c : cases) {
        const std::string file = WriteFile("bad.rec", c.Text);
        const Result run = RunGame("bad", "--replay \"" + file + "\"");
        EXPECT_EQ(run.Code, 2) << c.Name;
        EXPECT_NE(run.Output.find(c.Expected), std::string::npos) << c.Name << ": " << run.Output;
        EXPECT_TRUE(run.State.empty()) << c.Name << ": no frame may run";
    }
}

}  // namespace
