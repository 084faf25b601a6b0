/*
 * Turns pulses into SDL controller rumbles. Play looks up the rumble and asks ControllerFor for a
 * device, which is opened on demand and kept for later pulses. A pulse that cannot be played ends
 * as a debug log line, not as an error to the caller.
 */
#include "platform/services/SdlHapticsBackend.h"

#include "platform/log/Log.h"

#include <SDL.h>

namespace Platform {
namespace {

// The null pointer only carries the enum's type to the lookup; it is not read as a value.
std::string KindName(HapticKind kind) {
    return EnumInfoOf(static_cast<HapticKind*>(nullptr)).NameOf(int64_t(kind));
}

}  // namespace

SdlHapticsBackend::SdlHapticsBackend() {
    _subsystemUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_subsystemUp) Log::Debug("Haptics: game controllers are unavailable ({0})", SDL_GetError());
}

SdlHapticsBackend::~SdlHapticsBackend() {
    // The controller has to be closed while its subsystem is still up. The quit then balances the
    // constructor's successful init, since SDL counts them.
    if (_controller) SDL_GameControllerClose(static_cast<SDL_GameController*>(_controller));
    if (_subsystemUp) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void* SdlHapticsBackend::ControllerFor(int index) {
    if (!_subsystemUp) return nullptr;
    auto* open = static_cast<SDL_GameController*>(_controller);
    // The open controller is dropped when unplugged or when another index is asked for: with 0
    // open, -1 and 0 reuse it, while 1 closes it and searches again.
    if (open && (!SDL_GameControllerGetAttached(open) || (index >= 0 && index != _controllerIndex))) {
        SDL_GameControllerClose(open);
        _controller = open = nullptr;
    }
    if (open) return open;
    SDL_GameControllerUpdate();
    const int count = SDL_NumJoysticks();
    for (int i = 0; i < count; ++i) {
        // The index is a position in SDL's joystick list; -1 accepts the first entry that is a
        // game controller and opens.
        if (index >= 0 && i != index) continue;
        if (!SDL_IsGameController(i)) continue;
        if (SDL_GameController* c = SDL_GameControllerOpen(i)) {
            _controller = c;
            _controllerIndex = i;
            return c;
        }
    }
    return nullptr;
}

void SdlHapticsBackend::Play(const HapticPulse& pulse) {
    const RumblePattern rumble = RumbleOf(pulse.Kind);
    if (rumble.Milliseconds == 0) return;
    auto* controller = static_cast<SDL_GameController*>(ControllerFor(pulse.Controller));
    // SDL returns 0 when the rumble was accepted, so only failures reach the log.
    if (controller && SDL_GameControllerRumble(controller, rumble.Low, rumble.High, rumble.Milliseconds) == 0) return;
    Log::Debug("Haptics: {0} pulse ({1})", KindName(pulse.Kind),
               controller ? "the controller cannot rumble" : "no game controller");
}

}  // namespace Platform
