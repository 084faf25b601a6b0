/*
 * Plays a timed notice on top of the base fade. Show drops the earlier sequence, closes the
 * shackle and queues a wait, the swing, a hold and the hide. The swing is a separate tween started
 * from a callback, so the sequence allows for it with an interval of the same length.
 */
#include "game/screens/NextLevelUnlockPopup.h"

#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

PLATFORM_REGISTER_TYPE(Crushline::NextLevelUnlockPopup);

namespace Crushline {

namespace {

constexpr float OpenDelay = 0.2f;      // after the fade-in, before the shackle moves
constexpr float OpenDuration = 0.5f;   // the shackle's swing
constexpr float HoldAfterOpen = 0.3f;  // open and still, before the fade-out

}  // namespace

void NextLevelUnlockPopup::Show(bool isInst) {
    FadePage::Show(isInst);
    // The hide still queued by an earlier show would otherwise close this one too soon.
    _sequence.Kill();
    Platform::UiRect* locker = _lockerUp.Get();
    if (locker) {
        Platform::Transform& t = locker->GetObject().GetTransform();
        (void)Platform::Tweens::Kill(t);
        // A finished swing leaves x at -1, so the closed pose has to be restored.
        t.SetLocalScale({1, 1, 1});
    }
    // Without a fader the fade counts as 0. With a fade of 0.3 the swing starts at 0.5 and the
    // hide at 0.5 + 0.8 = 1.3 seconds.
    const float fade = Fader() ? Fader()->FadeDuration() : 0.f;
    Platform::Ref<NextLevelUnlockPopup> self(this);
    _sequence = Platform::Tweens::NewSequence();
    _sequence.AppendInterval(fade + OpenDelay);
    _sequence.AppendCallback([self] {
        NextLevelUnlockPopup* page = self.Get();
        if (!page) return;
        page->OnLockerOpening.Raise();
        Platform::UiRect* rect = page->_lockerUp.Get();
        if (!rect) return;
        Platform::Transform& t = rect->GetObject().GetTransform();
        // The swing is a mirror flip: x runs from 1 through 0 to -1 while y and z keep their
        // values.
        Platform::Tweens::To(
            t, [&t] { return t.LocalScale().x; },
            [&t](float x) {
                Platform::Vec3 s = t.LocalScale();
                s.x = x;
                t.SetLocalScale(s);
            },
            -1.f, OpenDuration)
            .SetEase(Platform::Ease::InOutQuint);
    });
    _sequence.AppendInterval(OpenDuration + HoldAfterOpen);
    _sequence.AppendCallback([self] {
        if (NextLevelUnlockPopup* page = self.Get()) page->Hide(false);
    });
    _sequence.SetTarget(*this);
}

}  // namespace Crushline
