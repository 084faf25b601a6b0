// LevelsTreeController: the level-order service. Holds the current node of the level tree,
// advances it and loads or unloads its scene through the scene service. The first step into the
// start sequence picks the level from the saved level index; later steps follow the chain, and the
// loop repeats for ever.
#pragma once

#include "core/runtime/scenes/LevelNode.h"
#include "core/runtime/scenes/LevelsTree.h"
#include "core/runtime/scenes/LoadSceneType.h"

#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Core {

class LevelsTreeController : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The live service, or null.
    [[nodiscard]] static LevelsTreeController* Instance();
    /// Forgets the live service (tests only).
    static void ResetInstanceForTests();

    /// Becomes the service for the tree (a second controller destroys its own object instead).
    /// Throws std::invalid_argument when the tree is missing or its force group is empty.
    void Init(Levels::LevelsTree* levelsTree);
    /// Advances to the next node and asks for its scene.
    void LoadNextScene(LoadSceneType loadSceneMode, bool isAsynk);
    /// Asks for the current node's scene to be unloaded; the current node stays.
    void UnloadCurrentLevel();
    /// The node of the saved level index: the start-sequence node, or past it the loop node by
    /// remainder. Throws std::out_of_range when a loop node is needed and the loop is empty.
    [[nodiscard]] Levels::LevelNode* GetNodeByLevelIndex() const;
    /// Advances the current node without loading.
    void SetNextNode();
    /// The node SetNextNode would advance to now, without advancing (null when it would fail).
    /// The saved level may still change before the step, so this is a forecast.
    [[nodiscard]] Levels::LevelNode* PeekNextNode() const;

    [[nodiscard]] Levels::LevelsTree* LevelsTree() const { return _levelsTree.Get(); }
    /// The node whose scene was asked for last (before the first load, the boot scene's node).
    [[nodiscard]] Levels::LevelNode* CurrentLevelNode() const { return _currentLevelNode.Get(); }
    [[nodiscard]] const std::vector<Platform::Ref<Levels::LevelNode>>& ForceNodes() const { return _forceNodes; }
    [[nodiscard]] const std::vector<Platform::Ref<Levels::LevelNode>>& StartSequenceNodes() const {
        return _startSequenceNodes;
    }
    [[nodiscard]] const std::vector<Platform::Ref<Levels::LevelNode>>& LoopNodes() const { return _loopNodes; }
    /// True until the first step into the start sequence.
    [[nodiscard]] bool IsFirstSequenceEnter() const { return _isFirstSequenceEnter; }

private:
    // The node after `current` by the tree's rules; clears `firstSequenceEnter` on entering the sequence.
    [[nodiscard]] Levels::LevelNode* NextNode(Levels::LevelNode* current, bool& firstSequenceEnter) const;

    Platform::Ref<Levels::LevelsTree> _levelsTree;
    std::vector<Platform::Ref<Levels::LevelNode>> _forceNodes;
    std::vector<Platform::Ref<Levels::LevelNode>> _startSequenceNodes;
    std::vector<Platform::Ref<Levels::LevelNode>> _loopNodes;
    bool _isFirstSequenceEnter = true;
    Platform::Ref<Levels::LevelNode> _currentLevelNode;
};

}  // namespace Core
