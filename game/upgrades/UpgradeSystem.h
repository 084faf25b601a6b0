// UpgradeSystem: the registry of every upgrade asset, by key and by type. It sums the bought values
// of one type, performs a purchase step (money is handled by the caller) and announces it through
// OnPlayerUpgraded. One instance lives for the run; a second removes its own scene object.
#pragma once

#include "game/upgrades/PlayerUpgradeData.h"
#include "game/upgrades/UpgradeKeys.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <map>
#include <optional>
#include <vector>

namespace Crushline {

class UpgradeSystem : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The live registry, or null.
    [[nodiscard]] static UpgradeSystem* Instance();

    /// Raised after every purchase step with the upgrade's type and key; handlers already read the
    /// new level. Start-up handlers are called by their owners with the type only.
    Platform::Event<UpgradeType, std::optional<UpgradeKey>> OnPlayerUpgraded;

    /// Registers an asset under its type (appended) and its key. Throws std::invalid_argument when
    /// the key is already registered (by this asset or another) or the asset is null.
    void AddData(PlayerUpgradeData* data);
    /// Buys the next level of data: the saved index rises by one, then OnPlayerUpgraded is raised.
    /// At the maximum nothing happens. Takes no money.
    void Upgrade(PlayerUpgradeData& data);
    /// The sum of the bought values of key over every asset of the type, in registration order.
    /// Throws std::out_of_range naming the type when no asset of it is registered.
    [[nodiscard]] float GetUpgradedValue(UpgradeType upgradeType, UpgradeValueKey upgradeValueKey) const;
    /// The asset of the key. Throws std::out_of_range naming the key when none is registered.
    [[nodiscard]] PlayerUpgradeData& GetData(UpgradeKey upgradeKey) const;
    /// Whether an asset is registered under the key.
    [[nodiscard]] bool HasData(UpgradeKey upgradeKey) const { return _playerUpgradeKeyToDatas.contains(upgradeKey); }

    void OnCreate() override;
    void OnDestroy() override;

private:
    std::map<UpgradeType, std::vector<Platform::Ref<PlayerUpgradeData>>> _playerUpgradeTypeToDatas;
    std::map<UpgradeKey, Platform::Ref<PlayerUpgradeData>> _playerUpgradeKeyToDatas;
};

}  // namespace Crushline
