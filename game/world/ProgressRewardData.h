// ProgressRewardData: the rewards of the progress bar's stars, the first reward to the first star.
// One list serves every level.
#pragma once

#include "game/world/ProgressReward.h"
#include "platform/content/Asset.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Crushline {

class ProgressRewardData : public Platform::Asset {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("Rewards", &ProgressRewardData::Rewards);
    }

    std::vector<Platform::Ref<ProgressReward>> Rewards;
};

}  // namespace Crushline
