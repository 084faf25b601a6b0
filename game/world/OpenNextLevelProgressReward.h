// OpenNextLevelProgressReward: a star reward that opens the next level (the map house unlocks) and
// tells the player so with the next-level-unlocked popup.
#pragma once

#include "game/world/ProgressReward.h"

namespace Crushline {

class OpenNextLevelProgressReward : public ProgressReward {
public:
    static void Reflect(Platform::TypeBuilder& b) { ProgressReward::Reflect(b); }

    /// The base claim, then the world's progression opens the next level, then the popup shows
    /// (animated). Throws when there is no world root or progression to open it.
    void ClaimReward(Platform::Vec3 progressBarStarPosition, Platform::Vec3 progressRewardPosition) override;
};

}  // namespace Crushline
