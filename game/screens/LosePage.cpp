#include "game/screens/LosePage.h"

#include "core/runtime/connectivity/TapticManager.h"
#include "core/runtime/prefs/PrefsContainer.h"

#include <fmt/format.h>

PLATFORM_REGISTER_TYPE(Crushline::LosePage);

namespace Crushline {

void LosePage::Init() {
    FadePage::Init();
    // What a restart does is not decided yet; the button takes the tap and does nothing.
    if (Platform::Button* button = _restartButton.Get()) (void)button->OnClick.Subscribe([] {});
}

std::string LosePage::Caption(int levelIndex) {
    return fmt::format("LEVEL {0}\nFAILED", levelIndex + 1);
}

void LosePage::Show(bool isInst) {
    FadePage::Show(isInst);
    if (Core::TapticManager* haptics = Core::TapticManager::Instance())
        haptics->CallTaptic(Core::TapticType::MediumImpact);
    if (Platform::Text* text = _levelText.Get()) text->SetText(Caption(Core::PrefsContainer::Level()));
}

}  // namespace Crushline
