// PlayerUpgradeValue: one level of an upgrade, its price and the numbers it gives. The numbers are
// authored as a list of (key, value) pairs; the first pair of a key counts.
#pragma once

#include "game/upgrades/UpgradeKeys.h"

#include <optional>
#include <vector>

namespace Crushline {

/// One number of an upgrade level.
struct UpgradeValueEntry {
    UpgradeValueKey Key = UpgradeValueKey::UpgradeValue;
    float Value = 0;
    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Key", &UpgradeValueEntry::Key).Field("Value", &UpgradeValueEntry::Value);
    }
};

struct PlayerUpgradeValue {
    /// Money needed to buy this level.
    int Price = 0;
    /// The numbers this level gives (the values of this level, not increments); may be absent.
    std::optional<std::vector<UpgradeValueEntry>> Values;

    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Price", &PlayerUpgradeValue::Price).Field("Values", &PlayerUpgradeValue::Values);
    }

    /// True when Values is present and holds at least one entry.
    [[nodiscard]] bool IsHasValues() const { return Values && !Values->empty(); }
    /// The value of key, or absent when the level does not give it.
    [[nodiscard]] std::optional<float> Find(UpgradeValueKey key) const {
        if (!Values) return std::nullopt;
        for (const UpgradeValueEntry& e : *Values)
            if (e.Key == key) return e.Value;
        return std::nullopt;
    }
};

}  // namespace Crushline
