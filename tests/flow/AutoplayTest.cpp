// The game played end to end by the autoplay driver, headless and only through the pointer: levels
// from a fresh save, the exit code and reason of a run that gets stuck, a run killed mid-level that
// resumes from its save, and every scene of the build list loaded.
#include "tests/flow/FlowRun.h"

#include <unistd.h>
#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <string>
#include <thread>

namespace {

class AutoplayTest : public Testing::FlowRun {
protected:
    std::string DataArg(const std::string& name) { return " --data-dir \"" + PathOf(name) + "\""; }
};

// The number after `key` in a progress line such as "kills 19," (-1 when absent).
int FigureOf(const std::string& line, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(key + " (-?[0-9]+)"))) return -1;
    return std::stoi(m[1]);
}

TEST_F(AutoplayTest, FinishesTheFirstFiveLevelsFromAFreshSaveWithOneLinePerLevel) {
    const Result run = RunGame("five", "--headless --autoplay --levels 5 --seed 11" + DataArg("data"));
    ASSERT_EQ(run.Code, 0) << run.Output;
    std::istringstream lines(run.Output);
    std::string line;
    int expected = 1, lastMoney = 0;
    while (std::getline(lines, line)) {
        if (line.rfind("level ", 0) != 0) continue;
        EXPECT_EQ(line.rfind("level " + std::to_string(expected) + ": game ", 0), 0u) << line;
        EXPECT_GT(FigureOf(line, "kills"), 0) << line;
        const int money = FigureOf(line, "money");
        EXPECT_GE(money, 0) << line;
        lastMoney = money;
        ++expected;
    }
    EXPECT_EQ(expected, 6) << run.Output;
    EXPECT_NE(run.Output.find("autoplay: 5 of 5 levels finished"), std::string::npos) << run.Output;
    EXPECT_EQ(run.State["level"], 5) << "the saved level is the sixth";
    EXPECT_EQ(run.State["money"], lastMoney);
    EXPECT_EQ(run.State["pages"], Json::parse(R"(["TapToStart"])")) << "it stops on the next start screen";
}

TEST_F(AutoplayTest, AStuckRunEndsWithExitOneAndSaysWhy) {
    // Two game seconds without progress is less than the drive to the first zombie.
    const Result run = RunGame("stuck", "--headless --autoplay --levels 1 --stuck-after 2" + DataArg("data"));
    EXPECT_EQ(run.Code, 1) << run.Output;
    EXPECT_NE(run.Output.find("autoplay: 0 of 1 levels finished"), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("autoplay: stuck: level 1: no kill, sale, purchase or level change for 2 game seconds"),
              std::string::npos)
        << run.Output;
}

// The number after `key` in `line` as a decimal ("game 12.5 s"; -1 when absent).
double DecimalOf(const std::string& line, const std::string& key) {
    std::smatch m;
    if (!std::regex_search(line, m, std::regex(key + " (-?[0-9]+(\\.[0-9]+)?)"))) return -1;
    return std::stod(m[1]);
}

// The first line of `output` that starts with `prefix` (empty when none does).
std::string LineStarting(const std::string& output, const std::string& prefix) {
    std::istringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind(prefix, 0) == 0) return line;
    return "";
}

TEST_F(AutoplayTest, ARunEndedByItsFrameCapMidLevelCountsThatLevelInItsSummary) {
    // 20 game seconds: well into level 1 (about 40 s long), with kills made.
    const Result run = RunGame("capped", "--headless --autoplay --levels 2 --seed 11 --frames 1200" + DataArg("data"));
    EXPECT_EQ(run.Code, 1) << "a run that did not finish its levels fails\n" << run.Output;
    const std::string level = LineStarting(run.Output, "level 1 unfinished: ");
    const std::string summary = LineStarting(run.Output, "autoplay: 0 of 2 levels finished, level 1 unfinished; ");
    ASSERT_FALSE(level.empty()) << run.Output;
    ASSERT_FALSE(summary.empty()) << run.Output;
    for (const std::string& line : {level, summary}) {
        // The game time from the first frame the driver saw; the boot's frames come before it.
        EXPECT_GT(DecimalOf(line, "game"), 10.0) << line;
        EXPECT_LE(DecimalOf(line, "game"), 20.0) << line;
        EXPECT_GT(DecimalOf(line, "wall"), 0.0) << line;
        EXPECT_GT(FigureOf(line, "kills"), 0) << line;
        EXPECT_EQ(FigureOf(line, "money"), run.State["money"].get<int>()) << line;
    }
    EXPECT_EQ(FigureOf(level, "kills"), FigureOf(summary, "kills"));
    EXPECT_EQ(FigureOf(level, "upgrades bought"), FigureOf(summary, "upgrades bought"));

    // Ended in a later level: the summary adds the unfinished level to the finished ones.
    const Result later =
        RunGame("later", "--headless --autoplay --levels 8 --seed 11 --frames 4800" + DataArg("data2"));
    double game = 0;
    int kills = 0, upgrades = 0, finished = 0;
    std::istringstream lines(later.Output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("level ", 0) == 0) {
            game += DecimalOf(line, "game");
            kills += FigureOf(line, "kills");
            upgrades += FigureOf(line, "upgrades bought");
            finished += line.find(" unfinished: ") == std::string::npos;
        }
    ASSERT_GE(finished, 1) << later.Output;
    const std::string total =
        LineStarting(later.Output, "autoplay: " + std::to_string(finished) + " of 8 levels finished, level " +
                                       std::to_string(finished + 1) + " unfinished; ");
    ASSERT_FALSE(total.empty()) << later.Output;
    EXPECT_NEAR(DecimalOf(total, "game"), game, 0.05 * (finished + 1) + 0.01) << total;
    EXPECT_EQ(FigureOf(total, "kills"), kills) << total;
    EXPECT_EQ(FigureOf(total, "upgrades bought"), upgrades) << total;
}

