/*
 * Takes the start of a touch from the UI and its end from the input controller, so the flag is
 * cleared wherever the finger lifts.
 */
#include "game/vehicle/AllowJoystick.h"

#include "core/input/InputController.h"

PLATFORM_REGISTER_TYPE(Crushline::AllowJoystick);

namespace Crushline {

void AllowJoystick::OnStart() {
    if (Core::InputController* input = Core::InputController::Instance()) {
        input->OnTouchReleased.Subscribe(this, &AllowJoystick::TouchReleased);
        // Stays false without an input controller, so OnDestroy then has nothing to take back.
        _subscribed = true;
    }
}

void AllowJoystick::OnDestroy() {
    if (!_subscribed) return;
    if (Core::InputController* input = Core::InputController::Instance())
        input->OnTouchReleased.Unsubscribe(this, &AllowJoystick::TouchReleased);
}

void AllowJoystick::OnPointerDown(const Platform::PointerEventData&) {
    IsAllowed = true;
}

void AllowJoystick::TouchReleased(const Core::TouchData&) {
    IsAllowed = false;
}

}  // namespace Crushline
