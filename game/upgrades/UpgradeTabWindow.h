// UpgradeTabWindow: one tab of the upgrade screen, listing its upgrades in row order. Its Init
// registers every listed upgrade with the registry and makes one row for each; this is how the
// registry is filled, once, while the UI scene initialises its pages.
#pragma once

#include "core/ui/SetActivePage.h"
#include "game/upgrades/PlayerUpgradeData.h"
#include "game/upgrades/UpgradeUiElement.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Crushline {

class UpgradeTabWindow : public Core::UI::SetActivePage {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// For each upgrade of the tab in order: registers it with UpgradeSystem, clones the row
    /// template under the window and shows the upgrade in it. Throws when the registry, the
    /// template or an upgrade is missing, or an upgrade is already registered.
    void Init(UpgradeUiElement* elementTemplate);

    /// The upgrades of this tab, in row order.
    [[nodiscard]] const std::vector<Platform::Ref<PlayerUpgradeData>>& Upgrades() const { return _upgrades; }
    /// The rows made by Init, in order.
    [[nodiscard]] const std::vector<Platform::Ref<UpgradeUiElement>>& UpgradeUiElements() const {
        return _upgradeUiElements;
    }

private:
    std::vector<Platform::Ref<PlayerUpgradeData>> _upgrades;
    std::vector<Platform::Ref<UpgradeUiElement>> _upgradeUiElements;
};

}  // namespace Crushline
