/*
 * Adds a haptic pulse and the level caption to the base fade page, whose own Init and Show run
 * first. A missing button, text or haptics manager just skips its step.
 */
#include "game/screens/WinPage.h"

#include "core/runtime/connectivity/TapticManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "platform/log/Log.h"

#include <fmt/format.h>

PLATFORM_REGISTER_TYPE(Crushline::WinPage);

namespace Crushline {

void WinPage::Init() {
    FadePage::Init();
    // The handler captures nothing, so it does not depend on the page's lifetime.
    if (Platform::Button* button = _nextButton.Get())
        (void)button->OnClick.Subscribe([] { Platform::Log::Info("Next button"); });
}

std::string WinPage::Caption(int levelIndex) {
    // The index counts from zero: 4 gives "LEVEL 5" above "COMPLETED".
    return fmt::format("LEVEL {0}\nCOMPLETED", levelIndex + 1);
}

void WinPage::Show(bool isInst) {
    FadePage::Show(isInst);
    if (Core::TapticManager* haptics = Core::TapticManager::Instance())
        haptics->CallTaptic(Core::TapticType::MediumImpact);
    if (Platform::Text* text = _levelText.Get()) text->SetText(Caption(Core::PrefsContainer::Level()));
}

}  // namespace Crushline
