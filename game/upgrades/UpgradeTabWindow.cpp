/*
 * Turns a tab's authored list of upgrades into rows and registers each upgrade on the way. Init is
 * meant to run once per window: with a filled list, a second call throws at the first upgrade,
 * because its key is already in the registry.
 */
#include "game/upgrades/UpgradeTabWindow.h"

#include "game/upgrades/UpgradeSystem.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradeTabWindow);

namespace Crushline {

void UpgradeTabWindow::Reflect(Platform::TypeBuilder& b) {
    SetActivePage::Reflect(b);
    b.Field("_upgrades", &UpgradeTabWindow::_upgrades);
}

void UpgradeTabWindow::Init(UpgradeUiElement* elementTemplate) {
    UpgradeSystem* registry = UpgradeSystem::Instance();
    if (!registry) throw std::runtime_error("UpgradeTabWindow: no UpgradeSystem for " + GetObject().Path());
    if (!elementTemplate && !_upgrades.empty())
        throw std::runtime_error("UpgradeTabWindow: no row template for " + GetObject().Path());
    for (const Platform::Ref<PlayerUpgradeData>& ref : _upgrades) {
        PlayerUpgradeData* data = ref.Get();
        if (!data) throw std::runtime_error("UpgradeTabWindow: an upgrade of " + GetObject().Path() + " is missing");
        // Registering before cloning means a duplicate key throws before a row is made for it;
        // rows of earlier upgrades in the list stay.
        registry->AddData(data);
        Platform::SceneObject& copy = Platform::Clone(elementTemplate->GetObject(), &GetTransform());
        copy.SetName("Upgrade" + NameOf(data->UpgradeKey));
        UpgradeUiElement* element = copy.GetComponent<UpgradeUiElement>();
        _upgradeUiElements.emplace_back(element);
        element->Init(*data);
    }
}

}  // namespace Crushline
