// SdlHapticsBackend: plays pulses as rumbles of a connected game controller through SDL. A desktop
// has no actuator of its own, so the controller stands in for it; with no controller (or one that
// cannot rumble) the pulse is only written to the log at debug level.
#pragma once

#include "platform/services/HapticsBackend.h"

namespace Platform {

class SdlHapticsBackend final : public HapticsBackend {
public:
    SdlHapticsBackend();
    ~SdlHapticsBackend() override;
    SdlHapticsBackend(const SdlHapticsBackend&) = delete;
    SdlHapticsBackend& operator=(const SdlHapticsBackend&) = delete;

    void Play(const HapticPulse& pulse) override;

private:
    /// The open controller for a request, opening it on first use; null when there is none.
    void* ControllerFor(int index);

    bool _subsystemUp = false;
    void* _controller = nullptr;  // SDL_GameController*, owned
    int _controllerIndex = -1;
};

}  // namespace Platform
