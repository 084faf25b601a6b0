#include "game/upgrades/UpgradeTabWindow.h"

#include "game/upgrades/UpgradeSystem.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradeTabWindow);

namespace Crushline {

void UpgradeTabWindow::Reflect(Platform::TypeBuilder& b) {
    SetActivePage::Reflect(b);
    b.Field("_upgrades", &UpgradeTabWindow::_upgrades);
}

void UpgradeTabWindow::Init(Platform::Ref<Platform::SceneObject>) {
    UpgradeSystem* registry = UpgradeSystem::Instance();
    if (!registry) throw std::runtime_error("UpgradeTabWindow: no UpgradeSystem for " + GetObject().Path());
    for (const Platform::Ref<PlayerUpgradeData>& ref : _upgrades) {
        PlayerUpgradeData* data = ref.Get();
        if (!data) throw std::runtime_error("UpgradeTabWindow: an upgrade of " + GetObject().Path() + " is missing");
        registry->AddData(data);
    }
}

}  // namespace Crushline
