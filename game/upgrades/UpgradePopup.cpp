/*
 * Builds the upgrade screen in a fixed order: the base popup, the tab group, the rows of each tab
 * window, then the first selection. One row template is handed to every window. Rows collects what
 * the windows made, so it has something to return only once they are initialised.
 */
#include "game/upgrades/UpgradePopup.h"

#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradePopup);

namespace Crushline {

void UpgradePopup::Reflect(Platform::TypeBuilder& b) {
    Popup::Reflect(b);
    b.Field("_upgradeUiElementTemplate", &UpgradePopup::_upgradeUiElementTemplate)
        .Field("upgradeTabWindows", &UpgradePopup::upgradeTabWindows)
        .Field("_tabGroup", &UpgradePopup::_tabGroup);
}

void UpgradePopup::Init() {
    Popup::Init();
    Crushline::TabGroup* tabs = _tabGroup.Get();
    if (!tabs) throw std::runtime_error("UpgradePopup: no tab group on " + GetObject().Path());
    tabs->Init();
    for (const Platform::Ref<UpgradeTabWindow>& ref : upgradeTabWindows) {
        UpgradeTabWindow* window = ref.Get();
        if (!window) throw std::runtime_error("UpgradePopup: a tab window of " + GetObject().Path() + " is missing");
        // A null template is passed on as it is: the window throws if it has upgrades to show and
        // accepts it if its list is empty.
        window->Init(_upgradeUiElementTemplate.Get());
    }
    tabs->Select(0);
}

std::vector<UpgradeUiElement*> UpgradePopup::Rows() const {
    std::vector<UpgradeUiElement*> rows;
    for (const Platform::Ref<UpgradeTabWindow>& ref : upgradeTabWindows)
        if (const UpgradeTabWindow* window = ref.Get())
            for (const Platform::Ref<UpgradeUiElement>& row : window->UpgradeUiElements())
                if (UpgradeUiElement* r = row.Get()) rows.push_back(r);
    return rows;
}

}  // namespace Crushline
