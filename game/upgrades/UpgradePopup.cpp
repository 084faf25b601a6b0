#include "game/upgrades/UpgradePopup.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradePopup);

namespace Crushline {

void UpgradePopup::Reflect(Platform::TypeBuilder& b) {
    Popup::Reflect(b);
    b.Field("_upgradeUiElementTemplate", &UpgradePopup::_upgradeUiElementTemplate)
        .Field("upgradeTabWindows", &UpgradePopup::upgradeTabWindows);
}

void UpgradePopup::Init() {
    Popup::Init();
    for (const Platform::Ref<UpgradeTabWindow>& ref : upgradeTabWindows) {
        UpgradeTabWindow* window = ref.Get();
        if (!window) throw std::runtime_error("UpgradePopup: a tab window of " + GetObject().Path() + " is missing");
        window->Init(_upgradeUiElementTemplate);
    }
}

}  // namespace Crushline
