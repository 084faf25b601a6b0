// GameplayPage: the heads-up display during play: level caption, money, the level progress bar,
// the tutorial cursor, the area for booster timers and the joystick. Other parts of the game find
// their widgets through its accessors.
#pragma once

#include "core/ui/SetActivePage.h"
#include "game/screens/FillIndicator.h"
#include "game/screens/MoneyCounter.h"
#include "game/screens/ProgressBar.h"
#include "game/screens/TutorialCursor.h"
#include "game/vehicle/Joystick.h"
#include "platform/object/Ref.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRect.h"

namespace Crushline {

class GameplayPage : public Core::UI::SetActivePage {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Page set-up, the joystick found on the joystick canvas group's object, then the money
    /// counter, the progress bar and the tutorial cursor in that order. Throws naming the first
    /// widget that is not authored.
    void Init() override;
    /// Caption "LEVEL {0}" with the saved level + 1, the money without a pulse, the joystick shown,
    /// then the page itself (as a base page it hides the start screen).
    void Show(bool isInst) override;
    /// Hides the page, then the joystick.
    void Hide(bool isInst) override;

    [[nodiscard]] Crushline::ProgressBar* ProgressBar() const { return _progressBar.Get(); }
    [[nodiscard]] Crushline::TutorialCursor* TutorialCursor() const { return _tutorialCursor.Get(); }
    [[nodiscard]] Platform::UiRect* BoostersParent() const { return _boostersParent.Get(); }
    [[nodiscard]] Crushline::MoneyCounter* MoneyCounter() const { return _moneyCounter.Get(); }
    [[nodiscard]] Platform::CanvasGroup* JoystickCanvasGroup() const { return _joystickCanvasGroup.Get(); }
    /// The steering joystick (found in Init).
    [[nodiscard]] Crushline::Joystick* Joystick() const { return _joystick.Get(); }
    /// The cargo counter, or null when not authored.
    [[nodiscard]] Crushline::FillIndicator* FillIndicator() const { return _fillIndicator.Get(); }

private:
    Platform::Ref<Platform::Text> _level;
    Platform::Ref<Crushline::ProgressBar> _progressBar;
    Platform::Ref<Crushline::MoneyCounter> _moneyCounter;
    Platform::Ref<Crushline::TutorialCursor> _tutorialCursor;
    Platform::Ref<Platform::UiRect> _boostersParent;
    Platform::Ref<Platform::CanvasGroup> _joystickCanvasGroup;
    Platform::Ref<Crushline::Joystick> _joystick;
    Platform::Ref<Crushline::FillIndicator> _fillIndicator;
};

}  // namespace Crushline
