/*
 * Turns a level node's requests into calls on the scene service, naming the scene by BuildIndex.
 * The service is looked up on every call, and its absence throws std::logic_error.
 */
#include "core/runtime/scenes/LevelNode.h"

#include "core/runtime/scenes/SceneManager.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Levels::LevelNode);

namespace Core::Levels {
namespace {

SceneManager& Service() {
    SceneManager* service = SceneManager::Instance();
    if (!service) throw std::logic_error("LevelNode: no SceneManager service exists");
    return *service;
}

}  // namespace

std::string LevelNode::SceneKey() const {
    return SceneKeyOf(BuildIndex);
}

void LevelNode::Load(LoadSceneType loadSceneMode, bool isAsynk) {
    // ChangeScene takes the async flag before the mode, the reverse of Load's own order.
    Service().ChangeScene(BuildIndex, isAsynk, loadSceneMode);
}

void LevelNode::Unloud() {
    Service().Unload(BuildIndex);
}

}  // namespace Core::Levels
