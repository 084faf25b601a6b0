/*
 * Goes from the UI root to the gameplay page and returns its joystick; the null checks let callers
 * start without a UI.
 */
#include "game/vehicle/GameplayJoystick.h"

#include "core/ui/UiManager.h"
#include "game/screens/GameplayPage.h"
#include "game/vehicle/Joystick.h"

namespace Crushline {

Joystick* FindGameplayJoystick() {
    const Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) return nullptr;
    const auto* page = ui->GetPage<GameplayPage>(Core::PageName::GameplayPage);
    return page ? page->Joystick() : nullptr;
}

}  // namespace Crushline
