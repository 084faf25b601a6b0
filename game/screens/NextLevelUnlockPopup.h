// NextLevelUnlockPopup: the short notice that the next level is open. It fades in, its padlock's
// shackle swings open, and it fades itself out again: with a fade of d seconds the notice is fully
// shown at d, the shackle opens from d + 0.2 to d + 0.7 and the fade-out starts at d + 1.0.
#pragma once

#include "core/ui/FadePage.h"
#include "platform/loop/Event.h"
#include "platform/object/Ref.h"
#include "platform/tween/Sequence.h"
#include "platform/ui/UiRect.h"

namespace Crushline {

class NextLevelUnlockPopup : public Core::UI::FadePage {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        FadePage::Reflect(b);
        b.Field("_lockerUp", &NextLevelUnlockPopup::_lockerUp);
    }

    /// Fades in with the shackle closed, then runs the open-and-hide sequence. A show during a
    /// running sequence starts it again from the closed shackle.
    void Show(bool isInst) override;
    using FadePage::Show;

    /// Raised when the shackle starts to swing open (where the unlock sound belongs).
    Platform::Event<> OnLockerOpening;

    [[nodiscard]] Platform::UiRect* LockerUp() const { return _lockerUp.Get(); }
    /// Tests and code-built screens.
    void EditorSetLockerUp(Platform::UiRect* lockerUp) { _lockerUp = lockerUp; }

private:
    Platform::Ref<Platform::UiRect> _lockerUp;
    Platform::Sequence _sequence;
};

}  // namespace Crushline
