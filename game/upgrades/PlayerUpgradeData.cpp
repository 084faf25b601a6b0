/*
 * Turns the level index saved in the preferences into prices and values. The readers go through
 * UpgradedIndex, which limits the saved number to -1 up to the last level, and that limit together
 * with IsMaxUpgraded keeps every access to UpgradeValues in range. As -1 stands for nothing
 * bought, the next level is the index plus one.
 */
#include "game/upgrades/PlayerUpgradeData.h"

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"

#include <algorithm>

PLATFORM_REGISTER_TYPE(Crushline::PlayerUpgradeData);

namespace Crushline {

std::string NameOf(UpgradeKey key) {
    // The null pointer serves only to pick the overload by its type.
    return EnumInfoOf(static_cast<UpgradeKey*>(nullptr)).NameOf(int64_t(key));
}

std::string NameOf(UpgradeType type) {
    return EnumInfoOf(static_cast<UpgradeType*>(nullptr)).NameOf(int64_t(type));
}

void PlayerUpgradeData::Reflect(Platform::TypeBuilder& b) {
    SelectFileSctiptableObject::Reflect(b);
    b.Field("UpgradeKey", &PlayerUpgradeData::UpgradeKey)
        .Field("UpgradeType", &PlayerUpgradeData::UpgradeType)
        .Field("Icon", &PlayerUpgradeData::Icon)
        .Field("Title", &PlayerUpgradeData::Title)
        .Field("UpgradeValues", &PlayerUpgradeData::UpgradeValues);
}

const std::string& PlayerUpgradeData::PrefsKey() const {
    // An empty optional differs from every key, so the first call builds the string too.
    if (_prefsKeyOf != UpgradeKey) {
        _prefsKey = "Upgrade." + Crushline::NameOf(UpgradeKey);
        _prefsKeyOf = UpgradeKey;
    }
    return _prefsKey;
}

int PlayerUpgradeData::UpgradedIndex() const {
    const int saved = Platform::Prefs::GetInt(PrefsKey(), -1);
    const int last = int(UpgradeValues.size()) - 1;
    // With three levels, a saved 7 reads as 2 and a saved -4 as -1. Without levels both bounds are
    // -1.
    const int index = std::clamp(saved, -1, std::max(last, -1));
    if (index != saved && _warnedSavedIndex != saved) {
        _warnedSavedIndex = saved;
        Platform::Log::Warning("PlayerUpgradeData: {} holds {} outside -1..{} ({}); read as {}", PrefsKey(), saved,
                               last, Path().empty() ? Name() : Path(), index);
    }
    return index;
}

void PlayerUpgradeData::SetUpgradedIndex(int index) {
    // Stored as given; the limits are applied only on reading.
    Platform::Prefs::SetInt(PrefsKey(), index);
}

bool PlayerUpgradeData::IsMaxUpgraded() const {
    // Without levels this compares -1 with -1 and is true, so the price and next-value readers
    // return before touching the empty list.
    return UpgradedIndex() >= int(UpgradeValues.size()) - 1;
}

int PlayerUpgradeData::UpgradePrice() const {
    if (IsMaxUpgraded()) return 0;
    // Below the maximum, index + 1 is at most the last entry: with nothing bought it is entry 0,
    // the first purchase.
    return UpgradeValues[size_t(UpgradedIndex() + 1)].Price;
}

float PlayerUpgradeData::GetUpgradedValue(Crushline::UpgradeValueKey key) const {
    const int index = UpgradedIndex();
    // Has to come before the cast, which would turn -1 into a huge index.
    if (index < 0) return 0;
    return UpgradeValues[size_t(index)].Find(key).value_or(0.f);
}

float PlayerUpgradeData::UpgradedValue() const {
    return GetUpgradedValue(Crushline::UpgradeValueKey::UpgradeValue);
}

float PlayerUpgradeData::GetNextUpgradeValue(Crushline::UpgradeValueKey key) const {
    if (IsMaxUpgraded()) return 0;
    return UpgradeValues[size_t(UpgradedIndex() + 1)].Find(key).value_or(0.f);
}

float PlayerUpgradeData::NextUpgradedValue() const {
    return GetNextUpgradeValue(Crushline::UpgradeValueKey::UpgradeValue);
}

}  // namespace Crushline
