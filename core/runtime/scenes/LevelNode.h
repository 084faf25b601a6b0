// LevelNode: a level-tree node that stands for one scene, by build index.
#pragma once

#include "core/runtime/scenes/LoadSceneType.h"
#include "core/runtime/scenes/Node.h"

#include <string>

namespace Core::Levels {

class LevelNode : public Node {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Node::Reflect(b);
        b.Field("BuildIndex", &LevelNode::BuildIndex);
    }

    /// The build index of the node's scene.
    int BuildIndex = 0;

    /// The scene registry key of the node's scene (the build index as decimal text).
    [[nodiscard]] std::string SceneKey() const;
    /// Asks the scene service to load the node's scene; throws when there is no scene service.
    void Load(LoadSceneType loadSceneMode, bool isAsynk);
    /// Asks the scene service to unload the node's scene.
    void Unloud();
    /// Authoring refresh.
    void UpdateScene() { UpdateDescription(); }
};

}  // namespace Core::Levels
