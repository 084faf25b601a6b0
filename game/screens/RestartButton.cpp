/*
 * Turns a press into a UI lock on the page manager, when there is one; the click handler
 * subscribed at start has an empty body.
 */
#include "game/screens/RestartButton.h"

#include "core/ui/UiManager.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"

PLATFORM_REGISTER_TYPE(Crushline::RestartButton);

namespace Crushline {

void RestartButton::OnStart() {
    if (Platform::Button* button = GetComponent<Platform::Button>())
        button->OnClick.Subscribe(this, &RestartButton::Clicked);
}

void RestartButton::OnPointerDown(const Platform::PointerEventData&) {
    if (Core::UI::UiManager* ui = Core::UI::UiManager::Instance()) ui->SetLockedByUi(true);
}

}  // namespace Crushline
