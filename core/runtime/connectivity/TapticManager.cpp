#include "core/runtime/connectivity/TapticManager.h"

#include "core/runtime/boot/SingleInstance.h"

#include "platform/loop/Engine.h"
#include "platform/services/HapticsService.h"

namespace Core {
PLATFORM_REGISTER_TYPE(Core::TapticManager);

TapticManager* TapticManager::Instance() {
    return SingleInstance<TapticManager>::Get();
}

void TapticManager::OnCreate() {
    (void)SingleInstance<TapticManager>::Claim(*this, true);
}

void TapticManager::OnDestroy() {
    SingleInstance<TapticManager>::Release(*this);
}

void TapticManager::CallTaptic(TapticType tapticType) {
    const int value = static_cast<int>(tapticType);
    const auto kind = (value >= 0 && value < static_cast<int>(TapticType::None))
                          ? static_cast<Platform::HapticKind>(value)
                          : Platform::HapticKind::None;
    Platform::HapticsService::Current().Play(kind, true, false, -1);
}

}  // namespace Core
