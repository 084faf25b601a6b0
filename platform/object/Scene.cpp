/*
 * Builds a scene that has no roots yet and counts as loaded.
 */
#include "platform/object/Scene.h"

namespace Platform {

Scene::Scene(std::string name, int buildIndex, SceneKind kind)
    : _name(std::move(name)), _buildIndex(buildIndex), _kind(kind) {}

}  // namespace Platform
