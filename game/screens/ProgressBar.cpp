/*
 * Drives a fill image and tells the reward stars about each new value through OnUpdateValue. The
 * stars do the threshold checks themselves; the bar only binds them in Init, hands out rewards in
 * SetRewards and raises the event in SetFill.
 */
#include "game/screens/ProgressBar.h"

#include "game/screens/StarProgressBar.h"
#include "game/world/ProgressReward.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

#include <fmt/format.h>

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::ProgressBar);

namespace Crushline {

void ProgressBar::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_fill", &ProgressBar::_fill).Field("_stars", &ProgressBar::_stars).Field("_fader", &ProgressBar::_fader);
}

void ProgressBar::EditorSetup(Platform::Ref<Platform::Image> fill, std::vector<Platform::Ref<StarProgressBar>> stars,
                              Platform::Ref<Core::UI::UiFader> fader) {
    _fill = fill;
    _stars = std::move(stars);
    _fader = fader;
}

// SetRewards subscribes each star to the bar it holds, so this comes first unless that field is
// already set on the star.
void ProgressBar::Init() {
    for (const auto& star : _stars)
        if (StarProgressBar* s = star.Get()) s->Init(this);
}

void ProgressBar::SetFill(float value, bool isInst) {
    if (Platform::Image* fill = _fill.Get()) {
        // A running fill tween would go on overwriting the new value.
        Platform::Tweens::Kill(*fill);
        if (isInst)
            fill->SetFillAmount(value);
        else
            Platform::Tweens::FillAmount(*fill, value, FillSeconds);
    }
    // Raised even when there is no fill image. Stars that open on this value unsubscribe during
    // the raise.
    OnUpdateValue.Raise(value);
}

void ProgressBar::SetRewards(std::span<const Platform::Ref<ProgressReward>> rewards) {
    // Checked before the loop, so a throw leaves every star as it was. Three stars with two
    // rewards throw; with five, the first three are used.
    if (rewards.size() < _stars.size())
        throw std::runtime_error(fmt::format("{0}: {1} rewards for {2} stars; every star needs a reward", Path(),
                                             rewards.size(), _stars.size()));
    for (size_t i = 0; i < _stars.size(); ++i)
        if (StarProgressBar* s = _stars[i].Get()) s->SetReward(rewards[i]);
}

}  // namespace Crushline
