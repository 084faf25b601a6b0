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
    Write("settings/Zombies/Zero.json", R"({"type": "Crushline::ZombieData"})");
    Write("settings/Zombies/Negative.json", R"({"type": "Crushline::ZombieData", "Resist": -1})");
    std::vector<std::string> lines;
    for (const Platform::ContentProblem& p : Platform::ContentCheck::Run().Problems) lines.push_back(p.ToString());
    EXPECT_THAT(lines, ::testing::UnorderedElementsAre(
                           HasSubstr("settings/Zombies/Zero.json: /Resist: Resist 0 must be above 0"),
                           HasSubstr("settings/Zombies/Negative.json: /Resist: Resist -1 must be above 0")));
}

}  // namespace
