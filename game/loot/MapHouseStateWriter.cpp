// The run's state from the start platform's map house: whether it lets the vehicle through to the
// next level, while one stands in the world.
#include "game/loot/MapHouse.h"
#include "game/world/RunState.h"
#include "platform/loop/Engine.h"

namespace Crushline {
namespace {

void WriteMapHouse(StateValue& state) {
    if (!Platform::Engine::HasCurrent()) return;
    const std::vector<MapHouse*> houses = Platform::Engine::Current().FindAllOfType<MapHouse>();
    if (houses.empty()) return;
    StateValue house = StateValue::MakeObject();
    house.Set("unlocked", houses.front()->IsNextLevelUnlocked());
    state.Set("mapHouse", std::move(house));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(MapHouse, WriteMapHouse);

}  // namespace Crushline
