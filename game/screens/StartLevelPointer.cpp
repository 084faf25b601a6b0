/*
 * Turns a touch on the start screen into a level start. A missing page manager or gameplay page
 * throws, while a missing joystick or analytics manager is skipped.
 */
#include "game/screens/StartLevelPointer.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"
#include "game/screens/GameplayPage.h"
#include "game/world/AnalyticsManager.h"
#include "platform/loop/Engine.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::StartLevelPointer);

namespace Crushline {

void StartLevelPointer::OnPointerDown(const Platform::PointerEventData&) {
    // An event delivered in a frame without a fresh press is dropped, so it neither opens the page
    // nor reports a start.
    if (!Platform::Engine::Current().Input().PointerWentDown()) return;
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) throw std::runtime_error("StartLevelPointer: no UiManager");
    auto* gameplay = ui->GetPage<GameplayPage>(Core::PageName::GameplayPage);
    if (!gameplay) throw std::runtime_error("StartLevelPointer: the GameplayPage page is not a GameplayPage");
    gameplay->Show(true);
    if (Joystick* joystick = gameplay->Joystick()) joystick->ForceEnable();
    if (AnalyticsManager* analytics = AnalyticsManager::Instance())
        analytics->AnalyticsSendLevelStart(Core::PrefsContainer::Level());
}

}  // namespace Crushline
