// The randomize-group content tool on a small scene file: the named group's children get the
// layout EnemiesGroup draws from the shared generator, and every other value of the file (other
// groups, other fields of the children, key order) is left as it was; bad requests touch nothing.
#include "game/zombies/EnemiesGroup.h"
#include "game/zombies/RandomizeGroupTool.h"
#include "platform/loop/Random.h"
#include "tests/platform/prefs/TempFolder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// Key order on purpose not alphabetical, so a rewrite that sorted keys would show.
const char* const SceneText = R"({
  "objects": [
    {"name": "Level", "components": [{"type": "Crushline::Level", "_botsContainer": {"ref": "zombies"}}],
     "children": [{"name": "Zombies", "id": "zombies", "children": [
       {"name": "Group 1", "position": [5, 0, -7],
        "components": [{"type": "Crushline::EnemiesGroup", "_size": [10, 10], "_scale": 6}],
        "children": [
          {"template": "templates/Zombies/SimpleZombie.json", "name": "Simple 1", "position": [1, 0, 1], "rotation": [0, 30, 0]},
          {"template": "templates/Zombies/SimpleZombie.json", "name": "Simple 2", "position": [2, 0, 2]},
          {"template": "templates/Zombies/BigZombie.json", "name": "Big 1", "scale": [1.4, 1.4, 1.4], "position": [3, 0, 3]}]},
       {"name": "Group 2", "position": [-5, 0, 9],
        "components": [{"type": "Crushline::EnemiesGroup", "_size": [4, 8], "_scale": 3}],
        "children": [{"template": "templates/Zombies/SimpleZombie.json", "name": "Simple 1", "position": [0.5, 0, 0.25]}]},
       {"name": "Empty", "components": [{"type": "Crushline::EnemiesGroup", "_size": [10, 10], "_scale": 6}]},
       {"name": "Twin", "components": [{"type": "Crushline::EnemiesGroup"}], "children": [{"name": "a"}]},
       {"name": "Twin", "components": [{"type": "Crushline::EnemiesGroup"}], "children": [{"name": "b"}]},
       {"name": "Plain", "children": [{"name": "c", "position": [1, 2, 3]}]}]}]}
  ]
})";

class RandomizeGroupToolTest : public ::testing::Test {
protected:
    RandomizeGroupToolTest() {
        _file = (_folder.Path() / "Scene.json").string();
        std::ofstream(_file) << Json::parse(SceneText).dump(2) << "\n";
    }

    int Run(const std::string& group, std::string* error = nullptr) {
        const std::vector<std::string> args{_file, group};
        std::ostringstream out, err;
        const int code = Crushline::RandomizeGroupTool::Run(args, out, err);
        if (error) *error = err.str();
        return code;
    }

    [[nodiscard]] std::string Text() const {
        std::ostringstream text;
        text << std::ifstream(_file).rdbuf();
        return text.str();
    }

    Testing::TempFolder _folder;
    std::string _file;
};

// A value as the file holds it: to a thousandth, zero without a sign.
double Thousandths(float v) {
    const double r = std::round(static_cast<double>(v) * 1000.0) / 1000.0;
    return r == 0.0 ? 0.0 : r;
}

Json& Group1(Json& scene) {
    return scene["objects"][0]["children"][0]["children"][0];
}

TEST_F(RandomizeGroupToolTest, WritesTheGroupsNoiseLayoutAndLeavesEveryOtherValueAndItsOrder) {
    Platform::Random::Seed(11);
    ASSERT_EQ(Run("Group 1"), 0);

    Platform::Random::Seed(11);
    const std::vector<Platform::Vec3> layout = Crushline::EnemiesGroup::RandomPositions(3, {10, 10}, 6);
    Json expected = Json::parse(SceneText);
    for (size_t i = 0; i < 3; ++i) {
        // Inside the square of side 6 round the group, at its height.
        EXPECT_LE(std::abs(layout[i].x), 3.f);
        EXPECT_LE(std::abs(layout[i].z), 3.f);
        EXPECT_EQ(layout[i].y, 0.f);
        Json& position = Group1(expected)["children"][i]["position"];
        for (int k = 0; k < 3; ++k) position[k] = Thousandths(layout[i][k]);
    }
    // The whole file is the original with only those three positions replaced, keys in their order.
    EXPECT_EQ(Text(), expected.dump(2) + "\n");
    EXPECT_NE(Json::parse(Text()), Json::parse(SceneText));
}

TEST_F(RandomizeGroupToolTest, TheSameSeedGivesTheSameLayoutAndAnotherSeedAnother) {
    Platform::Random::Seed(3);
    ASSERT_EQ(Run("Group 1"), 0);
    const std::string first = Text();
    Platform::Random::Seed(3);
    ASSERT_EQ(Run("Group 1"), 0);
    EXPECT_EQ(Text(), first);
    Platform::Random::Seed(4);
    ASSERT_EQ(Run("Group 1"), 0);
    EXPECT_NE(Text(), first);
}

TEST_F(RandomizeGroupToolTest, BadRequestsAndAnEmptyGroupLeaveTheFileAsItWas) {
    const std::string before = Text();
    struct Case {
        std::string group;
        int code;
        std::string message;
    };
    for (const Case& c : {Case{"Empty", 0, ""}, Case{"Nobody", 1, "no object named \"Nobody\""},
                          Case{"Twin", 1, "2 objects are named \"Twin\""},
                          Case{"Plain", 1, "\"Plain\" has no Crushline::EnemiesGroup"}}) {
        std::string error;
        EXPECT_EQ(Run(c.group, &error), c.code) << c.group;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.group << ": " << error;
        EXPECT_EQ(Text(), before) << c.group;
    }
    std::ostringstream out, err;
    const std::vector<std::string> missing{(_folder.Path() / "None.json").string(), "Group 1"};
    EXPECT_EQ(Crushline::RandomizeGroupTool::Run(missing, out, err), 1);
    EXPECT_NE(err.str().find("cannot be read"), std::string::npos) << err.str();
    const std::vector<std::string> oneArgument{_file};
    EXPECT_EQ(Crushline::RandomizeGroupTool::Run(oneArgument, out, err), 1);
    EXPECT_EQ(Text(), before);
}

}  // namespace
