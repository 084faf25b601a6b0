// PlayerUpgradeData: settings asset of one purchasable upgrade: its key, the group it is summed
// with, how it is shown, and its levels. The level bought so far lives in the saved progress under
// "Upgrade." + the key's name; every member reads it afresh, nothing is cached.
#pragma once

#include "game/upgrades/PlayerUpgradeValue.h"
#include "game/upgrades/UpgradeKeys.h"
#include "game/world/SelectFileSctiptableObject.h"
#include "platform/ui/Image.h"

#include <optional>
#include <string>
#include <vector>

namespace Crushline {

class PlayerUpgradeData : public SelectFileSctiptableObject {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Identity of the upgrade; one asset per key.
    Crushline::UpgradeKey UpgradeKey = Crushline::UpgradeKey::SpikeRings;
    /// The group whose values are summed together.
    Crushline::UpgradeType UpgradeType = Crushline::UpgradeType::Damage;
    /// Shown by the upgrade screen.
    Platform::Sprite Icon;
    /// Shown by the upgrade screen.
    std::string Title = "Its upgrade";
    /// Entry i is the level bought by the (i+1)-th purchase.
    std::vector<PlayerUpgradeValue> UpgradeValues;

    /// "Upgrade." followed by the key's name (built once per key; the reference stays valid until
    /// UpgradeKey changes).
    [[nodiscard]] const std::string& PrefsKey() const;
    /// The saved level index, -1 when nothing was bought. A saved value below -1 or past the last
    /// level (a damaged save, or levels removed since) reads as the nearest valid index, with a
    /// warning once per distinct saved value.
    [[nodiscard]] int UpgradedIndex() const;
    /// Saves the level index at once.
    void SetUpgradedIndex(int index);
    /// True when the last level has been bought (always for an asset without levels).
    [[nodiscard]] bool IsMaxUpgraded() const;
    /// The price of the next level; 0 at the maximum.
    [[nodiscard]] int UpgradePrice() const;
    /// The bought level's value of key; 0 when nothing is bought or the level lacks key.
    [[nodiscard]] float GetUpgradedValue(Crushline::UpgradeValueKey key) const;
    /// GetUpgradedValue(UpgradeValue).
    [[nodiscard]] float UpgradedValue() const;
    /// The next level's value of key; 0 at the maximum or when that level lacks key.
    [[nodiscard]] float GetNextUpgradeValue(Crushline::UpgradeValueKey key) const;
    /// GetNextUpgradeValue(UpgradeValue).
    [[nodiscard]] float NextUpgradedValue() const;

private:
    mutable std::optional<int> _warnedSavedIndex;
    // The saved level is read many times a frame (prices, buttons, the car's values): its key is
    // kept rather than built on every read.
    mutable std::string _prefsKey;
    mutable std::optional<Crushline::UpgradeKey> _prefsKeyOf;
};

}  // namespace Crushline
