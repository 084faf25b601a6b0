// The shared fixture of the flow tests: each test gets its own work folder, and RunGame runs the
// real executable there with the arguments given, returning its exit code, its output and the
// --state-out object it wrote.
#pragma once

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/wait.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace Testing {

class FlowRun : public ::testing::Test {
protected:
    using Json = nlohmann::json;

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
    Result RunGame(const std::string& name, const std::string& arguments) {
        const std::string state = PathOf(name + ".json"), log = PathOf(name + ".log");
        std::filesystem::remove(state);
        const std::string command =
            "\"" CRUSHLINE_EXECUTABLE "\" " + arguments + " --state-out \"" + state + "\" > \"" + log + "\" 2>&1";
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
