// Node: one node of a level tree (a settings asset). Nodes form a chain through ConnectedTo; the
// authoring view also keeps an identity, a place and a description per node.
#pragma once

#include "platform/content/Asset.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

#include <string>

namespace Core::Levels {

class Node : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("GUID", &Node::GUID);
        b.Field("Position", &Node::Position);
        b.Field("ConnectedTo", &Node::ConnectedTo);
        b.Field("Description", &Node::Description);
    }

    /// Identity of the node in the authoring view.
    std::string GUID;
    /// Place of the node in the authoring view.
    Platform::Vec2 Position{0.f};
    /// The next node of the chain, or null at its end.
    Platform::Ref<Node> ConnectedTo;
    /// Text shown in the authoring view.
    std::string Description;

    /// Refreshes Description for the authoring view.
    virtual void UpdateDescription() {}

protected:
    Node() = default;
};

}  // namespace Core::Levels
