// The framework's content checks (level tree and pools) report, before any boot, the faults the
// boot would stop on, each naming the file and place.
#include "tests/core/runtime/RuntimeFixture.h"

#include "platform/content/ContentCheck.h"

#include <gmock/gmock.h>

namespace {

using ::testing::HasSubstr;

// Each test writes small JSON assets into a scratch folder and runs the checks on them without
// creating an Initializer. Expectations are substrings that pin the file, the JSON path and the
// message, so rewording a message in the checks means changing it here too.
class CoreContentChecksTest : public Testing::RuntimeTest {
protected:
    /// Writes a level tree whose chain is the given nodes in order: "root", "seq", "loop" or a build
    /// index. `backTo` >= 0 connects the last node to that node again.
    void WriteTree(const std::vector<std::string>& chain, int backTo = -1) {
        // Files are numbered by position in the chain, so N0 is the first node and a problem in
        // N5.json concerns the sixth entry.
        const std::string dir = "resources/Core/LevelsTree/";
        auto path = [&](size_t i) { return dir + "N" + std::to_string(i) + ".json"; };
        for (size_t i = 0; i < chain.size(); ++i) {
            const std::string& n = chain[i];
            // Any word other than the three markers becomes a level node, and its text is written
            // unquoted as the build index, so it has to be a number.
            std::string type = n == "root"   ? "Core::Levels::RootNode"
                               : n == "seq"  ? "Core::Levels::SequenceNode"
                               : n == "loop" ? "Core::Levels::LoopNode"
                                             : "Core::Levels::LevelNode";
            std::string text = R"({"type": ")" + type + "\"";
            if (type == "Core::Levels::LevelNode") text += ", \"BuildIndex\": " + n;
            // Each node points to its follower, and the last one to `backTo` or to nothing. With
            // {"root", "0", "loop", "1"} and backTo 1, N3 connects to N1 and closes a ring. An
            // empty path leaves ConnectedTo out, which ends the chain.
            std::string next = i + 1 < chain.size() ? path(i + 1) : backTo >= 0 ? path(size_t(backTo)) : "";
            if (!next.empty()) text += R"(, "ConnectedTo": {"asset": ")" + next + "\"}";
            Write(path(i), text + "}");
        }
        // The checks reach the nodes through the manager, then the tree, then N0. An empty chain
        // would leave the tree naming an N0.json that was never written.
        Write(dir + "Tree.json", R"({"type": "Core::Levels::LevelsTree", "RootNode": {"asset": ")" + path(0) + "\"}}");
        Write("resources/Core/LevelsTreeManager.json",
              R"({"type": "Core::Settings::LevelsTreeManager", "_levelsTree": {"asset": ")" + dir + "Tree.json\"}}");
    }

    // Keeps the order in which the checks report, on which ElementsAre and ElementsAreArray in the
    // tests depend.
    static std::vector<std::string> Problems() {
        std::vector<std::string> lines;
        for (const Platform::ContentProblem& p : Platform::ContentCheck::Run().Problems) lines.push_back(p.ToString());
        return lines;
    }
};

