// RootNode: the start of a level tree's chain. It lists the level nodes of the chain for the
// authoring view.
#pragma once

#include "core/runtime/scenes/LevelNode.h"
#include "core/runtime/scenes/Node.h"

#include <vector>

namespace Core::Levels {

/// One entry of the root's level listing.
struct LevelInTreeContainer {
    Platform::Ref<Core::Levels::LevelNode> LevelNode;

    static void Reflect(Platform::TypeBuilder& b) { b.Field("LevelNode", &LevelInTreeContainer::LevelNode); }
};

class RootNode : public Node {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Node::Reflect(b);
        b.Field("LevelsInTree", &RootNode::LevelsInTree);
    }

    /// The level nodes of the chain, for the authoring view.
    std::vector<LevelInTreeContainer> LevelsInTree;

    void UpdateDescription() override { Description = "Forced startup!"; }
    /// Refreshes the listing.
    void UpdateNodes() { UpdateLevels(); }
    /// Rebuilds LevelsInTree from the chain: one entry per level node after the root.
    void UpdateLevels();
};

}  // namespace Core::Levels
