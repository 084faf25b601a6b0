// NextSceneLoader: placed in a scene of the level tree's force group, it asks the level order for
// the next scene once its own scene is registered as loaded (polled at the end of every frame).
// Scene roots that carry this step themselves make it unnecessary.
#pragma once

#include "core/runtime/scenes/LoadSceneType.h"

#include "platform/loop/Routine.h"
#include "platform/object/Component.h"

namespace Core {

class NextSceneLoader : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_loadSceneType", &NextSceneLoader::_loadSceneType);
        b.Field("_isAsync", &NextSceneLoader::_isAsync);
    }

    /// True once the next scene has been asked for.
    [[nodiscard]] bool HasRequested() const { return _requested; }

    void OnStart() override;

private:
    Platform::Routine WaitAndLoad();

    LoadSceneType _loadSceneType = LoadSceneType::Additive;
    bool _isAsync = true;
    bool _requested = false;
};

}  // namespace Core
