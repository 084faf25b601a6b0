// UpgradeTabWindow: one tab of the upgrade screen, listing its upgrades in row order. Its Init
// registers every listed upgrade with the registry; this is how the registry is filled, once, while
// the UI scene initialises its pages.
#pragma once

#include "core/ui/SetActivePage.h"
#include "game/upgrades/PlayerUpgradeData.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

#include <vector>

namespace Crushline {

class UpgradeTabWindow : public Core::UI::SetActivePage {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Registers each upgrade of the tab with UpgradeSystem, in order. The row template is the
    /// upgrade screen's; rows are made by the screen's row component. Throws when the registry is
    /// missing or an upgrade is listed twice.
    void Init(Platform::Ref<Platform::SceneObject> elementTemplate);

    /// The upgrades of this tab, in row order.
    [[nodiscard]] const std::vector<Platform::Ref<PlayerUpgradeData>>& Upgrades() const { return _upgrades; }

private:
    std::vector<Platform::Ref<PlayerUpgradeData>> _upgrades;
};

}  // namespace Crushline
