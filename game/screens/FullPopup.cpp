/*
 * Adds a scale animation to a fading page. Each time the page reports that it was shown, one
 * sequence grows the body, waits, starts the hide and swells the body during the fade.
 */
#include "game/screens/FullPopup.h"

#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

PLATFORM_REGISTER_TYPE(Crushline::FullPopup);

namespace Crushline {

void FullPopup::Init() {
    FadePage::Init();
    OnShowed.Subscribe(this, &FullPopup::Showed);
}

void FullPopup::Showed(Core::UI::Page*, Core::UI::PageType, bool) {
    Platform::UiRect* scaler = _scaler.Get();
    if (!scaler) return;
    Platform::Transform& t = scaler->GetObject().GetTransform();
    Platform::Tweens::Kill(t);
    t.SetLocalScale({0, 0, 0});
    const float duration = Fader() ? Fader()->FadeDuration() : 0.f;
    Platform::Sequence sequence = Platform::Tweens::NewSequence();
    // With a fade of 0.3 s the hide starts at 0.4 s and the swelling ends at 0.7 s.
    sequence.Append(Platform::Tweens::Scale(t, 1.f, duration).SetEase(Platform::Ease::OutBack));
    sequence.AppendInterval(0.1f);
    sequence.AppendCallback([this] { Hide(false); });
    // Swells while the page fades out.
    sequence.Append(Platform::Tweens::Scale(t, 1.25f, duration).SetEase(Platform::Ease::InSine));
    // Ties the sequence to t, so the Kill at the next show can stop it together with its pending
    // Hide.
    sequence.SetTarget(t);
}

}  // namespace Crushline
