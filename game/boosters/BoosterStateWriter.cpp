// The run's state from the boosters: the running buffs (kind, seconds left, length) and the booster
// the popup offers, while the world root holds a vehicle with its booster manager.
#include "core/ui/UiManager.h"
#include "game/boosters/PickupedBoostersManager.h"
#include "game/screens/BoosterPopup.h"
#include "game/vehicle/Player.h"
#include "game/world/RunState.h"
#include "game/world/WorldManager.h"
#include "platform/object/SceneObject.h"

namespace Crushline {
namespace {

// Without a world, a vehicle or a booster manager it returns early, so the state has no "boosters"
// key at all; with a manager but no buffs the key is there with an empty array.
void WriteBoosters(StateValue& state) {
    const WorldManager* world = WorldManager::Instance();
    const Player* player = world ? world->Player() : nullptr;
    const PickupedBoostersManager* manager = player ? player->PickupedBoostersManager() : nullptr;
    if (!manager) return;
    StateValue::Array buffs;
    for (const PickupedBossterData& record : manager->PickupedBossterDatas()) {
        StateValue buff = StateValue::MakeObject();
        // The null pointer is never read; it only carries the enum's type to EnumInfoOf.
        buff.Set("type", EnumInfoOf(static_cast<Core::BoosterType*>(nullptr)).NameOf(int64_t(record.BoosterType)));
        buff.Set("remaining", double(record.Remaining()));
        // The asset is held by a Ref that may no longer resolve. The buff is then written without
        // its duration, while kind and time left come from the record itself.
        if (const BoosterData* data = record.Data.Get()) buff.Set("duration", double(data->BuffDuration));
        buffs.push_back(std::move(buff));
    }
    StateValue boosters = StateValue::MakeObject();
    boosters.Set("buffs", StateValue(std::move(buffs)));
    // Stays default-constructed when no popup holds a booster, and is written either way. If
    // several pages were popups with an offer, the last one would win.
    StateValue offered;
    if (Core::UI::UiManager* ui = Core::UI::UiManager::Instance())
        for (Core::UI::Page* page : ui->RegisteredPages())
            if (auto* popup = dynamic_cast<BoosterPopup*>(page))
                if (BoosterBase* booster = popup->ActiveBooster()) offered = StateValue(booster->GetObject().Name());
    boosters.Set("offered", std::move(offered));
    state.Set("boosters", std::move(boosters));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Boosters, WriteBoosters);

}  // namespace Crushline
