// The game played from outside: the real executable runs headless, fed only by an --input script
// (boot, tap the start area, hold and drag up and to the right), and its --state-out files show
// the vehicle driving at its authored speed, turned to the drag, and stopping on release.
#include "tests/flow/FlowRun.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

// The authored start speed of the car with no speed upgrade (world units per second).
constexpr double AuthoredSpeed = 9.0;
// The frame of the tap on the start screen: the first level is loaded and shown well before.
constexpr int TapFrame = 300;
constexpr double FrameSeconds = 1.0 / 60.0;

class FlowTest : public Testing::FlowRun {
protected:
    // Runs the game for `frames` frames with the script and returns its state file.
    Json Run(const std::string& name, const std::string& script, int frames) {
        const std::string input = WriteFile(name + ".jsonl", script);
        const Result run = RunGame(name, "--headless --seed 7 --frames " + std::to_string(frames) + " --data-dir \"" +
                                             PathOf(name + "-data") + "\" --input \"" + input + "\"");
        EXPECT_EQ(run.Code, 0) << "the run " << name << " failed:\n" << run.Output;
        EXPECT_FALSE(run.State.empty()) << "no state written by " << name;
        return run.State;
    }
};

// The pointer goes down on the start screen and is dragged over six frames 200 pixels along a line
// 30 degrees right of straight up, where it stays; it is released at `releaseFrame` (none: held).
std::string DragScript(int releaseFrame = -1) {
    std::ostringstream s;
    const double x0 = 270, y0 = 700, angle = 30 * std::numbers::pi / 180;
    s << "{\"frame\": " << TapFrame << ", \"pointer\": \"down\", \"x\": " << x0 << ", \"y\": " << y0 << "}\n";
    for (int i = 1; i <= 6; ++i) {
        const double d = 200.0 * i / 6;
        s << "{\"frame\": " << TapFrame + i << ", \"pointer\": \"move\", \"x\": " << x0 + d * std::sin(angle)
          << ", \"y\": " << y0 - d * std::cos(angle) << "}\n";
    }
    if (releaseFrame >= 0) {
        const double d = 200.0;
        s << "{\"frame\": " << releaseFrame << ", \"pointer\": \"up\", \"x\": " << x0 + d * std::sin(angle)
          << ", \"y\": " << y0 - d * std::cos(angle) << "}\n";
    }
    return s.str();
}

// The signed difference a - b of two headings in degrees, in -180..180 (headings may be 0..360).
double AngleBetween(double a, double b) {
    return std::remainder(a - b, 360.0);
}

double HorizontalDistance(const Json& a, const Json& b) {
    return std::hypot(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>());
}

// Degrees about +Y of the move from a to b, 0 along +Z, positive towards +X.
double HeadingOfMove(const Json& a, const Json& b) {
    return std::atan2(b[0].get<double>() - a[0].get<double>(), b[2].get<double>() - a[2].get<double>()) * 180 /
           std::numbers::pi;
}

TEST_F(FlowTest, DragFromTheStartScreenDrivesAtTheAuthoredSpeedTowardsTheDragAndReleaseStops) {
    const Json idle = Run("idle", "", TapFrame + 120);
    ASSERT_TRUE(idle.contains("vehicle")) << idle.dump();
    EXPECT_EQ(idle["pages"], Json::parse(R"(["TapToStart"])"));
    EXPECT_EQ(idle["vehicle"]["speed"].get<double>(), 0.0) << "nothing moves without a touch";

    // Held for one second, then for two: the second second is driven straight at full stick.
    const Json oneSecond = Run("hold1s", DragScript(), TapFrame + 60);
    const Json twoSeconds = Run("hold2s", DragScript(), TapFrame + 120);
    EXPECT_EQ(twoSeconds["pages"], Json::parse(R"(["GameplayPage"])"));
    const Json& p0 = idle["vehicle"]["position"];
    const Json& p1 = oneSecond["vehicle"]["position"];
    const Json& p2 = twoSeconds["vehicle"]["position"];
    EXPECT_GT(HorizontalDistance(p0, p1), 0.5 * AuthoredSpeed) << "the tap itself steers the car";
    const double measured = HorizontalDistance(p1, p2) / (60 * FrameSeconds);
    EXPECT_NEAR(measured, AuthoredSpeed, 0.1 * AuthoredSpeed);
    EXPECT_NEAR(twoSeconds["vehicle"]["speed"].get<double>(), AuthoredSpeed, 0.1 * AuthoredSpeed);
    // The drag points 30 degrees right of up the screen, which the car lays on the ground as +Z.
    const double turnedFrom = idle["vehicle"]["heading"].get<double>();
    EXPECT_NEAR(AngleBetween(turnedFrom, 0), 0.0, 1.0) << "the car starts facing +Z";
    EXPECT_NEAR(AngleBetween(twoSeconds["vehicle"]["heading"].get<double>(), 30), 0.0, 3.0);
    EXPECT_NEAR(AngleBetween(HeadingOfMove(p1, p2), 30), 0.0, 3.0);

    // Released after two seconds: one second later the car stands where the release left it.
    const Json released = Run("release", DragScript(TapFrame + 120), TapFrame + 180);
    // The drive stops; level 1's zombies chase the car and may nudge the stopped body a little.
    EXPECT_LT(released["vehicle"]["speed"].get<double>(), 0.02 * AuthoredSpeed);
    EXPECT_LT(HorizontalDistance(p2, released["vehicle"]["position"]), 0.1 * AuthoredSpeed)
        << "no more than a tenth of a second's drive after the release";
}

TEST_F(FlowTest, ArrowKeyDrivesLikeAHeldTouchOnceTheLevelIsStarted) {
    // A tap starts the level; then only the Up key is held, for one second.
    std::ostringstream script;
    script << "{\"frame\": " << TapFrame << ", \"pointer\": \"down\", \"x\": 270, \"y\": 700}\n"
           << "{\"frame\": " << TapFrame + 1 << ", \"pointer\": \"up\", \"x\": 270, \"y\": 700}\n"
           << "{\"frame\": " << TapFrame + 10 << ", \"key\": \"Up\", \"down\": true}\n";
    const Json idle = Run("idle", "", TapFrame + 10);
    const Json driven = Run("up", script.str(), TapFrame + 70);
    ASSERT_TRUE(driven.contains("vehicle")) << driven.dump();
    const Json& p0 = idle["vehicle"]["position"];
    const Json& p1 = driven["vehicle"]["position"];
    EXPECT_NEAR(HorizontalDistance(p0, p1), AuthoredSpeed, 0.15 * AuthoredSpeed);
    EXPECT_NEAR(AngleBetween(HeadingOfMove(p0, p1), 0), 0.0, 3.0) << "Up is up the screen: +Z";
    EXPECT_NEAR(driven["vehicle"]["speed"].get<double>(), AuthoredSpeed, 0.1 * AuthoredSpeed);
}

}  // namespace
