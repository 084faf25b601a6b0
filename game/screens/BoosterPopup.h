// BoosterPopup: the offer shown while the vehicle stands on a booster: the booster's icon and title
// and a take button, which hands the booster to the vehicle's booster manager. It slides in and out
// like every popup and keeps which booster it offers.
#pragma once

#include "core/ui/Popup.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Crushline {

class BoosterBase;

class BoosterPopup : public Core::UI::Popup {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The popup's set-up, then PickUp bound to the take button. Throws when no button is authored.
    void Init() override;
    /// Offers booster (none clears the offer): the icon and title show its data.
    void SetBooster(BoosterBase* booster);
    /// The take button: the offered booster goes to the vehicle's booster manager and the popup
    /// hides. With nothing offered (a second tap while it hides) it does nothing.
    void PickUp();

    /// The booster offered now, or null.
    [[nodiscard]] BoosterBase* ActiveBooster() const;
    void SetActiveBooster(BoosterBase* booster);
    /// Whether booster is the one offered, also while it is being destroyed (when the offer
    /// already reads null).
    [[nodiscard]] bool IsOffering(const BoosterBase& booster) const;

    [[nodiscard]] Platform::Button* PickUpButton() const { return _pickUpButton.Get(); }
    [[nodiscard]] Platform::Image* Icon() const { return _icon.Get(); }
    [[nodiscard]] Platform::Text* Title() const { return _title.Get(); }

private:
    Platform::Ref<Platform::Image> _icon;
    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::Button> _pickUpButton;
    Platform::Ref<BoosterBase> _activeBooster;
};

}  // namespace Crushline
