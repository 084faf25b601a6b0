// BootWatch: made by the boot next to the framework's services and kept for the run; a scene that
// the level order asks for and that cannot be loaded (its build index missing from the build list,
// or its content broken) stops the chain, so it is reported as a boot failure.
#pragma once

#include "core/runtime/scenes/SceneManager.h"

#include "platform/object/Component.h"

#include <string>

namespace Core::Settings::Initializer {

class BootWatch : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SceneLoadingEnded(LoadSceneResult result, const std::string& sceneName);

    bool _subscribed = false;
};

}  // namespace Core::Settings::Initializer
