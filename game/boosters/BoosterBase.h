// BoosterBase: a booster lying in a level. While the vehicle stands in its trigger volume (tagged
// "Interactable") the booster popup offers it; the popup's take button hands it to the vehicle's
// PickupedBoostersManager, which uses it once or starts its timed buff. The kinds override
// EnableBooster and DisableBooster; the base does nothing in either. Its model (`_view`) turns
// slowly so that it reads as something to pick up.
#pragma once

#include "game/boosters/BoosterData.h"
#include "game/loot/IInteractable.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

class BoosterPopup;
class Player;

class BoosterBase : public Platform::Component, public IInteractable {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The first of the vehicle's colliders in offers this booster (unless the popup offers it
    /// already); further colliders only count. Throws when the UI has no booster popup.
    void StartInteract() override;
    /// The last of the vehicle's colliders out withdraws this booster's offer and hides the popup,
    /// whichever booster it shows.
    void StopInteract() override;

    /// The asset, or null when none is authored.
    [[nodiscard]] BoosterData* Data() const { return _data.Get(); }
    void SetData(BoosterData* data) { _data = data; }
    /// The vehicle's colliders inside the trigger volume now.
    [[nodiscard]] int PlayerCollidersInside() const { return _playerCollidersInside; }

    /// Starts the booster's effect (nothing in the base).
    virtual void EnableBooster();
    /// Ends the booster's effect (nothing in the base).
    virtual void DisableBooster();

    void OnFrame() override;
    /// A booster that goes away (its level unloaded) withdraws its offer.
    void OnDestroy() override;

protected:
    /// The asset, or throws naming this booster when none is authored.
    [[nodiscard]] BoosterData& RequiredData() const;
    /// The vehicle of the world, or throws naming what is missing.
    [[nodiscard]] static Player& RequiredPlayer(const char* who);

    Platform::Ref<BoosterData> _data;
    int _playerCollidersInside = 0;
    Platform::Ref<Platform::SceneObject> _view;
    float _spinSpeed = 90.f;

private:
    [[nodiscard]] static BoosterPopup& Popup();
};

}  // namespace Crushline
