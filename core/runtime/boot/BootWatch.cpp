/*
 * Turns a failed scene load into a boot failure report. On creation the component subscribes to
 * the SceneManager's end-of-loading event; the handler ignores other results and builds a message
 * from the scene name and, if there is one, the level order's current node. BootFailure keeps the
 * text.
 */
#include "core/runtime/boot/BootWatch.h"

#include "core/runtime/boot/BootFailure.h"
#include "core/runtime/scenes/LevelNode.h"
#include "core/runtime/scenes/LevelsTreeController.h"

#include "platform/content/SceneLoader.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

PLATFORM_REGISTER_TYPE(Core::Settings::Initializer::BootWatch);

namespace Core::Settings::Initializer {

void BootWatch::OnCreate() {
    GetObject().KeepAcrossSceneLoads();
    // The SceneManager is looked up for subscribing only here, so it must already be live;
    // Initializer creates it just before this component.
    if (SceneManager* scenes = SceneManager::Instance()) {
        scenes->OnSceneLoadingEnded.Subscribe(this, &BootWatch::SceneLoadingEnded);
        _subscribed = true;
    }
}

void BootWatch::OnDestroy() {
    if (!_subscribed) return;
    if (SceneManager* scenes = SceneManager::Instance())
        scenes->OnSceneLoadingEnded.Unsubscribe(this, &BootWatch::SceneLoadingEnded);
}

void BootWatch::SceneLoadingEnded(LoadSceneResult result, const std::string& sceneName) {
    if (result != LoadSceneResult::Failed) return;
    const LevelsTreeController* controller = LevelsTreeController::Instance();
    const Levels::LevelNode* node = controller ? controller->CurrentLevelNode() : nullptr;
    if (!node) {
        BootFailure::Report(fmt::format("scene {} could not be loaded", sceneName));
        return;
    }
    // An empty name is taken as a build index without a scene: a node with BuildIndex 12 is
    // reported as asking for index 12.
    if (sceneName.empty())
        BootFailure::Report(
            fmt::format("level node {} asks for build index {}, which the build list (build.json) "
                        "does not have",
                        node->Name(), node->BuildIndex));
    else
        BootFailure::Report(fmt::format("scene {} (build index {}) of level node {} could not be loaded", sceneName,
                                        node->BuildIndex, node->Name()));
}

}  // namespace Core::Settings::Initializer
