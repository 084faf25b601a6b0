// The steering joystick of the gameplay screen, as the car and the camera find it when they start.
#pragma once

namespace Crushline {

class Joystick;

/// The gameplay screen's joystick, or null when the screen is not loaded.
[[nodiscard]] Joystick* FindGameplayJoystick();

}  // namespace Crushline
