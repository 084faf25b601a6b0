/*
 * Keeps each upgrade asset in two maps, by key for single lookups and by type for sums, and
 * AddData fills both together. Upgrade changes the level on the asset itself, so a purchase leaves
 * the maps alone. Registration must come before lookups, since GetData and GetUpgradedValue throw
 * for a key or type that was not added.
 */
#include "game/upgrades/UpgradeSystem.h"

#include "core/runtime/boot/SingleInstance.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradeSystem);

namespace Crushline {

UpgradeSystem* UpgradeSystem::Instance() {
    return Core::SingleInstance<UpgradeSystem>::Get();
}

void UpgradeSystem::OnCreate() {
    (void)Core::SingleInstance<UpgradeSystem>::Claim(*this, true);
}

void UpgradeSystem::OnDestroy() {
    Core::SingleInstance<UpgradeSystem>::Release(*this);
}

void UpgradeSystem::AddData(PlayerUpgradeData* data) {
    if (!data) throw std::invalid_argument("UpgradeSystem: AddData was given no upgrade asset");
    // Checked before either map is touched, so a rejected asset leaves both unchanged and cannot
    // be counted twice in its type's sum.
    if (auto it = _playerUpgradeKeyToDatas.find(data->UpgradeKey); it != _playerUpgradeKeyToDatas.end()) {
        const PlayerUpgradeData* first = it->second.Get();
        throw std::invalid_argument("UpgradeSystem: the upgrade key " + NameOf(data->UpgradeKey) +
                                    " is registered twice (" + (first ? first->Path() : std::string("?")) + ", " +
                                    data->Path() + ")");
    }
    _playerUpgradeTypeToDatas[data->UpgradeType].emplace_back(data);
    _playerUpgradeKeyToDatas.emplace(data->UpgradeKey, data);
}

void UpgradeSystem::Upgrade(PlayerUpgradeData& data) {
    if (data.IsMaxUpgraded()) return;
    // An upgrade that was never bought has index -1, so its first purchase stores 0.
    data.SetUpgradedIndex(data.UpgradedIndex() + 1);
    OnPlayerUpgraded.Raise(data.UpgradeType, data.UpgradeKey);
}

float UpgradeSystem::GetUpgradedValue(UpgradeType upgradeType, UpgradeValueKey upgradeValueKey) const {
    auto it = _playerUpgradeTypeToDatas.find(upgradeType);
    if (it == _playerUpgradeTypeToDatas.end())
        throw std::out_of_range("UpgradeSystem: no upgrade of type " + NameOf(upgradeType) + " is registered");
    float sum = 0;
    // Values of 2 and 3 give 5. References that no longer resolve are skipped, so a registered
    // type whose assets are all gone sums to 0 instead of throwing.
    for (const Platform::Ref<PlayerUpgradeData>& ref : it->second)
        if (const PlayerUpgradeData* data = ref.Get()) sum += data->GetUpgradedValue(upgradeValueKey);
    return sum;
}

PlayerUpgradeData& UpgradeSystem::GetData(UpgradeKey upgradeKey) const {
    auto it = _playerUpgradeKeyToDatas.find(upgradeKey);
    PlayerUpgradeData* data = it == _playerUpgradeKeyToDatas.end() ? nullptr : it->second.Get();
    if (!data) throw std::out_of_range("UpgradeSystem: no upgrade is registered under " + NameOf(upgradeKey));
    return *data;
}

}  // namespace Crushline
