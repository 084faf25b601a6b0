// A booster taken through scripted input only: on level 2 of a copy of the content with a magnet
// placed just ahead of the start, the vehicle drives onto it, the popup offers it, a tap on the
// take button starts the buff, and the state file shows the buff running and the offer gone.
#include "tests/flow/FlowRun.h"

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// Frames: the start tap, the drive (half a second of the Up key) and the tap on the take button,
// which is at (342, 748) on the 540 x 960 screen while the popup is shown.
constexpr int TapFrame = 300;
constexpr int TakeFrame = 400;

class BoosterFlowTest : public Testing::FlowRun {
protected:
    // The game's content with a magnet 6 units ahead of the vehicle's start on level 2.
    std::string ContentWithMagnet() {
        const fs::path content = _dir / "content";
        fs::copy(CRUSHLINE_CONTENT_DIR, content, fs::copy_options::recursive);
        const fs::path level = content / "scenes" / "Level2.json";
        Json scene = Json::parse(std::ifstream(level));
        scene["objects"].push_back(
            {{"template", "templates/Boosters/MagnetBooster.json"}, {"name", "TestMagnet"}, {"position", {0, 0, 6}}});
        std::ofstream(level) << scene.dump(1);
        return content.string();
    }

    Result Play(const std::string& name, const std::string& content, const std::string& script, int frames) {
        const std::string input = WriteFile(name + ".jsonl", script);
        return RunGame(name, "--headless --seed 7 --start-level 1 --frames " + std::to_string(frames) +
                                 " --content-dir \"" + content + "\" --data-dir \"" + PathOf(name + "-data") +
                                 "\" --input \"" + input + "\"");
    }
};

TEST_F(BoosterFlowTest, DrivingOntoAMagnetOffersItAndTheTakeButtonStartsItsBuff) {
    const std::string content = ContentWithMagnet();
    const std::string drive = "{\"frame\": " + std::to_string(TapFrame) +
                              ", \"pointer\": \"down\", \"x\": 270, \"y\": 700}\n"
                              "{\"frame\": " +
                              std::to_string(TapFrame + 1) +
                              ", \"pointer\": \"up\", \"x\": 270, \"y\": 700}\n"
                              "{\"frame\": " +
                              std::to_string(TapFrame + 10) +
                              ", \"key\": \"Up\", \"down\": true}\n"
                              "{\"frame\": " +
                              std::to_string(TapFrame + 40) + ", \"key\": \"Up\", \"down\": false}\n";
    const std::string take = "{\"frame\": " + std::to_string(TakeFrame) +
                             ", \"pointer\": \"down\", \"x\": 342, \"y\": 748}\n"
                             "{\"frame\": " +
                             std::to_string(TakeFrame + 1) + ", \"pointer\": \"up\", \"x\": 342, \"y\": 748}\n";

    const Result offered = Play("offered", content, drive, TakeFrame);
    ASSERT_EQ(offered.Code, 0) << offered.Output;
    ASSERT_TRUE(offered.State.contains("boosters")) << offered.State.dump();
    EXPECT_EQ(offered.State["level"], 1);
    EXPECT_EQ(offered.State["boosters"]["offered"], "TestMagnet");
    EXPECT_TRUE(offered.State["boosters"]["buffs"].empty());
    EXPECT_EQ(offered.State["pages"], Json::parse(R"(["GameplayPage", "BoosterPopup"])"));

    // One second after the tap: the buff has run for 59 frames of its 10 s, and the popup is gone.
    const Result taken = Play("taken", content, drive + take, TakeFrame + 60);
    ASSERT_EQ(taken.Code, 0) << taken.Output;
    const Json& boosters = taken.State["boosters"];
    EXPECT_TRUE(boosters["offered"].is_null());
    ASSERT_EQ(boosters["buffs"].size(), 1u) << boosters.dump();
    EXPECT_EQ(boosters["buffs"][0]["type"], "Magnet");
    EXPECT_NEAR(boosters["buffs"][0]["remaining"].get<double>(), 10.0 - 59.0 / 60.0, 0.05);
    EXPECT_EQ(taken.State["pages"], Json::parse(R"(["GameplayPage"])"));
}

}  // namespace
