/*
 * Maps a haptic kind to the motor strengths and length of a controller rumble, which
 * SdlHapticsBackend hands to SDL.
 */
#include "platform/services/HapticKind.h"

namespace Platform {

// Values are low motor, high motor, milliseconds: HeavyImpact runs both motors at 0xC000 of
// 0xFFFF, about 75%, for 90 ms.
RumblePattern RumbleOf(HapticKind kind) {
    switch (kind) {
        case HapticKind::Selection:
            return {0x0000, 0x3000, 20};
        case HapticKind::Success:
            return {0x3000, 0x8000, 120};
        case HapticKind::Warning:
            return {0x6000, 0x6000, 150};
        case HapticKind::Failure:
            return {0xA000, 0x4000, 250};
        case HapticKind::LightImpact:
            return {0x2000, 0x5000, 40};
        case HapticKind::MediumImpact:
            return {0x5000, 0x8000, 60};
        case HapticKind::HeavyImpact:
            return {0xC000, 0xC000, 90};
        case HapticKind::RigidImpact:
            return {0x3000, 0xFFFF, 30};
        case HapticKind::SoftImpact:
            return {0x6000, 0x1000, 80};
        case HapticKind::None:
            break;
    }
    // None and values outside the enum end here; the zero length makes SdlHapticsBackend::Play
    // skip the pulse.
    return {};
}

}  // namespace Platform
