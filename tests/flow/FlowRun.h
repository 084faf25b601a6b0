// The shared fixture of the flow tests: each test gets its own work folder, and RunGame runs the
// real executable there with the arguments given, returning its exit code, its output and the
// --state-out object it wrote.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace Testing {

class FlowRun : public ::testing::Test {
protected:
    using Json = nlohmann::json;

    // Where the finger rests for the stick and how far a full (or a crawling) stick is from it, in
    // pixels of the 540 x 960 screen; the first touch lands on the start screen once level 1 shows.
    static constexpr double StickX = 270, StickY = 700, FullStick = 150, SlowStick = 25;
    static constexpr int TapFrame = 300;

    /// One leg of a drive: hold a heading (0 is up the screen, +Z; 90 is right, +X), or turn from
    /// one heading to another over the leg, with the stick pushed `stick` pixels.
    struct Leg {
        double from, to, seconds, stick = FullStick;
    };

    /// Writes the touch of the legs to `out` (one touch held throughout from `TapFrame`; it also
    /// starts the level) and its release; returns the frame after the release.
    static int StickScript(const std::vector<Leg>& legs, std::ostringstream& out) {
        int frame = TapFrame;
        auto event = [&](const char* kind, double x, double y) {
            out << R"({"frame": )" << frame++ << R"(, "pointer": ")" << kind << R"(", "x": )" << x << R"(, "y": )" << y
                << "}\n";
        };
        double x = StickX, y = StickY;
        bool first = true;
        for (const Leg& leg : legs) {
            const int frames = int(std::lround(leg.seconds * 60));
            for (int i = 0; i < frames; ++i) {
                const double heading = leg.from + (leg.to - leg.from) * i / std::max(1, frames - 1);
                const double a = heading * std::numbers::pi / 180;
                const double tx = StickX + leg.stick * std::sin(a), ty = StickY - leg.stick * std::cos(a);
                if (first) {
                    // The finger goes down and slides out to the first heading over four frames.
                    event("down", x, y);
                    for (int k = 1; k <= 4; ++k)
                        event("move", StickX + (tx - StickX) * k / 4, StickY + (ty - StickY) * k / 4);
                    first = false;
                } else {
                    event("move", tx, ty);
                }
                x = tx;
                y = ty;
            }
        }
        event("up", x, y);
        return frame;
    }

    struct Result {
        /// The process's exit code (-1 when it did not exit normally).
        int Code = -1;
        /// Its standard output and error.
        std::string Output;
        /// The --state-out object (empty object when none was written).
        Json State = Json::object();
    };

    FlowRun() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        _dir = std::filesystem::path(CRUSHLINE_FLOW_WORK_DIR) / info->test_suite_name() / info->name();
        std::filesystem::remove_all(_dir);
        std::filesystem::create_directories(_dir);
    }

    /// A path in this test's work folder.
    [[nodiscard]] std::string PathOf(const std::string& name) const { return (_dir / name).string(); }

    /// Runs `crushline <arguments> --state-out <name>.json`, output to <name>.log.
    /// `environment` goes in front of the command (for instance "env -u DISPLAY").
    Result RunGame(const std::string& name, const std::string& arguments, const std::string& environment = "") {
        const std::string state = PathOf(name + ".json"), log = PathOf(name + ".log");
        std::filesystem::remove(state);
        const std::string command = environment + " \"" CRUSHLINE_EXECUTABLE "\" " + arguments + " --state-out \"" +
                                    state + "\" > \"" + log + "\" 2>&1";
        const int status = std::system(command.c_str());
        Result result;
        result.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::ostringstream text;
        text << std::ifstream(log).rdbuf();
        result.Output = text.str();
        if (std::ifstream in(state); in) result.State = Json::parse(in);
        return result;
    }

    /// Writes `text` to a file of the work folder and returns its path.
    std::string WriteFile(const std::string& name, const std::string& text) const {
        std::ofstream(PathOf(name)) << text;
        return PathOf(name);
    }

    std::filesystem::path _dir;
};

}  // namespace Testing
