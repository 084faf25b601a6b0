#include "core/runtime/scenes/RootNode.h"

#include <unordered_set>

PLATFORM_REGISTER_TYPE(Core::Levels::RootNode);

namespace Core::Levels {

void RootNode::UpdateLevels() {
    LevelsInTree.clear();
    // The walk stops at a node seen before, so an authoring loop in the chain cannot hang the tool.
    std::unordered_set<const Node*> seen{this};
    for (Node* node = ConnectedTo.Get(); node && seen.insert(node).second; node = node->ConnectedTo.Get())
        if (auto* level = dynamic_cast<Core::Levels::LevelNode*>(node)) LevelsInTree.push_back({level});
}

}  // namespace Core::Levels
