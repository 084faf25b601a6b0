/*
 * Plays haptic pulses through the platform service, subject to the player's saved choice. Instance
 * handling is left to SingleInstance, and the on/off choice lives in Prefs, so it can be read and
 * changed through static methods without a live manager. CallTaptic consults it on each call.
 */
#include "core/runtime/connectivity/TapticManager.h"

#include "core/runtime/boot/SingleInstance.h"

#include "platform/loop/Engine.h"
#include "platform/prefs/Prefs.h"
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

bool TapticManager::IsHapticsEnabled() {
    return Platform::Prefs::GetInt(HAPTICS_KEY, 1) != 0;
}

void TapticManager::SetHapticsEnabled(bool enabled) {
    Platform::Prefs::SetInt(HAPTICS_KEY, enabled ? 1 : 0);
}

void TapticManager::CallTaptic(TapticType tapticType) {
    if (!IsHapticsEnabled()) return;
    const int value = static_cast<int>(tapticType);
    // Numbers from 0 up to but excluding None carry over unchanged; others, such as -1, become
    // None.
    const auto kind = (value >= 0 && value < static_cast<int>(TapticType::None))
                          ? static_cast<Platform::HapticKind>(value)
                          : Platform::HapticKind::None;
    Platform::HapticsService::Current().Play(kind, true, false, -1);
}

}  // namespace Core
