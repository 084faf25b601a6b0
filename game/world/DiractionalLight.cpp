/*
 * Keeps the one light object that the world names and destroys the scene object of any other at
 * start, also when there is no world or it names no light.
 */
#include "game/world/DiractionalLight.h"

#include "game/world/WorldManager.h"
#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Crushline::DiractionalLight);

namespace Crushline {

void DiractionalLight::OnStart() {
    WorldManager* world = WorldManager::Instance();
    DiractionalLight* own = world ? world->DiractionalLight() : nullptr;
    if (!own || &own->GetObject() != &GetObject()) Platform::Destroy(GetObject());
}

}  // namespace Crushline
