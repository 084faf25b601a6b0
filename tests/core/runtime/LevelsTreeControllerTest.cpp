// The level order: splitting the chain into groups, saved index to node, and whole runs through
// the scene service over a build of empty scenes.
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/LoopNode.h"
#include "core/runtime/scenes/RootNode.h"
#include "core/runtime/scenes/SequenceNode.h"
#include "platform/content/SceneLoader.h"
#include "tests/core/runtime/RuntimeFixture.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Core;
using namespace Core::Levels;

/// A node kind the level order does not know.
class OddNode : public Node {
public:
    static void Reflect(Platform::TypeBuilder& b) { Node::Reflect(b); }
};

// A chain described as text: "F0 F1 F2 | S3 S4 S5 @ L6 L7" where a number is a build index, "|" a
// sequence marker, "@" a loop marker and "?" a node of an unknown kind.
class Chain {
public:
    explicit Chain(const std::string& spec) {
        Tree = std::make_unique<LevelsTree>();
        Node* last = Make<RootNode>("root");
        Tree->RootNode = last;
        size_t pos = 0;
        while (pos < spec.size()) {
            size_t end = spec.find(' ', pos);
            if (end == std::string::npos) end = spec.size();
            std::string token = spec.substr(pos, end - pos);
            pos = end + 1;
            if (token.empty()) continue;
            Node* node = nullptr;
            if (token == "|")
                node = Make<SequenceNode>("sequence");
            else if (token == "@")
                node = Make<LoopNode>("loop");
            else if (token == "?")
                node = Make<OddNode>("odd");
            else {
                auto* level = Make<LevelNode>(token);
                level->BuildIndex = std::stoi(token.substr(1));
                node = level;
            }
            last->ConnectedTo = node;
            last = node;
        }
    }
    template <class T>
    T* Make(const std::string& name) {
        auto n = std::make_unique<T>();
        n->SetName(name);
        T* raw = n.get();
        Tree->Nodes.emplace_back(raw);
        _owned.push_back(std::move(n));
        return raw;
    }
    std::unique_ptr<LevelsTree> Tree;

private:
    std::vector<std::unique_ptr<Node>> _owned;
};

const char* const Example = "F0 F1 F2 | S3 S4 S5 @ L6 L7";

class LevelsTreeControllerTest : public Testing::RuntimeTest {
protected:
    LevelsTreeController& MakeController(Chain& chain) {
        auto& c = Platform::SceneObject::Create("LevelsTreeController").AddComponent<LevelsTreeController>();
        c.Init(chain.Tree.get());
        return c;
    }
    static std::vector<int> Builds(const std::vector<Platform::Ref<LevelNode>>& nodes) {
        std::vector<int> out;
        for (const auto& n : nodes) out.push_back(n ? n->BuildIndex : -1);
        return out;
    }
    int Current() { return LevelsTreeController::Instance()->CurrentLevelNode()->BuildIndex; }
};

TEST_F(LevelsTreeControllerTest, GroupsOfTheWorkedExampleAndOfOddChains) {
    struct Case {
        const char* chain;
        std::vector<int> force, sequence, loop;
    };
    const Case cases[] = {
        {Example, {0, 1, 2}, {3, 4, 5}, {6, 7}}, {"F0 @ L1 L2", {0}, {}, {1, 2}}, {"F0 | @ L1", {0}, {}, {1}},
        {"F0 | S1 @ L2 | S3", {0}, {1, 3}, {2}},  // a second marker only switches the group again
        {"F0 ? | S1", {0, -1}, {1}, {}},
    };
    for (const Case& c : cases) {
        Chain chain(c.chain);
        std::vector<Platform::Ref<LevelNode>> force, sequence, loop;
        chain.Tree->GetGropes(force, sequence, loop);
        EXPECT_EQ(Builds(force), c.force) << c.chain;
        EXPECT_EQ(Builds(sequence), c.sequence) << c.chain;
        EXPECT_EQ(Builds(loop), c.loop) << c.chain;
    }
}

