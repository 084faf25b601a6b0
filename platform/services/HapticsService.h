// HapticsService: plays one haptic pulse of a named kind through its backend (a game controller
// by default). Calls return at once; kinds out of range play as None.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/services/HapticsBackend.h"

#include <memory>

namespace Platform {

class HapticsService final : public EngineService {
public:
    /// Rumbles game controllers through SDL.
    HapticsService();
    /// Plays through the given backend (a recording one in tests).
    explicit HapticsService(std::unique_ptr<HapticsBackend> backend);

    /// The live engine's haptics service, added (controller backend) when there is none yet.
    [[nodiscard]] static HapticsService& Current();

    /// Plays one pulse of `kind`; see HapticPulse for the flags.
    void Play(HapticKind kind, bool vibrationFallback = true, bool gamepadRumble = false, int controller = -1);
    [[nodiscard]] HapticsBackend& Backend() { return *_backend; }

private:
    std::unique_ptr<HapticsBackend> _backend;
};

}  // namespace Platform
