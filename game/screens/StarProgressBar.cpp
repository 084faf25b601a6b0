/*
 * Opens a reward star once the bar's value reaches its threshold. Init stores the bar, SetReward
 * arms the star by subscribing CheckUnlocking, and CheckUnlocking disarms it again before
 * claiming. _subscribedBar records where the subscription sits, apart from _progressBar, so it can
 * be removed after the star is bound elsewhere.
 */
#include "game/screens/StarProgressBar.h"

#include "game/screens/ProgressBar.h"
#include "game/world/ProgressReward.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/UiRect.h"

PLATFORM_REGISTER_TYPE(Crushline::StarProgressBar);

namespace Crushline {

void StarProgressBar::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_openOnPercent", &StarProgressBar::_openOnPercent)
        .Field("_starFader", &StarProgressBar::_starFader)
        .Field("_rewardFader", &StarProgressBar::_rewardFader)
        .Field("_rewardIcon", &StarProgressBar::_rewardIcon)
        .Field("_progressBar", &StarProgressBar::_progressBar);
}

void StarProgressBar::EditorSetup(float openOnPercent, Platform::Ref<Core::UI::UiFader> starFader,
                                  Platform::Ref<Core::UI::UiFader> rewardFader,
                                  Platform::Ref<Platform::Image> rewardIcon) {
    _openOnPercent = openOnPercent;
    _starFader = starFader;
    _rewardFader = rewardFader;
    _rewardIcon = rewardIcon;
}

void StarProgressBar::Init(ProgressBar* progressBar) {
    _progressBar = progressBar;
    SetActiveStar(false, true);
}

void StarProgressBar::SetReward(Platform::Ref<ProgressReward> progressReward) {
    // An opened star is armed anew here: opening cleared _subscribedBar, so the subscription below
    // is made again.
    _isUnlocked = false;
    ProgressBar* bar = _progressBar.Get();
    // A star re-bound to another bar leaves the old one first, so it never listens twice.
    if (_subscribedBar && _subscribedBar.Get() != bar) Unsubscribe();
    // A star that still listens keeps its one subscription; a second would call the handler twice
    // for each value. Without a bar the star takes the reward but hears no values.
    if (bar && !_subscribedBar) {
        bar->OnUpdateValue.Subscribe(this, &StarProgressBar::CheckUnlocking);
        _subscribedBar = bar;
    }
    _progressReward = progressReward;
    // With a null reward the icon keeps its earlier sprite and colour.
    if (Platform::Image* icon = _rewardIcon.Get()) {
        if (ProgressReward* reward = progressReward.Get()) {
            icon->SetSprite(reward->Icon);
            icon->SetColor(reward->IconColor);
        }
    }
    SetActiveStar(false, true);
}

void StarProgressBar::CheckUnlocking(float progress) {
    // With a threshold of 0.5, 0.49 returns and 0.5 opens. The negated form also turns away NaN,
    // which a plain "less than" test would let through.
    if (!(progress >= _openOnPercent)) return;
    _isUnlocked = true;
    // Done before the claim, so a fill change raised while claiming cannot claim the reward again.
    Unsubscribe();
    SetActiveStar(true, false);
    // HUD elements have no place in the world: the effects are placed at their screen points.
    const auto screenPoint = [this](const Platform::Component* c) {
        const Platform::UiRect* rect = c ? c->GetComponent<Platform::UiRect>() : nullptr;
        // A missing component, or one without a rect, falls back to the star's own rect, and
        // failing that to the screen point (0, 0).
        if (!rect) rect = GetComponent<Platform::UiRect>();
        const Platform::Vec2 p = rect ? rect->ScreenPosition() : Platform::Vec2{0.f};
        return Platform::Vec3(p.x, p.y, 0.f);
    };
    const Platform::Vec3 starPosition = screenPoint(_starFader.Get());
    const Platform::Vec3 rewardPosition = screenPoint(_rewardIcon.Get());
    if (ProgressReward* reward = _progressReward.Get()) reward->ClaimReward(starPosition, rewardPosition);
}

// The two faders get opposite states, so star and reward icon swap places; either may be absent.
void StarProgressBar::SetActiveStar(bool isActive, bool isInstance) {
    if (Core::UI::UiFader* f = _starFader.Get()) f->SetActive(isActive, isInstance);
    if (Core::UI::UiFader* f = _rewardFader.Get()) f->SetActive(!isActive, isInstance);
}

void StarProgressBar::Unsubscribe() {
    if (ProgressBar* bar = _subscribedBar.Get()) bar->OnUpdateValue.Unsubscribe(this, &StarProgressBar::CheckUnlocking);
    // Clearing the reference lets SetReward subscribe again and makes a repeated call harmless, as
    // when an opened star is destroyed.
    _subscribedBar = nullptr;
}

void StarProgressBar::OnDestroy() {
    Unsubscribe();
}

}  // namespace Crushline
