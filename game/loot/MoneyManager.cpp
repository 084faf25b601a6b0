/*
 * Keeps the wallet directly on the saved money value: AddMoney reads it, adds in 64 bits, clamps,
 * writes it back and announces the value as read again. OnCreate claims the single instance and
 * OnDestroy releases it.
 */
#include "game/loot/MoneyManager.h"

#include "core/runtime/boot/SingleInstance.h"
#include "core/runtime/prefs/PrefsContainer.h"

#include <algorithm>
#include <cstdint>

PLATFORM_REGISTER_TYPE(Crushline::MoneyManager);

namespace Crushline {

MoneyManager* MoneyManager::Instance() {
    return Core::SingleInstance<MoneyManager>::Get();
}

void MoneyManager::OnCreate() {
    (void)Core::SingleInstance<MoneyManager>::Claim(*this, true);
}

void MoneyManager::OnDestroy() {
    Core::SingleInstance<MoneyManager>::Release(*this);
}

void MoneyManager::AddMoney(int count) {
    // Saturate rather than wrap: a balance that overflowed would turn negative.
    const int64_t sum = int64_t(Core::PrefsContainer::Money()) + count;
    // With 2147483647 saved, adding 5 leaves 2147483647.
    Core::PrefsContainer::SetMoney(int(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
    OnMoneyChanged.Raise(Core::PrefsContainer::Money());
}

}  // namespace Crushline
