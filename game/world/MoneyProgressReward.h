// MoneyProgressReward: a star reward that pays money into the wallet and shows the money-claimed
// effect where the reward icon was.
#pragma once

#include "game/world/ProgressReward.h"

namespace Crushline {

class MoneyProgressReward : public ProgressReward {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        ProgressReward::Reflect(b);
        b.Field("Money", &MoneyProgressReward::Money);
    }

    /// Paid per claim.
    int Money = 10;

    /// The base claim, then Money into the wallet (throws when there is none), then the effect.
    void ClaimReward(Platform::Vec3 progressBarStarPosition, Platform::Vec3 progressRewardPosition) override;
};

}  // namespace Crushline
