/*
 * Normalises a pulse request and passes it to the backend fixed at construction.
 */
#include "platform/services/HapticsService.h"

#include "platform/loop/Engine.h"
#include "platform/services/SdlHapticsBackend.h"

namespace Platform {

HapticsService::HapticsService() : _backend(std::make_unique<SdlHapticsBackend>()) {}

HapticsService::HapticsService(std::unique_ptr<HapticsBackend> backend) : _backend(std::move(backend)) {
    // Play and Backend dereference the pointer without a test, so a null argument is replaced by
    // the controller backend.
    if (!_backend) _backend = std::make_unique<SdlHapticsBackend>();
}

HapticsService& HapticsService::Current() {
    return Engine::Current().GetOrAddService<HapticsService>();
}

void HapticsService::Play(HapticKind kind, bool vibrationFallback, bool gamepadRumble, int controller) {
    const int value = int(kind);
    // This range test needs None to stay the last kind; a cast value such as -1 or 500 becomes
    // None.
    const HapticKind safe = value >= 0 && value < int(HapticKind::None) ? kind : HapticKind::None;
    _backend->Play({safe, vibrationFallback, gamepadRumble, controller});
}

}  // namespace Platform
