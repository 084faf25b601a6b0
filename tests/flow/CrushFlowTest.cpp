// Crushing through --input only: from the start of level 1 the car drives into the nearest group
// ahead (north-east of the platform), circles in it, then goes round the houses to the group south
// of the platform and circles there. Zombies chase and are knocked over, then die; the state shows
// the kills and the level's progress, and once the open-next-level star (0.6) is passed the map
// house is unlocked.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr int TapFrame = 300;
constexpr int LevelOneZombies = 20;

// The stick held from the tap on: at each (frame, heading) the finger moves to a full deflection
// pointing `heading` degrees right of straight up the screen (0 = +Z on the ground, 90 = +X).
std::string StickScript(const std::vector<std::pair<int, double>>& headings) {
    std::ostringstream s;
    const double x0 = 270, y0 = 700, reach = 200;
    s << "{\"frame\": " << TapFrame << ", \"pointer\": \"down\", \"x\": " << x0 << ", \"y\": " << y0 << "}\n";
    for (const auto& [frame, heading] : headings) {
        const double a = heading * std::numbers::pi / 180;
        s << "{\"frame\": " << frame << ", \"pointer\": \"move\", \"x\": " << x0 + reach * std::sin(a)
          << ", \"y\": " << y0 - reach * std::cos(a) << "}\n";
    }
    return s.str();
}

// Circling: the heading turns 3 degrees a frame (a tight circle at full speed) from `from`.
void Circle(std::vector<std::pair<int, double>>& route, int start, int frames, double from) {
    for (int f = start; f < start + frames; f += 5) route.emplace_back(f, from + (f - start) * 3.0);
}

class CrushFlowTest : public Testing::FlowRun {
protected:
    Json Run(const std::string& name, const std::string& script, int frames) {
        const std::string input = WriteFile(name + ".jsonl", script);
        const Result run = RunGame(name, "--headless --seed 7 --frames " + std::to_string(frames) + " --data-dir \"" +
                                             PathOf(name + "-data") + "\" --input \"" + input + "\"");
        EXPECT_EQ(run.Code, 0) << "the run " << name << " failed:\n" << run.Output;
        EXPECT_EQ(run.Output.find("[error]"), std::string::npos) << run.Output;
        return run.State;
    }
};

TEST_F(CrushFlowTest, DrivingIntoTheGroupsKillsZombiesRaisesTheProgressAndUnlocksTheMapHouse) {
    // North-east at 43 degrees into the group at (11, 11.7); circle; south past the upgrade house;
    // west to the group at (-6.4, -12.1); circle.
    std::vector<std::pair<int, double>> route{{TapFrame + 1, 43}};
    const int reached = 380, south = reached + 320, west = south + 120, second = west + 60, end = second + 700;
    Circle(route, reached, south - reached, 43);
    route.emplace_back(south, 180);
    route.emplace_back(west, 270);
    Circle(route, second, end - second, 270);
    const std::string script = StickScript(route);

    const Json before = Run("before", "", TapFrame);
    ASSERT_TRUE(before.contains("zombies")) << before.dump();
    EXPECT_EQ(before["zombies"]["count"], LevelOneZombies);
    EXPECT_EQ(before["zombies"]["chasing"], 0) << "nobody chases the car parked on the platform";
    EXPECT_EQ(before["mapHouse"]["unlocked"], false);

    // In the first group: zombies chase the car and the roller knocks them over.
    const Json into = Run("into", script, reached);
    EXPECT_GT(into["zombies"]["chasing"].get<int>(), 0);
    EXPECT_GT(into["zombies"]["fallen"].get<int>() + into["zombies"]["killed"].get<int>(), 0);

    // After circling there: kills, the progress is their share, the map house still locked.
    const Json first = Run("first", script, south);
    const int firstKills = first["zombies"]["killed"];
    EXPECT_GT(firstKills, 3);
    EXPECT_LT(firstKills, 12) << "one group of ten cannot reach the 0.6 star";
    EXPECT_NEAR(first["zombies"]["progress"].get<double>(), double(firstKills) / LevelOneZombies, 1e-6);
    EXPECT_EQ(first["zombies"]["live"], LevelOneZombies - firstKills);
    EXPECT_EQ(first["zombies"]["nextLevelUnlocked"], false);
    EXPECT_EQ(first["mapHouse"]["unlocked"], false);

    // After the second group: past the open-next-level star, and the map house is open.
    const Json done = Run("done", script, end);
    const int kills = done["zombies"]["killed"];
    EXPECT_GE(kills, 12) << done.dump();
    EXPECT_GE(done["zombies"]["progress"].get<double>(), 0.6 - 1e-6);
    EXPECT_EQ(done["zombies"]["nextLevelUnlocked"], true);
    EXPECT_EQ(done["mapHouse"]["unlocked"], true);
    EXPECT_GT(done["cargo"]["count"].get<int>(), 0) << "the kills' loot went into the cargo";
}

}  // namespace
