// Crushing through --input only: from the start of level 1 the car drives into the nearest group
// ahead (north-east of the platform) and crawls round on the spot so that the roller sweeps the
// chasers, then goes round the platform to the group behind the houses and sweeps again. Zombies
// chase and are knocked over, then die; the state shows the kills and the level's progress, and
// once the open-next-level star (0.6) is passed the map house is unlocked.
#include "tests/flow/FlowRun.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr int LevelOneZombies = 20;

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
    const std::vector<Leg> route = {
        {43, 43, 1.7},                     // up and right into the group beside the platform
        {43, 43 + 360 * 6, 6, SlowStick},  // crawl round on the spot: the roller sweeps the chasers
        {270, 270, 2.7},                   // left along the far side of the platform
        {180, 180, 2.6},                   // down past the houses
        {90, 90, 0.9},                     // right into the group behind them
        {90, 90 + 360 * 6, 6, SlowStick},  // sweep again
    };
    std::ostringstream drive;
    const int released = StickScript(route, drive);
    const std::string script = drive.str();
    const int reached = TapFrame + 102, swept = reached + 360;

    const Json before = Run("before", "", TapFrame);
    ASSERT_TRUE(before.contains("zombies")) << before.dump();
    EXPECT_EQ(before["zombies"]["count"], LevelOneZombies);
    EXPECT_EQ(before["zombies"]["chasing"], 0) << "nobody chases the car parked on the platform";
    EXPECT_EQ(before["mapHouse"]["unlocked"], false);

    // In the first group: zombies chase the car and the roller knocks them over.
    const Json into = Run("into", script, reached);
    EXPECT_GT(into["zombies"]["chasing"].get<int>(), 0) << into.dump();
    EXPECT_GT(into["zombies"]["fallen"].get<int>() + into["zombies"]["killed"].get<int>(), 0);

    // After sweeping it: kills, the progress is their share, the map house still locked.
    const Json first = Run("first", script, swept);
    const int firstKills = first["zombies"]["killed"];
    EXPECT_GT(firstKills, 3) << first.dump();
    EXPECT_LT(firstKills, 12) << "one group of ten cannot reach the 0.6 star";
    EXPECT_NEAR(first["zombies"]["progress"].get<double>(), double(firstKills) / LevelOneZombies, 1e-6);
    EXPECT_EQ(first["zombies"]["live"], LevelOneZombies - firstKills);
    EXPECT_EQ(first["zombies"]["nextLevelUnlocked"], false);
    EXPECT_EQ(first["mapHouse"]["unlocked"], false);

    // After the second group: past the open-next-level star, and the map house is open.
    const Json done = Run("done", script, released + 10);
    EXPECT_GE(done["zombies"]["killed"].get<int>(), 12) << done.dump();
    EXPECT_GE(done["zombies"]["progress"].get<double>(), 0.6 - 1e-6);
    EXPECT_EQ(done["zombies"]["nextLevelUnlocked"], true);
    EXPECT_EQ(done["mapHouse"]["unlocked"], true);
    EXPECT_GT(done["cargo"]["count"].get<int>(), 0) << "the kills' loot went into the cargo";
}

}  // namespace
