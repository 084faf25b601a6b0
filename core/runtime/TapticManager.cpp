/*
 * Keeps one persistent haptics component and forwards pulse requests to the platform's haptics
 * service. OnCreate claims the shared handle or destroys the duplicate's object, and OnDestroy
 * gives the handle up. CallTaptic itself uses no instance state.
 */
#include "core/runtime/TapticManager.h"

#include "platform/loop/Engine.h"
#include "platform/services/HapticsService.h"

namespace Core {
namespace {
Platform::Ref<TapticManager> g_instance;
}

PLATFORM_REGISTER_TYPE(Core::TapticManager);

TapticManager* TapticManager::Instance() { return g_instance.Get(); }

void TapticManager::OnCreate() {
    if (TapticManager* existing = Instance(); existing && existing != this) {
        Platform::Destroy(GetObject());
        return;
    }
    g_instance = this;
    GetObject().KeepAcrossSceneLoads();
}

void TapticManager::OnDestroy() {
    if (g_instance.Get() == this) g_instance = nullptr;
}

void TapticManager::CallTaptic(TapticType tapticType) {
    const int value = static_cast<int>(tapticType);
    // The cast maps by number, so both enums must list their kinds in the same order.
    const auto kind = (value >= 0 && value < static_cast<int>(TapticType::None)) ? static_cast<Platform::HapticKind>(value)
                                                                               : Platform::HapticKind::None;
    Platform::HapticsService::Current().Play(kind, true, false, -1);
}

}  // namespace Core
