// HapticsBackend: what actually produces a haptic pulse. SdlHapticsBackend rumbles a game
// controller; RecordingHapticsBackend only keeps the pulses (tests, tools).
#pragma once

#include "platform/services/HapticKind.h"

#include <vector>

namespace Platform {

class HapticsBackend {
public:
    virtual ~HapticsBackend() = default;
    /// Plays one pulse; returns at once.
    virtual void Play(const HapticPulse& pulse) = 0;
};

/// Keeps every pulse it is asked for, in order.
class RecordingHapticsBackend final : public HapticsBackend {
public:
    void Play(const HapticPulse& pulse) override { _pulses.push_back(pulse); }
    [[nodiscard]] const std::vector<HapticPulse>& Pulses() const { return _pulses; }
    void Clear() { _pulses.clear(); }

private:
    std::vector<HapticPulse> _pulses;
};

}  // namespace Platform
