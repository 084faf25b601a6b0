/*
 * Two handlers form a pair here: Enter moves the car, the camera and the heads-up widgets into the
 * upgrade state, and PopupHidden moves them back. OnStart connects Enter to the house's own
 * OnFirstEnter and PopupHidden to the popup's OnHidden, and keeps references to the pages they
 * use. World objects are looked up again at each event and skipped when absent, whereas a missing
 * UI manager or gameplay page makes the start throw.
 */
#include "game/upgrades/UpgradeHouse.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"
#include "game/vehicle/CameraController.h"
#include "game/vehicle/CarMover.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"
#include "platform/tween/Tweens.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradeHouse);

namespace Crushline {

void UpgradeHouse::Reflect(Platform::TypeBuilder& b) {
    PlatformHouse::Reflect(b);
    b.Field("_carPoint", &UpgradeHouse::_carPoint);
}

void UpgradeHouse::OnStart() {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) throw std::runtime_error("UpgradeHouse: no UiManager for " + GetObject().Path());
    OnFirstEnter.Subscribe(this, &UpgradeHouse::Enter);
    _upgradePopup = &ui->GetPage(Core::PageName::UpgradePopup);
    _gameplayPage = ui->GetPage<GameplayPage>(Core::PageName::GameplayPage);
    if (!_gameplayPage) throw std::runtime_error("UpgradeHouse: the GameplayPage is not a gameplay page");
    _upgradePopup->OnHidden.Subscribe(this, &UpgradeHouse::PopupHidden);
    // Set after the popup subscription, so OnDestroy goes to the popup only when there is a
    // subscription to take back.
    _subscribed = true;
    _tutorialCursor = _gameplayPage->TutorialCursor();
}

void UpgradeHouse::OnDestroy() {
    if (!_subscribed) return;
    if (Core::UI::Page* popup = _upgradePopup.Get()) popup->OnHidden.Unsubscribe(this, &UpgradeHouse::PopupHidden);
}

void UpgradeHouse::Enter() {
    // The callback holds its own copy of the popup reference instead of this, so it does not
    // depend on the house still existing when the delay ends; the popup is checked at that moment.
    Platform::Tweens::DelayedCall(PopupDelay, [popup = _upgradePopup] {
        if (Core::UI::Page* p = popup.Get()) p->Show(false);
    });
    WorldManager* world = WorldManager::Instance();
    if (Player* player = world ? world->Player() : nullptr)
        if (CarMover* mover = player->CarMover()) mover->SetUpgradeState(true, _carPoint.Get());
    if (CameraController* camera = world ? world->CameraController() : nullptr)
        camera->SetCameraState(CameraState::PlayerUpgradeView);
    FadeHud(false);
    TutorialCursor* cursor = _tutorialCursor.Get();
    if (Core::PrefsContainer::IsTutorialUpgrade() && cursor && cursor->IsShowing()) cursor->SetTarget(nullptr);
}

void UpgradeHouse::PopupHidden(Core::UI::Page*, Core::UI::PageType, bool) {
    WorldManager* world = WorldManager::Instance();
    if (Player* player = world ? world->Player() : nullptr)
        if (CarMover* mover = player->CarMover()) mover->SetUpgradeState(false, nullptr);
    if (CameraController* camera = world ? world->CameraController() : nullptr)
        camera->SetCameraState(CameraState::GameplayView);
    FadeHud(true);
}

void UpgradeHouse::FadeHud(bool isActive) {
    // Each widget and each fader is checked separately, so a page lacking one of them still fades
    // the other.
    const GameplayPage* page = _gameplayPage.Get();
    if (!page) return;
    if (const ProgressBar* bar = page->ProgressBar())
        if (Core::UI::UiFader* fader = bar->Fader()) fader->SetActive(isActive, false);
    if (const FillIndicator* fill = page->FillIndicator())
        if (Core::UI::UiFader* fader = fill->Fader()) fader->SetActive(isActive, false);
}

}  // namespace Crushline
