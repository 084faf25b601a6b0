#include "game/loot/StartPlatform.h"

#include "game/world/WorldManager.h"

PLATFORM_REGISTER_TYPE(Crushline::StartPlatform);

namespace Crushline {

void StartPlatform::OnStart() {
    WorldManager* world = WorldManager::Instance();
    if (!world || world->StartPlatform() != this) Platform::Destroy(GetObject());
}

}  // namespace Crushline