TEST_F(LevelsTreeControllerTest, SavedIndexToBuildIndex) {
    struct Case {
        const char* chain;
        int level;
        int build;
    };
    const Case cases[] = {
        {Example, 0, 3},           {Example, 1, 4},  {Example, 2, 5},
        {Example, 3, 6},           {Example, 4, 7},  {Example, 5, 6},
        {Example, 10, 7},          {Example, 11, 6}, {"F0 | S1 S2 S3 @ L4 L5 L6 L7", 1000, 5},  // (1000 - 3) mod 4 = 1
        {"F0 | @ L1 L2 L3", 4, 2},  // no start sequence: 4 mod 3
        {Example, -3, 3},           // a damaged negative index counts as the first level
    };
    for (const Case& c : cases) {
        Chain chain(c.chain);
        LevelsTreeController& controller = MakeController(chain);
        PrefsContainer::SetLevel(c.level);
        ASSERT_NE(controller.GetNodeByLevelIndex(), nullptr) << c.chain << " " << c.level;
        EXPECT_EQ(controller.GetNodeByLevelIndex()->BuildIndex, c.build) << c.chain << " level " << c.level;
        Platform::Destroy(controller.GetObject());
        LevelsTreeController::ResetInstanceForTests();
    }
}

TEST_F(LevelsTreeControllerTest, RunWithSavedIndexFourLoadsBuildSevenThenFollowsTheLoop) {
    WriteBuild(8);
    SceneManager& scenes = MakeSceneManager();
    Chain chain(Example);
    PrefsContainer::SetLevel(4);
    LevelsTreeController& controller = MakeController(chain);
    EXPECT_EQ(Current(), 0);
    EXPECT_TRUE(controller.GetObject().GetScene()->Kind() == Platform::SceneKind::Persistent);

    struct Step {
        LoadSceneType mode;
        bool async;
        int expectedBuild;
    };
    const Step steps[] = {
        {LoadSceneType::Single, true, 1},    // boot
        {LoadSceneType::Additive, true, 2},  // UI root
        {LoadSceneType::Additive, true, 7},  // world root enters the sequence: index 4 -> L1
    };
    for (const Step& s : steps) {
        controller.LoadNextScene(s.mode, s.async);
        EXPECT_EQ(Current(), s.expectedBuild);
        const std::string key = std::to_string(s.expectedBuild);
        EXPECT_TRUE(StepUntil([&] { return scenes.IsSceneLoaded(key); }, 20)) << key;
    }
    EXPECT_FALSE(controller.IsFirstSequenceEnter());

    // Level changes: unload, raise the saved index, load the next node synchronously.
    const int next[] = {6, 7, 6};
    for (int build : next) {
        const std::string previous = std::to_string(Current());
        controller.UnloadCurrentLevel();
        PrefsContainer::SetLevel(PrefsContainer::Level() + 1);
        controller.LoadNextScene(LoadSceneType::Additive, false);
        EXPECT_EQ(Current(), build);
        // The level after it is read meanwhile.
        EXPECT_EQ(Platform::SceneLoader::Instance().PrefetchedIndex(), build == 6 ? 7 : 6);
        StepFrames(2);
        EXPECT_FALSE(scenes.IsSceneLoaded(previous));
        EXPECT_TRUE(scenes.IsSceneLoaded(std::to_string(build)));
    }
    EXPECT_TRUE(scenes.IsSceneLoaded("1"));
    EXPECT_TRUE(scenes.IsSceneLoaded("2"));
    EXPECT_FALSE(scenes.IsSceneLoaded("0"));
}

