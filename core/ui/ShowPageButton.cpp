/*
 * Makes the Button on its own object open a page. The page is looked up by name on each click, so
 * it need not be registered when OnStart runs; without a UiManager the click does nothing.
 */
#include "core/ui/ShowPageButton.h"

#include "core/ui/Page.h"
#include "core/ui/UiManager.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::ShowPageButton);

namespace Core::UI {

void ShowPageButton::OnStart() {
    Platform::Button* button = GetComponent<Platform::Button>();
    if (!button) throw std::runtime_error("ShowPageButton: no Button on " + GetObject().Path());
    button->OnClick.Subscribe(this, &ShowPageButton::Clicked);
}

void ShowPageButton::Clicked() {
    if (UiManager* ui = UiManager::Instance()) ui->GetPage(_pageName).Show(false);
}

}  // namespace Core::UI
