// UpgradePopup: the upgrade screen, a sliding popup whose tabs list the upgrades. Initialising it
// (at UI start, by the page manager) initialises every tab window, which fills the upgrade registry.
#pragma once

#include "core/ui/Popup.h"
#include "game/upgrades/UpgradeTabWindow.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

#include <vector>

namespace Crushline {

class UpgradePopup : public Core::UI::Popup {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Popup set-up, then each tab window's Init in order.
    void Init() override;

    /// The tab windows, in order.
    [[nodiscard]] const std::vector<Platform::Ref<UpgradeTabWindow>>& TabWindows() const { return upgradeTabWindows; }

private:
    Platform::Ref<Platform::SceneObject> _upgradeUiElementTemplate;
    std::vector<Platform::Ref<UpgradeTabWindow>> upgradeTabWindows;
};

}  // namespace Crushline
