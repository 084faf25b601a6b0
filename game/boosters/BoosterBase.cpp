/*
 * Ties a booster in the level to the popup that offers it. StartInteract and StopInteract count
 * the vehicle's colliders in the trigger volume, so the popup is touched only when the count
 * leaves 0 or returns to it. The popup holds the current offer, and a booster compares itself with
 * that offer before clearing it. RequiredData and RequiredPlayer turn missing setup into
 * exceptions for the derived kinds.
 */
#include "game/boosters/BoosterBase.h"

#include "core/ui/UiManager.h"
#include "game/screens/BoosterPopup.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"
#include "platform/loop/Time.h"

#include <stdexcept>
#include <string>

PLATFORM_REGISTER_TYPE(Crushline::BoosterBase);

namespace Crushline {

void BoosterBase::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_data", &BoosterBase::_data)
        .Field("_view", &BoosterBase::_view)
        .Field("_spinSpeed", &BoosterBase::_spinSpeed);
}

BoosterPopup& BoosterBase::Popup() {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    if (!ui) throw std::runtime_error("BoosterBase: no UiManager to offer the booster");
    auto* popup = ui->GetPage<BoosterPopup>(Core::PageName::BoosterPopup);
    if (!popup) throw std::runtime_error("BoosterBase: the BoosterPopup page is not a BoosterPopup");
    return *popup;
}

void BoosterBase::StartInteract() {
    if (_playerCollidersInside == 0) {
        BoosterPopup& popup = Popup();
        if (popup.ActiveBooster() != this) {
            popup.SetBooster(this);
            popup.Show(false);
        }
    }
    // Counted after the popup calls: if Popup() throws, the count stays 0 and the next entry tries
    // again.
    ++_playerCollidersInside;
}

void BoosterBase::StopInteract() {
    if (_playerCollidersInside == 0) return;  // an exit without an entry (a volume switched off)
    if (--_playerCollidersInside > 0) return;
    BoosterPopup& popup = Popup();
    if (popup.ActiveBooster() == this) popup.SetBooster(nullptr);
    popup.Hide(false);
}

void BoosterBase::OnDestroy() {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    // Looks the page up without Popup(), which throws: at teardown the UI may be gone already, and
    // then there is no offer to withdraw.
    auto* popup = ui ? dynamic_cast<BoosterPopup*>(ui->FindPage(Core::PageName::BoosterPopup)) : nullptr;
    if (!popup || !popup->IsOffering(*this)) return;
    popup->SetBooster(nullptr);
    popup->Hide(false);
}

void BoosterBase::OnFrame() {
    // Scaled by the frame time, so the turning speed does not depend on the frame rate: 90 with a
    // 0.02 s frame gives a step of 1.8.
    if (Platform::SceneObject* view = _view.Get())
        view->GetTransform().Rotate({0, _spinSpeed * Platform::Time::DeltaTime(), 0});
}

void BoosterBase::EnableBooster() {}

void BoosterBase::DisableBooster() {}

BoosterData& BoosterBase::RequiredData() const {
    BoosterData* data = _data.Get();
    if (!data) throw std::runtime_error("BoosterBase: no _data on " + Path());
    return *data;
}

Player& BoosterBase::RequiredPlayer(const char* who) {
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    if (!player) throw std::runtime_error(std::string(who) + ": no vehicle in the world");
    return *player;
}

}  // namespace Crushline