TEST_F(LevelsTreeControllerTest, StepsThroughChainsWithoutLoading) {
    struct Case {
        const char* chain;
        int level;
        std::vector<int> builds;  // current node after each SetNextNode
    };
    const Case cases[] = {
        {Example, 0, {1, 2, 3, 4, 5, 6, 7, 6, 7}},
        {Example, 2, {1, 2, 5, 6, 7, 6}},  // from S2 the loop marker leads to L0
        // No sequence marker: the last force node's successor is the loop marker, which gives none,
        // so the saved index decides; the loop is then followed, and its end falls back again.
        {"F0 F1 @ L2 L3 L4", 1, {1, 3, 4, 3}},
        {"F0 | S1 ? S2", 0, {1, 1, 1}},  // the odd node falls back to the saved index (0 -> S1)
    };
    for (const Case& c : cases) {
        Chain chain(c.chain);
        PrefsContainer::SetLevel(c.level);
        LevelsTreeController& controller = MakeController(chain);
        std::vector<int> seen;
        std::vector<int> forecast;
        for (size_t i = 0; i < c.builds.size(); ++i) {
            // The forecast is the step the controller then takes, and taking it changes nothing.
            const bool entering = controller.IsFirstSequenceEnter();
            const Core::Levels::LevelNode* peeked = controller.PeekNextNode();
            forecast.push_back(peeked ? peeked->BuildIndex : -1);
            EXPECT_EQ(controller.IsFirstSequenceEnter(), entering) << c.chain;
            controller.SetNextNode();
            seen.push_back(Current());
        }
        EXPECT_EQ(seen, c.builds) << c.chain;
        EXPECT_EQ(forecast, c.builds) << c.chain;
        Platform::Destroy(controller.GetObject());
        LevelsTreeController::ResetInstanceForTests();
    }
}

TEST_F(LevelsTreeControllerTest, NoSequenceMarkerKeepsFirstSequenceEnter) {
    Chain chain("F0 F1 @ L2 L3");
    LevelsTreeController& controller = MakeController(chain);
    controller.SetNextNode();
    controller.SetNextNode();
    EXPECT_TRUE(controller.IsFirstSequenceEnter());
}

TEST_F(LevelsTreeControllerTest, AuthoringFaultsThrow) {
    Chain noForce("| S1 @ L2");
    auto& c1 = Platform::SceneObject::Create("a").AddComponent<LevelsTreeController>();
    EXPECT_THROW(c1.Init(noForce.Tree.get()), std::invalid_argument);
    EXPECT_EQ(LevelsTreeController::Instance(), nullptr);

    Chain noLoop("F0 | S1");
    LevelsTreeController& c2 = MakeController(noLoop);
    PrefsContainer::SetLevel(1);
    EXPECT_THROW((void)c2.GetNodeByLevelIndex(), std::out_of_range);

    Chain looped("F0 F1");
    looped.Tree->Nodes.back()->ConnectedTo = looped.Tree->Nodes[1].Get();  // F1 -> F0
    std::vector<Platform::Ref<LevelNode>> f, s, l;
    EXPECT_THROW(looped.Tree->GetGropes(f, s, l), std::invalid_argument);
}

TEST_F(LevelsTreeControllerTest, UnloadingTwiceLogsTheSecondFailure) {
    WriteBuild(4);
    SceneManager& scenes = MakeSceneManager();
    Chain chain("F0 | S3");
    LevelsTreeController& controller = MakeController(chain);
    controller.LoadNextScene(LoadSceneType::Additive, false);
    StepFrames(1);
    ASSERT_TRUE(scenes.IsSceneLoaded("3"));
    controller.UnloadCurrentLevel();
    StepFrames(1);
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, "SceneManager"));
    controller.UnloadCurrentLevel();
    EXPECT_TRUE(Log.Contains(Platform::LogLevel::Error, "SceneManager: unload of scene 3 failed"));
    EXPECT_EQ(Current(), 3);
}

TEST_F(LevelsTreeControllerTest, RootListsTheLevelNodesOfTheChain) {
    Chain chain(Example);
    auto* root = dynamic_cast<RootNode*>(chain.Tree->RootNode.Get());
    root->UpdateNodes();
    std::vector<int> listed;
    for (const auto& entry : root->LevelsInTree) listed.push_back(entry.LevelNode->BuildIndex);
    EXPECT_EQ(listed, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    root->UpdateDescription();
    EXPECT_EQ(root->Description, "Forced startup!");
}

}  // namespace

PLATFORM_REGISTER_TYPE(OddNode);
