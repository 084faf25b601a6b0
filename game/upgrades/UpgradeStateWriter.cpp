// The run's state from the upgrade registry: the saved level index of every registered upgrade
// (-1 when none was bought), as the game reads it.
#include "game/world/RunState.h"

#include "game/upgrades/PlayerUpgradeData.h"
#include "game/upgrades/UpgradeSystem.h"

namespace Crushline {
namespace {

void WriteUpgrades(StateValue& state) {
    const UpgradeSystem* upgrades = UpgradeSystem::Instance();
    if (!upgrades) return;
    StateValue out = StateValue::MakeObject();
    for (const Platform::EnumInfo::Member& member : EnumInfoOf(static_cast<UpgradeKey*>(nullptr)).Members()) {
        const auto key = static_cast<UpgradeKey>(member.Value);
        if (upgrades->HasData(key)) out.Set(member.Name, upgrades->GetData(key).UpgradedIndex());
    }
    state.Set("upgrades", std::move(out));
}

}  // namespace

CRUSHLINE_RUN_STATE_WRITER(Upgrades, WriteUpgrades);

}  // namespace Crushline
