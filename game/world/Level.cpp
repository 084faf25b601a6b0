#include "game/world/Level.h"

#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"
#include "platform/log/Log.h"
#include "platform/nav/NavSurface.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::Level);

namespace Crushline {

int Level::FindBot(const Platform::Transform& parent) {
    int sum = 0;
    for (const Platform::Transform* child : parent.Children()) {
        if (child->GetObject().GetComponent<Bot>())
            ++sum;
        else
            sum += FindBot(*child);
    }
    return sum;
}

void Level::OnStart() {
    Platform::SceneObject* container = _botsContainer.Get();
    if (!container) throw std::runtime_error("Level: _botsContainer is not set on " + Path());
    WorldManager* world = WorldManager::Instance();
    Crushline::LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    if (!progression) throw std::runtime_error("Level: no world with a level progression for " + Path());
    // The count, no kills, the bar set at once, the map house locked.
    progression->SetLevelValues(FindBot(container->GetTransform()));
    if (Crushline::MoneyDropper* dropper = world->MoneyDropper()) dropper->SetPoolType(_moneyPoolType);
    if (!Platform::NavSurface::Instance().BuildFromScene())
        Platform::Log::Warning("Level: no navigation surface for {}; zombies will stand still", Path());
    (void)StartRoutine(WaitSceneLoaded());
}

Platform::Routine Level::WaitSceneLoaded() {
    Core::LevelsTreeController* levels = Core::LevelsTreeController::Instance();
    Core::SceneManager* scenes = Core::SceneManager::Instance();
    Core::Levels::LevelNode* node = levels ? levels->CurrentLevelNode() : nullptr;
    if (!scenes || !node) throw std::runtime_error("Level: no scene service or level order");
    const std::string key = node->SceneKey();
    while (!scenes->IsSceneLoaded(key)) co_await Platform::EndOfFrame{};
    if (WorldManager* world = WorldManager::Instance()) world->LevelLoaded();
}

}  // namespace Crushline
