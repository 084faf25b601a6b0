// The settings from the start screen, played from outside: a tap on the settings button opens the
// popup, a tap on the master volume slider sets and saves the volume, and "reset progress" asks
// first: keeping goes back with nothing lost, confirming wipes the progress (not the settings) and
// the game boots afresh at level 1 while the run goes on.
#include "tests/flow/FlowRun.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

// Pixels of the 540 x 960 screen, origin top-left.
struct Tap {
    int Frame;
    int X, Y;
};
constexpr Tap SettingsButton{200, 460, 40};
constexpr Tap MasterSliderQuarter{260, 175, 305};
constexpr Tap ResetButton{320, 270, 642};
constexpr Tap KeepButton{380, 270, 598};
constexpr Tap ConfirmButton{380, 270, 518};

std::string TapScript(std::initializer_list<Tap> taps) {
    std::ostringstream s;
    for (const Tap& t : taps) {
        s << "{\"frame\": " << t.Frame << ", \"pointer\": \"down\", \"x\": " << t.X << ", \"y\": " << t.Y << "}\n";
        s << "{\"frame\": " << t.Frame + 2 << ", \"pointer\": \"up\", \"x\": " << t.X << ", \"y\": " << t.Y << "}\n";
    }
    return s.str();
}

class SettingsFlowTest : public Testing::FlowRun {
protected:
    Result Run(const std::string& name, std::initializer_list<Tap> taps, int frames) {
        const std::string input = WriteFile(name + ".jsonl", TapScript(taps));
        Result run = RunGame(name, "--headless --seed 3 --start-level 3 --frames " + std::to_string(frames) +
                                       " --data-dir \"" + PathOf("data") + "\" --input \"" + input + "\"");
        EXPECT_EQ(run.Code, 0) << run.Output;
        return run;
    }
    [[nodiscard]] std::string SavedText() const {
        std::ostringstream s;
        s << std::ifstream(PathOf("data") + "/prefs.json").rdbuf();
        return s.str();
    }
};

TEST_F(SettingsFlowTest, ResetAsksFirstThenWipesTheProgressKeepsTheSettingsAndBootsAfresh) {
    const Result kept = Run("keep", {SettingsButton, MasterSliderQuarter, ResetButton, KeepButton}, 460);
    EXPECT_EQ(kept.State["level"], 3) << "keeping playing loses nothing";
    EXPECT_EQ(kept.Output.find("progress reset"), std::string::npos);
    const Json saved = Json::parse(SavedText());
    ASSERT_TRUE(saved.dump().find("MasterVolume") != std::string::npos) << saved.dump();

    const Result reset = Run("reset", {SettingsButton, ResetButton, ConfirmButton}, 700);
    EXPECT_NE(reset.Output.find("progress reset"), std::string::npos) << reset.Output;
    EXPECT_NE(reset.Output.find("the game starts afresh"), std::string::npos);
    EXPECT_EQ(reset.State["level"], 0) << "back at level 1";
    EXPECT_EQ(reset.State["pages"], Json::array({"TapToStart"})) << "the new boot shows the start screen";
    const std::string after = SavedText();
    EXPECT_NE(after.find("MasterVolume"), std::string::npos) << "the settings survive the reset: " << after;
    EXPECT_EQ(after.find("\"Level\""), std::string::npos) << after;
}

}  // namespace
