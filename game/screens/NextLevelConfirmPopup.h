// NextLevelConfirmPopup: the map house's question whether to go on to the next level. OK starts
// the level change and freezes the popup, so a second tap does nothing; No slides it out.
#pragma once

#include "core/ui/Popup.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"

namespace Crushline {

class NextLevelConfirmPopup : public Core::UI::Popup {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Popup::Reflect(b);
        b.Field("_okButton", &NextLevelConfirmPopup::_okButton).Field("_noButton", &NextLevelConfirmPopup::_noButton);
    }

    /// Popup set-up and the two buttons (throws when either is missing: an authoring fault).
    void Init() override;
    /// Every show takes one OK again.
    void Show(bool isInst) override;

    /// OK: the world's NextLevel, once per show; the popup then takes no input until hidden.
    void Confirm();
    /// No: the popup slides out.
    void Decline();

    [[nodiscard]] Platform::Button* OkButton() const { return _okButton.Get(); }
    [[nodiscard]] Platform::Button* NoButton() const { return _noButton.Get(); }
    /// True from an OK until the popup is shown again.
    [[nodiscard]] bool IsConfirmed() const { return _isConfirmed; }

private:
    Platform::Ref<Platform::Button> _okButton;
    Platform::Ref<Platform::Button> _noButton;
    bool _isConfirmed = false;
};

}  // namespace Crushline
