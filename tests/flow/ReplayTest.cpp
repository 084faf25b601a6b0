// Record and replay: a run written with --record and played back with --replay ends in the same
// state, field by field; a damaged recording is refused before the first frame.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <sstream>
#include <string>

namespace {

class ReplayTest : public Testing::FlowRun {};

// Taps start, then steers in a slow figure of eight for `seconds` so that the car meets zombies.
std::string WanderScript(int seconds) {
    std::ostringstream s;
    s << "{\"frame\": 300, \"pointer\": \"down\", \"x\": 270, \"y\": 700}\n";
    for (int frame = 310; frame < 300 + seconds * 60; frame += 20) {
        const double t = frame / 60.0;
        s << "{\"frame\": " << frame << ", \"pointer\": \"move\", \"x\": " << 270 + 90 * std::sin(t * 0.7)
          << ", \"y\": " << 700 - 90 * std::cos(t * 0.35) << "}\n";
    }
    return s.str();
}

TEST_F(ReplayTest, ReplayEndsInTheRecordedStateFieldByField) {
    const std::string script = WriteFile("wander.jsonl", WanderScript(170));
    const std::string recording = PathOf("run.rec");
    const Result recorded = RunGame("recorded", "--headless --frames 10800 --data-dir \"" + PathOf("data") +
                                                    "\" --input \"" + script + "\" --record \"" + recording + "\"");
    ASSERT_EQ(recorded.Code, 0) << recorded.Output;
    ASSERT_TRUE(recorded.State.contains("vehicle")) << recorded.State.dump();
    EXPECT_GT(recorded.State["zombies"]["killed"].get<int>(), 0) << "the drive should meet zombies";

    const Result replayed = RunGame("replayed", "--replay \"" + recording + "\"");
    ASSERT_EQ(replayed.Code, 0) << replayed.Output;
    for (const auto& [key, value] : recorded.State.items()) EXPECT_EQ(replayed.State[key], value) << key;
    EXPECT_EQ(replayed.State.size(), recorded.State.size());

    // A replay into a data folder starts it from the recorded save, so the saved values match too.
    const Result again = RunGame("again", "--replay \"" + recording + "\" --data-dir \"" + PathOf("data2") + "\"");
    ASSERT_EQ(again.Code, 0) << again.Output;
    EXPECT_EQ(again.State, recorded.State);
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
