// HapticKind: the kinds of haptic pulse the haptics service plays, and how strongly and how long a
// game controller rumbles for each.
#pragma once

#include "platform/object/Reflection.h"

#include <cstdint>

namespace Platform {

/// The ten kinds of pulse, in the order the framework's haptic types use.
PLATFORM_ENUM(HapticKind, Selection, Success, Warning, Failure, LightImpact, MediumImpact, HeavyImpact, RigidImpact,
              SoftImpact, None)

/// One request for a pulse.
struct HapticPulse {
    HapticKind Kind = HapticKind::None;
    /// Asks for a plain vibration on hardware without finer haptics.
    bool VibrationFallback = true;
    /// Asks for the pulse on a game controller as well.
    bool GamepadRumble = false;
    /// Which controller (0-based), or -1 for the first one connected.
    int Controller = -1;

    friend bool operator==(const HapticPulse&, const HapticPulse&) = default;
};

/// A controller rumble: low- and high-frequency motor strengths (0..65535) and a length.
struct RumblePattern {
    uint16_t Low = 0;
    uint16_t High = 0;
    uint32_t Milliseconds = 0;
};

/// The rumble that stands for a kind of pulse (no rumble for None).
[[nodiscard]] RumblePattern RumbleOf(HapticKind kind);

}  // namespace Platform
