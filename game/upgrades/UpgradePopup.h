// UpgradePopup: the upgrade screen, a sliding popup whose tabs list the upgrades. Initialising it
// (at UI start, by the page manager) builds every tab window's rows, which fills the upgrade
// registry, and selects the first tab.
#pragma once

#include "core/ui/Popup.h"
#include "game/screens/TabGroup.h"
#include "game/upgrades/UpgradeTabWindow.h"
#include "game/upgrades/UpgradeUiElement.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Crushline {

class UpgradePopup : public Core::UI::Popup {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Popup set-up, the tab group, each tab window's rows in order, then the first tab selected.
    /// Throws when the tab group or a window is missing, or there is no tab to select.
    void Init() override;

    /// The tab windows, in order.
    [[nodiscard]] const std::vector<Platform::Ref<UpgradeTabWindow>>& TabWindows() const { return upgradeTabWindows; }
    [[nodiscard]] Crushline::TabGroup* TabGroup() const { return _tabGroup.Get(); }
    /// Every row of every tab, in tab order.
    [[nodiscard]] std::vector<UpgradeUiElement*> Rows() const;

private:
    Platform::Ref<UpgradeUiElement> _upgradeUiElementTemplate;
    std::vector<Platform::Ref<UpgradeTabWindow>> upgradeTabWindows;
    Platform::Ref<Crushline::TabGroup> _tabGroup;
};

}  // namespace Crushline
