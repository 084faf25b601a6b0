// LoopNode: the marker after which the loop begins (levels repeated for ever once the start
// sequence is over).
#pragma once

#include "core/runtime/scenes/Node.h"

namespace Core::Levels {

class LoopNode : public Node {
public:
    static void Reflect(Platform::TypeBuilder& b) { Node::Reflect(b); }

    void UpdateDescription() override { Description = "Repeat following levels"; }
};

}  // namespace Core::Levels
