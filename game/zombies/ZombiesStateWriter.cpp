// The run's state from the level's zombies: how many the level counted, how many died, how many
// are left, how many of the live ones chase the vehicle or lie knocked over, the kill share and
// whether the next level is open, while the world root runs.
#include "game/world/LevelProgression.h"
#include "game/world/RunState.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"
#include "platform/loop/Engine.h"

#include <algorithm>

namespace Crushline {
namespace {

void WriteZombies(StateValue& state) {
    const WorldManager* world = WorldManager::Instance();
    const LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    if (!progression) return;
    StateValue zombies = StateValue::MakeObject();
    zombies.Set("count", progression->EnemiesCount());
    zombies.Set("killed", progression->EnemiesKilled());
    zombies.Set("live", std::max(0, progression->EnemiesCount() - progression->EnemiesKilled()));
    int chasing = 0, fallen = 0;
    if (Platform::Engine::HasCurrent())
        for (const Bot* bot : Platform::Engine::Current().FindAllOfType<Bot>()) {
            if (!bot->IsLive) continue;
            if (bot->IsFollowThePlayer()) ++chasing;
            if (bot->IsFallen()) ++fallen;
        }
    zombies.Set("chasing", chasing);
    zombies.Set("fallen", fallen);
    zombies.Set("progress", double(progression->Progress()));
    zombies.Set("nextLevelUnlocked", progression->IsNextLevelUnlocked);
    state.Set("zombies", std::move(zombies));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Zombies, WriteZombies);

}  // namespace Crushline
