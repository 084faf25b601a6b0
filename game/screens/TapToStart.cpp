/*
 * Wraps the base page's show and hide with the level caption and an endless pulse of the hint.
 * Show and Hide both go through StopPulse, which kills the hint's tweens and puts its scale back
 * to 1, so each pulse starts from rest and ends with the page.
 */
#include "game/screens/TapToStart.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <fmt/format.h>

PLATFORM_REGISTER_TYPE(Crushline::TapToStart);

namespace Crushline {

void TapToStart::Reflect(Platform::TypeBuilder& b) {
    SetActivePage::Reflect(b);
    b.Field("_level", &TapToStart::_level).Field("_pulse", &TapToStart::_pulse);
}

void TapToStart::Show(bool isInst) {
    SetActivePage::Show(isInst);
    if (Platform::Text* level = _level.Get())
        level->SetText(fmt::format("LEVEL {0}", Core::PrefsContainer::Level() + 1));
    if (Platform::UiRect* hint = _pulse.Get()) {
        // A second Show without a Hide between them would otherwise leave two endless sequences
        // scaling the same transform.
        StopPulse();
        Platform::Transform& t = hint->GetTransform();
        Platform::Sequence pulse = Platform::Tweens::NewSequence();
        pulse.Append(Platform::Tweens::Scale(t, PulseScale, PulseSeconds).SetEase(Platform::Ease::InOutSine));
        pulse.Append(Platform::Tweens::Scale(t, 1.f, PulseSeconds).SetEase(Platform::Ease::InOutSine));
        // One loop is 0.6 s up and 0.6 s down; it ends at scale 1, where it began, so the restart
        // shows no jump.
        pulse.SetLoops(-1, Platform::LoopType::Restart);
        // No handle to the sequence is kept: StopPulse kills by transform, so the sequence has to
        // carry it as its target.
        pulse.SetTarget(t);
    }
}

void TapToStart::Hide(bool isInst) {
    SetActivePage::Hide(isInst);
    StopPulse();
}

void TapToStart::StopPulse() {
    Platform::UiRect* hint = _pulse.Get();
    if (!hint) return;
    Platform::Tweens::Kill(hint->GetTransform());
    hint->GetTransform().SetLocalScale({1, 1, 1});
}

}  // namespace Crushline
