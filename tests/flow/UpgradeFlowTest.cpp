// The upgrade house played from outside: with money in a prepared save, the car is driven into the
// upgrade house by a drag, every affordable upgrade is bought with the popup's buttons and the
// popup is closed; --state-out shows the levels, the money left and what changed on the vehicle
// (spikes on the roller, top speed, wheel set, cargo capacity), and a new run reads them back.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <utility>

namespace {

using Json = nlohmann::json;

// The authored start speed of the car with no speed upgrade (world units per second).
constexpr double AuthoredSpeed = 9.0;
// The frame of the tap on the start screen: the first level is loaded and shown well before.
constexpr int TapFrame = 300;

class UpgradeFlowTest : public Testing::FlowRun {
protected:
    // Runs the game for `frames` frames with the script, saving into the folder `data`.
    Json Run(const std::string& name, const std::string& data, const std::string& script, int frames) {
        const std::string input = WriteFile(name + ".jsonl", script);
        const Result run = RunGame(name, "--headless --seed 7 --frames " + std::to_string(frames) + " --data-dir \"" +
                                             PathOf(data) + "\" --input \"" + input + "\"");
        EXPECT_EQ(run.Code, 0) << "the run " << name << " failed:\n" << run.Output;
        EXPECT_FALSE(run.State.empty()) << "no state written by " << name;
        return run.State;
    }
    // Starts the save folder `data` with these values (prefs.json).
    void PrepareData(const std::string& data, const Json& prefs) {
        std::filesystem::create_directories(PathOf(data));
        WriteFile(data + "/prefs.json", prefs.dump());
    }
};

// A tap (down, then up a frame later) at a point of the 540 x 960 screen.
std::string TapScript(int frame, double x, double y) {
    std::ostringstream s;
    s << "{\"frame\": " << frame << ", \"pointer\": \"down\", \"x\": " << x << ", \"y\": " << y << "}\n"
      << "{\"frame\": " << frame + 1 << ", \"pointer\": \"up\", \"x\": " << x << ", \"y\": " << y << "}\n";
    return s.str();
}

// From the start screen the stick is pushed 112 degrees right of up the screen for 40 frames: the
// car turns towards the upgrade house at (5, 0, -5) and drives into its volume.
std::string DriveIntoTheUpgradeHouse() {
    std::ostringstream s;
    const double x0 = 270, y0 = 700, angle = 112 * std::numbers::pi / 180;
    s << "{\"frame\": " << TapFrame << ", \"pointer\": \"down\", \"x\": " << x0 << ", \"y\": " << y0 << "}\n";
    for (int i = 1; i <= 6; ++i) {
        const double d = 200.0 * i / 6;
        s << "{\"frame\": " << TapFrame + i << ", \"pointer\": \"move\", \"x\": " << x0 + d * std::sin(angle)
          << ", \"y\": " << y0 - d * std::cos(angle) << "}\n";
    }
    s << "{\"frame\": " << TapFrame + 40 << ", \"pointer\": \"up\", \"x\": " << x0 + 200 * std::sin(angle)
      << ", \"y\": " << y0 - 200 * std::cos(angle) << "}\n";
    return s.str();
}

TEST_F(UpgradeFlowTest, EveryAffordableUpgradeIsBoughtWithThePopupsButtonsAndChangesTheVehicle) {
    // 300 money covers the first level of all six upgrades (25 + 40 + 50 + 30 + 30 + 20 = 195).
    PrepareData("parked-data", {{"Money", 300}});
    PrepareData("bought-data", {{"Money", 300}});
    // The popup is in by frame 430: the four buy buttons of the roller tab, the car tab, its two
    // buy buttons, then the Close button (pixels of the 540 x 960 screen).
    const std::pair<double, double> taps[] = {{437, 512}, {437, 616}, {437, 720}, {437, 824},
                                              {342, 430}, {437, 512}, {437, 616}, {270, 908}};
    std::string script = DriveIntoTheUpgradeHouse();
    int frame = 430;
    for (const auto& [x, y] : taps) {
        script += TapScript(frame, x, y);
        frame += 12;
    }
    const int closed = frame;

    // Parked, nothing tapped yet.
    const Json parked = Run("parked", "parked-data", DriveIntoTheUpgradeHouse(), closed);
    ASSERT_TRUE(parked.contains("upgradeEffects")) << parked.dump();
    EXPECT_EQ(parked["pages"], Json::parse(R"(["GameplayPage", "UpgradePopup"])"));
    EXPECT_EQ(parked["money"], 300);
    EXPECT_NEAR(parked["vehicle"]["position"][0].get<double>(), 5.0, 0.3) << "parked at the house's point";
    EXPECT_NEAR(parked["vehicle"]["position"][2].get<double>(), 0.2, 0.3);
    const Json& before = parked["upgradeEffects"];

    // After the purchases and the close, one second of the Up key measures the new top speed.
    script += "{\"frame\": " + std::to_string(closed + 40) + ", \"key\": \"Up\", \"down\": true}\n";
    const Json bought = Run("bought", "bought-data", script, closed + 100);
    ASSERT_TRUE(bought.contains("upgradeEffects")) << bought.dump();
    EXPECT_EQ(bought["pages"], Json::parse(R"(["GameplayPage"])")) << "Close hid the popup";
    EXPECT_EQ(bought["money"], 300 - 195);
    for (const char* key : {"SpikeRings", "NumberOfSpikes", "SpikeSize", "RotationSpeed", "CarSpeed", "Capacity"})
        EXPECT_EQ(bought["upgrades"][key], 0) << key;
    const Json& after = bought["upgradeEffects"];
    // One more ring and one more spike per ring: 1 x 1 before, 2 x 2 after.
    EXPECT_EQ(before["spikes"], 1);
    EXPECT_EQ(after["spikes"], 4);
    EXPECT_EQ(after["spikeRings"], 2);
    EXPECT_GT(after["rollerRotationSpeed"].get<double>(), before["rollerRotationSpeed"].get<double>());
    EXPECT_GT(after["damage"].get<int>(), before["damage"].get<int>());
    EXPECT_EQ(before["wheelSet"], "Wheels0");
    EXPECT_EQ(after["wheelSet"], "Wheels1");
    // The first speed level adds a tenth, the first capacity level ten slots.
    EXPECT_NEAR(after["topSpeed"].get<double>(), AuthoredSpeed * 1.1, 1e-3);
    EXPECT_NEAR(bought["vehicle"]["speed"].get<double>(), AuthoredSpeed * 1.1, 0.03 * AuthoredSpeed)
        << "the released car drives at the bought speed";
    EXPECT_EQ(before["cargoCapacity"], 20);
    EXPECT_EQ(after["cargoCapacity"], 30);

    // A new run on the same save starts with what was bought.
    const Json again = Run("again", "bought-data", "", TapFrame);
    EXPECT_EQ(again["money"], 300 - 195);
    EXPECT_EQ(again["upgrades"], bought["upgrades"]);
    EXPECT_EQ(again["upgradeEffects"]["spikes"], 4);
    EXPECT_EQ(again["upgradeEffects"]["topSpeed"], after["topSpeed"]);
    EXPECT_EQ(again["upgradeEffects"]["cargoCapacity"], 30);
}

TEST_F(UpgradeFlowTest, TheCloseCrossAlsoReleasesTheVehicleAndNothingIsBought) {
    PrepareData("crossed-data", {{"Money", 300}});
    std::string script = DriveIntoTheUpgradeHouse() + TapScript(430, 486, 430);
    script += "{\"frame\": 480, \"key\": \"Up\", \"down\": true}\n";
    const Json crossed = Run("crossed", "crossed-data", script, 540);
    ASSERT_TRUE(crossed.contains("vehicle")) << crossed.dump();
    EXPECT_EQ(crossed["pages"], Json::parse(R"(["GameplayPage"])"));
    EXPECT_EQ(crossed["money"], 300);
    EXPECT_EQ(crossed["upgrades"]["SpikeRings"], -1);
    EXPECT_NEAR(crossed["vehicle"]["speed"].get<double>(), AuthoredSpeed, 0.03 * AuthoredSpeed)
        << "the released car drives again";
}

}  // namespace
