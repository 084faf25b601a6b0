// The game at low frame rates: with several physics steps in each frame (also in the frames in
// which the first level is still loading) the car drives into level 1's yard wall and stops there
// on the ground, where a run at 60 frames per second stops.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <sstream>
#include <string>

namespace {

class LowFrameRateTest : public Testing::FlowRun {
protected:
    // Pressed 3.4 s in, dragged down and right, held until 7 s: the car drives into the wall to its
    // right. Returns the state after 9 s of frames of `frameSeconds`.
    Json DriveIntoTheWall(const std::string& name, double frameSeconds) {
        auto frame = [&](double seconds) { return static_cast<int>(std::lround(seconds / frameSeconds)); };
        std::ostringstream s;
        s << "{\"frame\": " << frame(3.4) << ", \"pointer\": \"down\", \"x\": 270, \"y\": 700}\n"
          << "{\"frame\": " << frame(3.4) + 1 << ", \"pointer\": \"move\", \"x\": 300, \"y\": 660}\n"
          << "{\"frame\": " << frame(3.4) + 2 << ", \"pointer\": \"move\", \"x\": 330, \"y\": 620}\n"
          << "{\"frame\": " << frame(7.0) << ", \"pointer\": \"up\", \"x\": 330, \"y\": 620}\n";
        const std::string input = WriteFile(name + ".jsonl", s.str());
        const Result run = RunGame(name, "--headless --seed 7 --frames " + std::to_string(frame(9.0)) +
                                             " --frame-seconds " + std::to_string(frameSeconds) + " --data-dir \"" +
                                             PathOf(name + "-data") + "\" --input \"" + input + "\"");
        EXPECT_EQ(run.Code, 0) << "the run " << name << " failed:\n" << run.Output;
        return run.State;
    }
    static double HorizontalDistance(const Json& a, const Json& b) {
        return std::hypot(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>());
    }
};

TEST_F(LowFrameRateTest, TheCarStopsAtTheYardWallOnTheGroundAsAtSixtyFrames) {
    const Json smooth = DriveIntoTheWall("smooth", 1.0 / 60.0);
    const Json slow = DriveIntoTheWall("slow", 0.05);
    ASSERT_TRUE(smooth.contains("vehicle") && slow.contains("vehicle")) << slow.dump();
    const Json& atWall = smooth["vehicle"]["position"];
    const Json& slowEnd = slow["vehicle"]["position"];
    EXPECT_GT(HorizontalDistance(Json::array({0, 0, 0}), atWall), 20.0) << "the drive reaches the wall";
    EXPECT_NEAR(atWall[1].get<double>(), 0.0, 0.05);
    EXPECT_NEAR(slowEnd[1].get<double>(), 0.0, 0.05) << "the car stays on the ground";
    EXPECT_LT(HorizontalDistance(atWall, slowEnd), 0.5) << "and stops at the wall where the smooth run stops";
}

}  // namespace
