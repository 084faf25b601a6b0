// SequenceNode: the marker after which the start sequence begins (levels played once, in order,
// from the saved level index).
#pragma once

#include "core/runtime/scenes/LevelNode.h"
#include "core/runtime/scenes/Node.h"

namespace Core::Levels {

class SequenceNode : public Node {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Node::Reflect(b);
        b.Field("_curentLevel", &SequenceNode::_curentLevel);
    }

    void UpdateDescription() override { Description = "Sequence of levels considering gameplay index"; }
    /// Always null: the level order picks the level from the saved index instead.
    [[nodiscard]] LevelNode* GetCurrentLevel() const { return nullptr; }

private:
    int _curentLevel = 0;
};

}  // namespace Core::Levels
