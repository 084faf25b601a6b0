// Sound in the real game, from outside: the start music plays from the boot, and driving into the
// first group of level 1 crushes zombies with a crunch each (close kills share one) and lands
// their loot in the cargo with only a handful of landing sounds for the pile.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

class SoundFlowTest : public Testing::FlowRun {};

// Down at frame 200 on the start screen, then held 150 pixels off, 60 degrees right of straight up.
std::string DriveIntoTheGroup() {
    std::ostringstream s;
    const double x0 = 270, y0 = 700, a = 60 * std::numbers::pi / 180;
    s << "{\"frame\": 200, \"pointer\": \"down\", \"x\": " << x0 << ", \"y\": " << y0 << "}\n";
    for (int i = 1; i <= 6; ++i)
        s << "{\"frame\": " << 200 + i << ", \"pointer\": \"move\", \"x\": " << x0 + 25.0 * i * std::sin(a)
          << ", \"y\": " << y0 - 25.0 * i * std::cos(a) << "}\n";
    return s.str();
}

TEST_F(SoundFlowTest, MusicFromTheBootAndACrunchPerKillWithAHandfulOfLandings) {
    const std::string input = WriteFile("drive.jsonl", DriveIntoTheGroup());
    const Result run = RunGame(
        "drive", "--headless --seed 7 --frames 330 --data-dir \"" + PathOf("data") + "\" --input \"" + input + "\"");
    ASSERT_EQ(run.Code, 0) << run.Output;
    const Json& sounds = run.State["sounds"];
    ASSERT_TRUE(sounds.is_object()) << run.State.dump();
    EXPECT_EQ(sounds["music"], "StartLevels");
    const int killed = run.State["zombies"]["killed"];
    const int crunches = sounds["played"]["ZombieCrushed"];
    const int landings = sounds["played"]["LootLanded"];
    const int cargo = run.State["cargo"]["count"];
    ASSERT_GE(killed, 2) << "the drive reaches the group";
    EXPECT_GE(crunches, 1);
    EXPECT_LE(crunches, killed);
    ASSERT_GE(cargo, 4) << "the loot went into the cargo";
    EXPECT_GE(landings, 1);
    EXPECT_LT(landings, cargo) << "a pile of loot landing plays fewer sounds than pickups";
}

}  // namespace
