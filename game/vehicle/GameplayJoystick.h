// The steering joystick of the gameplay screen, as the car and the camera find it when they start.
#pragma once

namespace Crushline {

class Joystick;

/// The gameplay page's joystick, or null without a UI root. Throws when the UI root has no gameplay page.
[[nodiscard]] Joystick* FindGameplayJoystick();

}  // namespace Crushline
