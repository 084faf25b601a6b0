// LevelsTree: settings asset holding the level chain. Its walk splits the chain into the force
// group (before the first marker), the start sequence (after a sequence marker) and the loop (after
// a loop marker).
#pragma once

#include "core/runtime/scenes/LevelNode.h"
#include "core/runtime/scenes/Node.h"

#include "platform/content/Asset.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Core::Levels {

class LevelsTree : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("RootNode", &LevelsTree::RootNode);
        b.Field("Nodes", &LevelsTree::Nodes);
    }

    /// The start of the chain.
    Platform::Ref<Node> RootNode;
    /// Every node of the graph, for the authoring view.
    std::vector<Platform::Ref<Node>> Nodes;

    /// The three groups of the chain, in chain order; a node of another kind stands as null. Throws
    /// std::invalid_argument when the chain leads back into itself (it must end).
    void GetGropes(std::vector<Platform::Ref<LevelNode>>& forceNodes,
                   std::vector<Platform::Ref<LevelNode>>& startSequenceNodes,
                   std::vector<Platform::Ref<LevelNode>>& loopNodes) const;
};

}  // namespace Core::Levels
