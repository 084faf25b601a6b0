// The content tools through the real executable: --tool randomize-group rewrites one group's
// positions in a copy of a level scene, the same way for the same --seed, and nothing else.
#include "tests/flow/FlowRun.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using Json = nlohmann::json;

// Runs the tool as a separate process on a copy of Level1.json in the test's own folder, then
// judges it by the exit code, the output and the file it leaves. One test carries the whole story
// in order, since each step reads the same file as the step before left it.
class ToolFlowTest : public Testing::FlowRun {
protected:
    std::string Text(const std::string& file) {
        std::ostringstream text;
        text << std::ifstream(file).rdbuf();
        return text.str();
    }
    // The reference points into the given document, so writing through it edits that document; the
    // document must outlive it.
    Json& Group(Json& scene, int index) {
        for (Json& o : scene["objects"])
            if (o["name"] == "Level") return o["children"][0]["children"][index];
        throw std::runtime_error("no Level root");
    }
};

TEST_F(ToolFlowTest, RandomizeGroupRewritesOnlyThatGroupsPositionsRepeatablyBySeed) {
    const std::string scene = PathOf("Level1.json");
    std::filesystem::copy_file(CRUSHLINE_CONTENT_DIR "/scenes/Level1.json", scene);
    const Json original = Json::parse(Text(scene));

    const std::string tool = "--tool randomize-group \"" + scene + "\" \"Group 1\" --seed 5";
    ASSERT_EQ(RunGame("first", tool).Code, 0);
    const std::string first = Text(scene);
    // This run starts from the already rewritten file, so equal text also shows that the result
    // doesn't depend on the positions it finds.
    ASSERT_EQ(RunGame("again", tool).Code, 0);
    EXPECT_EQ(Text(scene), first) << "the same seed gives the same layout";

    Json changed = Json::parse(first), expected = original;
    Json& group = Group(changed, 0);
    ASSERT_EQ(group["children"].size(), 10u);
    int moved = 0;
    for (size_t i = 0; i < group["children"].size(); ++i) {
        Json& position = group["children"][i]["position"];
        const Json& was = Group(expected, 0)["children"][i]["position"];
        moved += position != was;
        EXPECT_EQ(position[1], 0) << "children stay at the group's height";
        EXPECT_LE(std::abs(position[0].get<double>()), Group(expected, 0)["components"][0]["_scale"].get<double>() / 2);
        // Putting the old position back leaves only unintended differences for the whole-document
        // comparison below.
        position = was;
    }
    // One child of the ten may land where it was.
    EXPECT_GE(moved, 9);
    EXPECT_EQ(changed, expected) << "nothing but the group's positions changed";

    const Result bad = RunGame("bad", "--tool randomize-group \"" + scene + "\" \"No Such Group\"");
    EXPECT_EQ(bad.Code, 1);
    EXPECT_NE(bad.Output.find("no object named"), std::string::npos) << bad.Output;
    EXPECT_EQ(Text(scene), first);
}

}  // namespace