TEST_F(CoreContentChecksTest, LevelTreeFaults) {
    // Four scenes make 0 to 3 the valid build indexes; the sound chain uses them all and the
    // faulty one uses 99.
    WriteBuild(4);
    // Markers split the chain into groups: in the sound case 0 comes before the first marker and
    // is the force group, 1 follows "seq", and 2 and 3 follow "loop". The force and loop groups
    // need at least one level each, which is why a chain without a "loop" marker is reported in
    // the same words as one that ends at it.
    struct Case {
        const char* Name;
        std::vector<std::string> Chain;
        int BackTo;
        std::vector<std::string> Says;  // empty: no problem
    } cases[] = {
        {"a sound chain", {"root", "0", "seq", "1", "loop", "2", "3"}, -1, {}},
        {"a build index outside the build",
         {"root", "0", "seq", "1", "loop", "99"},
         -1,
         {"resources/Core/LevelsTree/N5.json: /BuildIndex: build index 99 is not in the build list (build.json has 4 "
          "scenes)"}},
        {"a chain that loops",
         {"root", "0", "loop", "1"},
         1,
         {"resources/Core/LevelsTree/Tree.json: /RootNode: LevelsTree Tree: the chain loops back at node"}},
        {"no loop marker",
         {"root", "0", "seq", "1"},
         -1,
         {"resources/Core/LevelsTree/Tree.json: /RootNode: the loop group is empty"}},
        {"a loop marker with nothing after it",
         {"root", "0", "loop"},
         -1,
         {"resources/Core/LevelsTree/Tree.json: /RootNode: the loop group is empty"}},
        {"nothing before the first marker",
         {"root", "seq", "1", "loop", "2"},
         -1,
         {"resources/Core/LevelsTree/Tree.json: /RootNode: the force group is empty"}},
        {"a second root inside the chain",
         {"root", "0", "loop", "root", "1"},
         -1,
         {"resources/Core/LevelsTree/N3.json: (file): node N3 in the level chain is not a level"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // Chains differ in length, so files of a longer earlier case would otherwise stay behind.
        // The build list is not part of this folder and serves every case.
        std::filesystem::remove_all(Scratch() / "resources");
        // Cases reuse the same paths, so an asset still cached from the previous case could be
        // checked in place of the new file.
        Platform::AssetStore::Instance().Clear();
        WriteTree(c.Chain, c.BackTo);
        std::vector<::testing::Matcher<std::string>> expected;
        // The number of problems has to match as well, so an unexpected extra report fails the
        // case and an empty `Says` demands silence.
        for (const std::string& s : c.Says) expected.push_back(HasSubstr(s));
        EXPECT_THAT(Problems(), ::testing::ElementsAreArray(expected));
    }
}

TEST_F(CoreContentChecksTest, TreeManagerWithoutTreeAndContentWithoutTreeOrPools) {
    WriteBuild(1);
    EXPECT_THAT(Problems(), ::testing::IsEmpty()) << "content without a level tree or pools has nothing to check";
    // Once the manager asset exists a tree is required, and the problem is placed at the absent
    // field.
    Write("resources/Core/LevelsTreeManager.json", R"({"type": "Core::Settings::LevelsTreeManager"})");
    EXPECT_THAT(
        Problems(),
        ::testing::ElementsAre(HasSubstr(
            "resources/Core/LevelsTreeManager.json: /_levelsTree: the level tree manager names no level tree")));
}

TEST_F(CoreContentChecksTest, PoolFaults) {
    WriteBuild(1);
    // One valid template serves all the pools, so the entries below differ only in the faults
    // under test.
    Write("templates/Pools/Coin.json", R"({"name": "Coin"})");
    // Entry 0 is sound, entry 1 has a negative count, entry 2 repeats the name of entry 0, and
    // entry 3 lacks both name and template and so yields two problems. An InitCount of 0 is
    // accepted: entry 2 is reported for its name alone.
    Write("resources/Core/Pools/Money.json", R"({"type": "Core::Settings::PoolsContainer", "Datas": [
        {"PoolName": "Coin", "InitCount": 3, "PoolTemplate": {"template": "templates/Pools/Coin.json"}},
        {"PoolName": "Bone", "InitCount": -5, "PoolTemplate": {"template": "templates/Pools/Coin.json"}},
        {"PoolName": "Coin", "InitCount": 0, "PoolTemplate": {"template": "templates/Pools/Coin.json"}},
        {"PoolName": "", "InitCount": 1, "PoolTemplate": null}]})");
    // Neither asset names its group; the name comes from the file, so two Money.json files in
    // different folders clash even though this one is empty.
    Write("resources/Core/More/Money.json", R"({"type": "Core::Settings::PoolsContainer", "Datas": []})");
    // Coin appears here as well without a report, since pool names need to be unique only within
    // their group.
    Write("resources/Core/Pools/UI.json", R"({"type": "Core::Settings::PoolsContainer", "Datas": [
        {"PoolName": "Coin", "InitCount": 0, "PoolTemplate": {"template": "templates/Pools/Coin.json"}}]})");
    // Exactly five problems are expected, four from the entries and one for the repeated group, in
    // whatever order they are found.
    EXPECT_THAT(Problems(),
                ::testing::UnorderedElementsAre(
                    HasSubstr("resources/Core/Pools/Money.json: /Datas/1/InitCount: InitCount -5 is negative"),
                    HasSubstr("resources/Core/Pools/Money.json: /Datas/2/PoolName: pool 'Coin' is defined twice in "
                              "group 'Money' (first at /Datas/0)"),
                    HasSubstr("resources/Core/Pools/Money.json: /Datas/3/PoolName: a pool needs a name"),
                    HasSubstr("resources/Core/Pools/Money.json: /Datas/3/PoolTemplate: a pool needs a template"),
                    HasSubstr("resources/Core/Pools/Money.json: (file): pool group 'Money' is defined twice (also by "
                              "resources/Core/More/Money.json)")));
}

}  // namespace
