// The docks' open east edge played from outside: the car driven over it and turned back at once
// catches its roller on the pier's top with its body hanging below it, above the fall height. The
// game puts it back on the platform instead of leaving it there.
#include "tests/flow/FlowRun.h"

#include <string>

namespace {

class OpenEdgeFlowTest : public Testing::FlowRun {};

TEST_F(OpenEdgeFlowTest, ACarCaughtOnTheDocksEdgeIsPutBackOnThePlatform) {
    // A moment up the screen, then east across the docks and over the edge (x = 40), then west.
    std::ostringstream script;
    const int released = StickScript({{0, 0, 0.6}, {90, 90, 5.02}, {270, 270, 3}}, script);
    const std::string input = WriteFile("edge.jsonl", script.str());
    const std::string common = "--headless --start-level 5 --input \"" + input + "\" --data-dir \"" + PathOf("data");

    // About a second after the edge: caught there, below the pier's top.
    const Result caught = RunGame("caught", common + "-caught\" --frames 710");
    ASSERT_EQ(caught.Code, 0) << caught.Output;
    const Json& hanging = caught.State["vehicle"]["position"];
    ASSERT_NEAR(hanging[0].get<double>(), 41.8, 0.5) << "the drive no longer catches the car on the edge";
    ASSERT_NEAR(hanging[1].get<double>(), -0.4, 0.1) << "the drive no longer catches the car on the edge";

    // Played on: back on the platform, and driven west on the pier by the stick still held.
    const Result back = RunGame("back", common + "-back\" --frames " + std::to_string(released + 30));
    ASSERT_EQ(back.Code, 0) << back.Output;
    EXPECT_NE(back.Output.find("the vehicle hangs off the ground"), std::string::npos) << back.Output;
    const Json& position = back.State["vehicle"]["position"];
    EXPECT_NEAR(position[1].get<double>(), 0.0, 0.05);
    EXPECT_LT(position[0].get<double>(), -5.0);
    EXPECT_GT(position[0].get<double>(), -40.0);
    EXPECT_LT(back.State["vehicle"]["speed"].get<double>(), 0.1);
}

}  // namespace
