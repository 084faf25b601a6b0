/*
 * Stores what was requested; progress, error, scene and loading state keep their header defaults.
 */
#include "platform/content/SceneOperation.h"

namespace Platform {

SceneOperation::SceneOperation(Kind kind, int buildIndex, std::string sceneName, LoadSceneMode mode, bool async)
    : _kind(kind), _buildIndex(buildIndex), _sceneName(std::move(sceneName)), _mode(mode), _async(async) {}

}  // namespace Platform
