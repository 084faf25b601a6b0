// ProgressReward: a reward that a star of the progress bar claims when the level's kill share
// reaches it. The base claim plays the star effect where the star is and raises OnClaimed; the
// subclasses add what the reward gives.
#pragma once

#include "game/world/SelectFileSctiptableObject.h"
#include "platform/loop/Event.h"
#include "platform/ui/Image.h"

namespace Crushline {

class ProgressReward : public SelectFileSctiptableObject {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        SelectFileSctiptableObject::Reflect(b);
        b.Field("Icon", &ProgressReward::Icon).Field("IconColor", &ProgressReward::IconColor);
    }

    /// The icon a closed star shows, and its tint.
    Platform::Sprite Icon;
    Platform::Rgba IconColor{1, 1, 1, 1};
    /// Raised by every claim.
    Platform::Event<> OnClaimed;

    /// Claims the reward: the star effect at `progressBarStarPosition` (the lit star's point on the
    /// screen, pixels in x and y), then OnClaimed; subclasses then apply themselves, placing their
    /// own effect at `progressRewardPosition` (the reward icon's point on the screen).
    virtual void ClaimReward(Platform::Vec3 progressBarStarPosition, Platform::Vec3 progressRewardPosition);

protected:
    /// Places a clone of a UI effect pool at `position`. Without a pools service (a bare test
    /// world) there is nothing to show and nothing happens; a missing key throws.
    template <class E>
    static void PlayEffect(E key, Platform::Vec3 position);
};

}  // namespace Crushline
