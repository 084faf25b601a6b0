/*
 * Pays a star's money into the wallet between the base claim and the money effect. When there is
 * no wallet the throw comes after the base claim, so OnClaimed has already been raised by then.
 */
#include "game/world/MoneyProgressReward.h"

#include "core/runtime/pools/PoolEnums.h"
#include "game/loot/MoneyManager.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::MoneyProgressReward);

namespace Crushline {

void MoneyProgressReward::ClaimReward(Platform::Vec3 progressBarStarPosition, Platform::Vec3 progressRewardPosition) {
    ProgressReward::ClaimReward(progressBarStarPosition, progressRewardPosition);
    MoneyManager* wallet = MoneyManager::Instance();
    if (!wallet)
        throw std::runtime_error("MoneyProgressReward: no MoneyManager to pay " + std::to_string(Money) + " into");
    wallet->AddMoney(Money);
    PlayEffect(Core::PoolEnums::FX_UI::MoneyProgrssClaimed, progressRewardPosition);
}

}  // namespace Crushline
