/*
 * Runs a routine from OnStart that waits for the component's own scene to be registered, then
 * makes a single request to the level order.
 */
#include "core/runtime/scenes/NextSceneLoader.h"

#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"

#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::NextSceneLoader);

namespace Core {

void NextSceneLoader::OnStart() {
    (void)StartRoutine(WaitAndLoad());
}

Platform::Routine NextSceneLoader::WaitAndLoad() {
    Platform::Scene* scene = GetObject().GetScene();
    // An object outside a scene has no key to wait for, so the routine ends without a request.
    if (!scene) co_return;
    // The wait below also covers a SceneManager that does not exist yet.
    const std::string key = SceneKeyOf(scene->BuildIndex());
    while (!SceneManager::Instance() || !SceneManager::Instance()->IsSceneLoaded(key)) co_await Platform::EndOfFrame{};
    LevelsTreeController* controller = LevelsTreeController::Instance();
    if (!controller) throw std::logic_error("NextSceneLoader: no LevelsTreeController");
    // Set before the call, so it stays true even if LoadNextScene throws.
    _requested = true;
    controller->LoadNextScene(_loadSceneType, _isAsync);
}

}  // namespace Core
