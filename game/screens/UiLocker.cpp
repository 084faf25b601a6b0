/*
 * Passes the start of a touch on to the page manager's lock, and does nothing without a manager.
 */
#include "game/screens/UiLocker.h"

#include "core/ui/UiManager.h"

PLATFORM_REGISTER_TYPE(Crushline::UiLocker);

namespace Crushline {

void UiLocker::OnPointerDown(const Platform::PointerEventData&) {
    if (Core::UI::UiManager* ui = Core::UI::UiManager::Instance()) ui->SetLockedByUi(true);
}

}  // namespace Crushline