TEST_F(AutoplayTest, ARunKilledMidLevelResumesFromItsSave) {
    const std::string data = DataArg("data");
    ASSERT_EQ(RunGame("first", "--headless --autoplay --levels 1" + data).Code, 0);
    // A second run plays on and is killed without warning a moment into the next level.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        const std::string dir = PathOf("data");
        execl(CRUSHLINE_EXECUTABLE, CRUSHLINE_EXECUTABLE, "--headless", "--autoplay", "--levels", "3", "--data-dir",
              dir.c_str(), "--log-level", "off", static_cast<char*>(nullptr));
        _exit(127);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_EQ(kill(pid, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the run ended before the kill; make it longer";

    // Whatever the kill left is a whole save, and the restart starts from it.
    std::ifstream file(PathOf("data") + "/prefs.json");
    ASSERT_TRUE(file) << "no save left";
    const Json saved = Json::parse(file);
    const int level = saved.value("Level", 0);
    EXPECT_GE(level, 1) << "the first run's level is kept";
    const Result restart = RunGame("restart", "--headless --frames 400" + data);
    ASSERT_EQ(restart.Code, 0) << restart.Output;
    EXPECT_EQ(restart.State["level"], level);
    EXPECT_EQ(restart.State["money"], saved.value("Money", 0));
    for (const auto& [key, index] : restart.State["upgrades"].items())
        EXPECT_EQ(index, saved.value("Upgrade." + key, -1)) << key;
    EXPECT_EQ(restart.State["pages"], Json::parse(R"(["TapToStart"])"));
}

TEST_F(AutoplayTest, WithoutADisplayThePlainCommandSaysSoInOneLineAndPlaysThreeLevelsHeadless) {
    const Result run = RunGame("nodisplay", DataArg("data").substr(1),
                               "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_RUNTIME_DIR");
    ASSERT_EQ(run.Code, 0) << run.Output;
    std::istringstream lines(run.Output);
    std::string first;
    std::getline(lines, first);
    EXPECT_EQ(first,
              "crushline: no display to open a window on; playing 3 levels headless by autoplay instead (--headless "
              "to choose yourself)");
    for (int level = 1; level <= 3; ++level)
        EXPECT_NE(run.Output.find("\nlevel " + std::to_string(level) + ": game "), std::string::npos) << run.Output;
    EXPECT_NE(run.Output.find("autoplay: 3 of 3 levels finished"), std::string::npos) << run.Output;
    EXPECT_EQ(run.State["level"], 3);
}

TEST_F(AutoplayTest, EverySceneOfTheBuildListLoads) {
    std::ifstream buildFile(std::string(CRUSHLINE_CONTENT_DIR) + "/build.json");
    ASSERT_TRUE(buildFile);
    const Json build = Json::parse(buildFile);
    std::string output;
    // Every level index of the level order, then the stress level and the crowded yard outside it.
    for (int level = 0; level < 8; ++level)
        output +=
            RunGame("level" + std::to_string(level), "--headless --frames 120 --start-level " + std::to_string(level) +
                                                         DataArg("data" + std::to_string(level)))
                .Output;
    const Result stress = RunGame("stress", "--headless --frames 60 --scene stress");
    EXPECT_EQ(stress.Code, 0) << stress.Output;
    EXPECT_EQ(stress.State["zombies"]["count"], 1000);
    output += stress.Output;
    const Result yard = RunGame("crowdedyard", "--headless --frames 60 --scene crowdedyard");
    EXPECT_EQ(yard.Code, 0) << yard.Output;
    EXPECT_EQ(yard.State["zombies"]["count"], 84);
    output += yard.Output;
    for (size_t i = 0; i < build["scenes"].size(); ++i) {
        const std::string line =
            "scene loaded: " + std::to_string(i) + " " + build["scenes"][i]["name"].get<std::string>();
        EXPECT_NE(output.find(line), std::string::npos) << line;
    }
}

}  // namespace
