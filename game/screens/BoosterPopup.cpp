/*
 * Holds one offered booster and passes it on when the take button is clicked. SetBooster stores
 * the offer and draws it, PickUp empties the offer, gives the booster to the vehicle's manager and
 * slides the popup out. The stored reference is the only state the methods share, so an empty one
 * means there is nothing to take.
 */
#include "game/screens/BoosterPopup.h"

#include "game/boosters/BoosterBase.h"
#include "game/boosters/PickupedBoostersManager.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::BoosterPopup);

namespace Crushline {

void BoosterPopup::Reflect(Platform::TypeBuilder& b) {
    Popup::Reflect(b);
    b.Field("_icon", &BoosterPopup::_icon)
        .Field("_title", &BoosterPopup::_title)
        .Field("_pickUpButton", &BoosterPopup::_pickUpButton);
}

void BoosterPopup::Init() {
    Popup::Init();
    // The click handler keeps a Ref instead of a raw this, so a click that comes after the popup
    // is destroyed does nothing.
    Platform::Button* button = _pickUpButton.Get();
    if (!button) throw std::runtime_error("BoosterPopup: no _pickUpButton on " + GetObject().Path());
    (void)button->OnClick.Subscribe([self = Platform::Ref<BoosterPopup>(this)] {
        if (BoosterPopup* popup = self.Get()) popup->PickUp();
    });
}

BoosterBase* BoosterPopup::ActiveBooster() const {
    return _activeBooster.Get();
}

// Changes the offer alone; the icon and title stay as they were, unlike with SetBooster.
void BoosterPopup::SetActiveBooster(BoosterBase* booster) {
    _activeBooster = booster;
}

bool BoosterPopup::IsOffering(const BoosterBase& booster) const {
    return _activeBooster.GetHandle() == booster.GetHandle();
}

void BoosterPopup::SetBooster(BoosterBase* booster) {
    _activeBooster = booster;
    // Clearing the offer leaves the last icon and title in place.
    if (!booster) return;
    const BoosterData* data = booster->Data();
    if (!data) throw std::runtime_error("BoosterPopup: the booster " + booster->Path() + " has no _data");
    if (Platform::Image* icon = _icon.Get()) icon->SetSprite(data->Icon);
    if (Platform::Text* title = _title.Get()) title->SetText(data->TitleInUI);
}

void BoosterPopup::PickUp() {
    BoosterBase* booster = _activeBooster.Get();
    if (!booster) return;
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    PickupedBoostersManager* manager = player ? player->PickupedBoostersManager() : nullptr;
    // Checked before the offer is cleared, so the booster is still on offer after this throw.
    if (!manager)
        throw std::runtime_error("BoosterPopup: no vehicle with a PickupedBoostersManager to take the booster");
    // Cleared first, so a second tap while the popup slides out finds nothing to take.
    _activeBooster = nullptr;
    manager->PickUp(booster);
    Hide(false);
}

}  // namespace Crushline
