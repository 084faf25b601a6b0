// StarProgressBar: one reward star of the progress bar. Closed, it shows its reward's icon and
// listens to the bar; when the fill reaches its threshold it lights up, stops listening and claims
// the reward, once per assignment. A star holds at most one subscription, to its present bar.
#pragma once

#include "core/ui/UiFader.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Image.h"

namespace Crushline {

class ProgressBar;
class ProgressReward;

class StarProgressBar : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Binds the star to `progressBar` and closes it at once.
    void Init(ProgressBar* progressBar);
    /// Closes the star with a new reward and makes sure it listens (once) to its bar.
    void SetReward(Platform::Ref<ProgressReward> progressReward);
    /// The bar's value handler: opens and claims when `progress` >= the threshold.
    void CheckUnlocking(float progress);
    /// Open shows the lit star and hides the reward icon; closed the reverse.
    void SetActiveStar(bool isActive, bool isInstance);

    [[nodiscard]] ProgressReward* GetProgressReward() const { return _progressReward.Get(); }
    void SetProgressReward(Platform::Ref<ProgressReward> reward) { _progressReward = reward; }
    [[nodiscard]] float OpenOnPercent() const { return _openOnPercent; }
    [[nodiscard]] bool IsUnlocked() const { return _isUnlocked; }
    /// Whether the star listens to a bar at the moment.
    [[nodiscard]] bool IsSubscribed() const { return static_cast<bool>(_subscribedBar); }

    /// Tests and code-built screens.
    void EditorSetup(float openOnPercent, Platform::Ref<Core::UI::UiFader> starFader,
                     Platform::Ref<Core::UI::UiFader> rewardFader, Platform::Ref<Platform::Image> rewardIcon);

    void OnDestroy() override;

private:
    void Unsubscribe();

    float _openOnPercent = 0.5f;
    Platform::Ref<Core::UI::UiFader> _starFader;
    Platform::Ref<Core::UI::UiFader> _rewardFader;
    Platform::Ref<Platform::Image> _rewardIcon;
    Platform::Ref<ProgressBar> _progressBar;
    bool _isUnlocked = false;
    Platform::Ref<ProgressReward> _progressReward;
    /// The bar whose OnUpdateValue holds this star's subscription, or null.
    Platform::Ref<ProgressBar> _subscribedBar;
};

}  // namespace Crushline
