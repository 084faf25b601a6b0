/*
 * Splits the linked level chain into three groups in one walk, with marker nodes switching the
 * group that later levels join. For root, A, sequence marker, B, loop marker, C, the groups are A,
 * then B, then C.
 */
#include "core/runtime/scenes/LevelsTree.h"

#include "core/runtime/scenes/LoopNode.h"
#include "core/runtime/scenes/SequenceNode.h"

#include "platform/log/Log.h"

#include <stdexcept>
#include <unordered_set>

PLATFORM_REGISTER_TYPE(Core::Levels::LevelsTree);

namespace Core::Levels {

void LevelsTree::GetGropes(std::vector<Platform::Ref<LevelNode>>& forceNodes,
                           std::vector<Platform::Ref<LevelNode>>& startSequenceNodes,
                           std::vector<Platform::Ref<LevelNode>>& loopNodes) const {
    forceNodes.clear();
    startSequenceNodes.clear();
    loopNodes.clear();
    std::vector<Platform::Ref<LevelNode>>* group = &forceNodes;
    // A chain that leads back into itself would never end; it is refused with the node's name.
    std::unordered_set<const Node*> seen;
    // The root is only the starting point and joins no group. Each pass steps to the successor
    // before sorting it, so the last node is still handled.
    for (const Node* node = RootNode.Get(); node && node->ConnectedTo;) {
        if (!seen.insert(node).second)
            throw std::invalid_argument(
                fmt::format("LevelsTree {0}: the chain loops back at node {1}", Name(), node->Name()));
        node = node->ConnectedTo.Get();
        if (dynamic_cast<const SequenceNode*>(node)) {
            group = &startSequenceNodes;
            continue;
        }
        if (dynamic_cast<const LoopNode*>(node)) {
            group = &loopNodes;
            continue;
        }
        // A failed cast is kept as a null entry, so callers must test entries as well as group
        // sizes.
        group->emplace_back(dynamic_cast<LevelNode*>(const_cast<Node*>(node)));
    }
}

}  // namespace Core::Levels
