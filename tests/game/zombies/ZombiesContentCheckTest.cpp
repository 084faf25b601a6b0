// The zombies' content check: a resistance of 0 or less is reported with its file and field;
// authored resistances above 0 pass.
#include "tests/core/runtime/RuntimeFixture.h"

#include "platform/content/ContentCheck.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

class ZombiesContentCheckTest : public Testing::RuntimeTest {};

TEST_F(ZombiesContentCheckTest, ResistAtOrBelowZeroIsAContentError) {
    WriteBuild(1);
    Write("settings/Zombies/Good.json", R"({"type": "Crushline::ZombieData", "Resist": 0.001})");
    // The field is left out on purpose: an unset resistance defaults to 0 and must be reported
    // just like a written one.
    Write("settings/Zombies/Zero.json", R"({"type": "Crushline::ZombieData"})");
    Write("settings/Zombies/Negative.json", R"({"type": "Crushline::ZombieData", "Resist": -1})");
    std::vector<std::string> lines;
    for (const Platform::ContentProblem& p : Platform::ContentCheck::Run().Problems) lines.push_back(p.ToString());
    // The match is exact in number but free in order. Good.json must therefore add no line, while
    // the order in which the files are visited does not matter.
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           HasSubstr("settings/Zombies/Zero.json: /Resist: Resist 0 must be above 0"),
                           HasSubstr("settings/Zombies/Negative.json: /Resist: Resist -1 must be above 0")));
}

TEST_F(ZombiesContentCheckTest, ALevelWhoseContainerHoldsNoZombieIsAContentError) {
    // The container is not empty, for it holds a group, but a group without a zombie in it does
    // not count.
    Write("scenes/Empty.json", R"({"objects": [{"name": "Level", "components": [{"type": "Crushline::Level",
        "_botsContainer": {"ref": "z"}}], "children": [{"name": "Zombies", "id": "z", "children": [{"name": "Group"}]}]}]})");
    // Here the zombie sits inside the group, two levels below the container, so a check that
    // looked only at direct children would report this scene wrongly.
    Write("scenes/Full.json", R"({"objects": [{"name": "Level", "components": [{"type": "Crushline::Level",
        "_botsContainer": {"ref": "z"}}], "children": [{"name": "Zombies", "id": "z", "children": [{"name": "Group",
        "children": [{"name": "Zombie", "components": [{"type": "Crushline::SimpleZombie"}]}]}]}]}]})");
    Write("build.json", R"({"scenes": ["scenes/Empty.json", "scenes/Full.json"]})");
    // The build list has just been rewritten on disk and must be read again before the check runs.
    Platform::SceneLoader::Instance().ReloadBuild();
    std::vector<std::string> lines;
    for (const Platform::ContentProblem& p : Platform::ContentCheck::Run().Problems) lines.push_back(p.ToString());
    // Exactly one line is expected, which also proves that Full.json passes.
    EXPECT_THAT(lines, ::testing::ElementsAre(
                           HasSubstr("scenes/Empty.json: (file): Level: the zombie container holds no zombie")));
}

}  // namespace
