// Level 1 to level 2 played from outside, through --input only: the stick drives the car into the
// group on the right and turns it slowly on the spot so the roller sweeps the chasers, then to the
// group behind the platform, round the houses into the sell house and then into the map house. The kills open the next
// level, the house asks, a tap on OK changes the level; the state file and the events file show
// the result. The route is a fixed script on the fixed frame length, so it replays exactly.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

// The map house's OK button on the 540 x 960 screen.
constexpr double OkX = 167, OkY = 617;

class LevelLoopFlowTest : public Testing::FlowRun {
protected:
    Result Play(const std::string& name, const std::string& script, int frames) {
        const std::string input = WriteFile(name + ".jsonl", script);
        Result run = RunGame(name, "--headless --seed 7 --frames " + std::to_string(frames) + " --data-dir \"" +
                                       PathOf(name + "-data") + "\" --input \"" + input + "\"");
        EXPECT_EQ(run.Code, 0) << "the run " << name << " failed:\n" << run.Output;
        return run;
    }
    int EventCount(const std::string& name, const std::string& kind, const std::string& fields) {
        std::ifstream in(PathOf(name + "-data") + "/events.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) {
            const Json e = Json::parse(line);
            if (e["kind"] == kind && e["fields"] == Json::parse(fields)) ++n;
        }
        return n;
    }
};

TEST_F(LevelLoopFlowTest, KillingOpensTheMapHouseAndItsOkTakesTheCarToLevelTwo) {
    const std::vector<Leg> route = {
        {43, 43, 1.7},                     // up and right into the group beside the platform
        {43, 43 + 360 * 6, 6, SlowStick},  // crawl round on the spot: the roller sweeps the chasers
        {270, 270, 2.7},                   // left along the far side of the platform
        {180, 180, 2.6},                   // down past the houses
        {90, 90, 0.9},                     // right into the group behind them
        {90, 90 + 360 * 6, 6, SlowStick},  // sweep again
        {270, 270, 2.5},                   // left until the yard wall stops the car
        {0, 0, 1.4},                       // up beside the houses
        {90, 90, 1.4},                     // right, in front of the sell house
        {180, 180, 0.6},                   // down into it
        {180, 180, 3.0, 0},                // the finger at rest: the full cargo is sold
        {30, 30, 0.4},                     // out, up and right
        {180, 180, 1.2},                   // down into the map house's entrance
    };
    std::ostringstream drive;
    const int released = StickScript(route, drive);

    // Parked in the map house: the level is open and the question is up.
    const Result parked = Play("parked", drive.str(), released + 40);
    const Json& zombies = parked.State["zombies"];
    ASSERT_TRUE(zombies.is_object()) << parked.State.dump();
    EXPECT_EQ(zombies["count"], 20);
    EXPECT_GE(zombies["killed"].get<int>(), 12) << "the open-next-level star is at 0.6 of 20";
    EXPECT_TRUE(zombies["nextLevelUnlocked"].get<bool>());
    EXPECT_EQ(parked.State["level"], 0);
    // The cargo (20 bones at 1 each) was sold on the way; the first star paid 15.
    EXPECT_EQ(parked.State["cargo"]["count"], 0);
    EXPECT_EQ(parked.State["money"], 15 + 20);
    const Json& pages = parked.State["pages"];
    ASSERT_NE(std::find(pages.begin(), pages.end(), "NextLevelConfirmPopup"), pages.end())
        << "the house asks once the car is in: " << pages.dump();

    // OK, then time for the black screen to come and go.
    std::ostringstream confirmed;
    confirmed << drive.str() << R"({"frame": )" << released + 40 << R"(, "pointer": "down", "x": )" << OkX
              << R"(, "y": )" << OkY << "}\n"
              << R"({"frame": )" << released + 41 << R"(, "pointer": "up", "x": )" << OkX << R"(, "y": )" << OkY
              << "}\n";
    const Result next = Play("next", confirmed.str(), released + 40 + 150);
    const Json& s = next.State;
    EXPECT_EQ(s["level"], 1) << "the saved level is zero-based: level 2 is 1";
    EXPECT_EQ(s["pages"], Json::parse(R"(["TapToStart"])")) << "the start screen of level 2, the black screen gone";
    EXPECT_LT(std::hypot(s["vehicle"]["position"][0].get<double>(), s["vehicle"]["position"][2].get<double>()), 0.05);
    EXPECT_EQ(s["cargo"]["lootOnGround"], 0) << "no level-1 pickup is left lying in level 2";
    EXPECT_FALSE(s["zombies"]["nextLevelUnlocked"].get<bool>()) << "level 2 starts closed";
    EXPECT_GT(s["zombies"]["count"].get<int>(), 20) << "level 2's own zombies are counted";
    EXPECT_EQ(EventCount("next", "analytics.progression", R"({"status": "Start", "name": "level_1"})"), 1);
    EXPECT_EQ(EventCount("next", "analytics.progression", R"({"status": "Complete", "name": "level_1"})"), 1);
    EXPECT_EQ(EventCount("next", "analytics.progression", R"({"status": "Complete", "name": "level_2"})"), 0);
}

}  // namespace
