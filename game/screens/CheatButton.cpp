/*
 * Decides at start whether the cheat button is present, and opens the cheat menu on a click.
 */
#include "game/screens/CheatButton.h"

#include "core/cheat/CheatManager.h"
#include "core/runtime/boot/InitializeSettingsManager.h"
#include "core/runtime/boot/Settings.h"
#include "platform/log/Log.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::CheatButton);

namespace Crushline {

void CheatButton::OnStart() {
    auto* init = Core::Settings::Settings::GetSettingsObject<Core::Settings::InitializeSettingsManager>();
    // Missing boot settings count as a build without the menu.
    const bool included = init && init->IsIncludeCheatManagerInBuild;
    GetObject().SetActive(included);
    if (!included) return;
    // Looked up only when the menu is included, so a hidden button needs no Button component.
    Platform::Button* button = GetComponent<Platform::Button>();
    if (!button) throw std::runtime_error("CheatButton: no Button on " + GetObject().Path());
    button->OnClick.Subscribe(this, &CheatButton::OnClicked);
}

void CheatButton::OnClicked() {
    // The menu is looked up at each click, so it may be created after this button has started.
    if (Core::CheatManager* menu = Core::CheatManager::Instance())
        menu->Enable();
    else
        Platform::Log::Warning("CheatButton: the build includes the cheat menu but none was created");
}

}  // namespace Crushline
