// UpgradeUiElement: one row of the upgrade screen: icon, title, "Level: {0}", a segment per level
// with the bought ones lit, and a purchase button showing the next price (or "Max"). The button
// follows the money while the row lives: it takes taps only while the money covers the price, or
// always at the maximum (where a tap does nothing).
#pragma once

#include "game/screens/ProgressBarWithSegments.h"
#include "game/upgrades/PlayerUpgradeData.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace Crushline {

class UpgradeUiElement : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Raised after a purchase made with this row's button, with the upgrade bought (its level
    /// already raised and the money taken).
    Platform::Event<PlayerUpgradeData&> OnPurchased;
    /// Raised when the greyed-out purchase button is tapped because the money does not cover the
    /// price.
    Platform::Event<PlayerUpgradeData&> OnUnaffordableTap;

    /// Shows data in the row, makes one segment per level and starts following the button's taps
    /// and the wallet. Throws when a widget of the row, the data or the wallet is missing.
    void Init(PlayerUpgradeData& data);
    /// Level caption, lit segments, price or "Max", then the button's state.
    void UpdateVisual();
    /// The button takes taps at the maximum, otherwise exactly when the saved money covers the
    /// price; the button is written only when that changes.
    void UpdateInteractablePrice();

    [[nodiscard]] PlayerUpgradeData* Data() const { return _data.Get(); }
    [[nodiscard]] Platform::Button* PurchaseButton() const { return _purchaseButton.Get(); }
    [[nodiscard]] ProgressBarWithSegments* ProgressBar() const { return _progressBar.Get(); }
    [[nodiscard]] Platform::Text* Description() const { return _description.Get(); }
    [[nodiscard]] Platform::Text* Price() const { return _price.Get(); }
    [[nodiscard]] Platform::SceneObject* MaxInPriceParent() const { return _maxInPriceParent.Get(); }
    [[nodiscard]] Platform::SceneObject* NotMaxInPriceParent() const { return _notMaxInPriceParent.Get(); }

    void OnDestroy() override;

private:
    void Purchase();
    /// A tap on the price while it cannot be paid.
    void Refused();
    void MoneyChanged(int money);

    Platform::Ref<Platform::Image> _icon;
    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::Text> _description;
    Platform::Ref<ProgressBarWithSegments> _progressBar;
    Platform::Ref<Platform::Button> _purchaseButton;
    Platform::Ref<Platform::SceneObject> _maxInPriceParent;
    Platform::Ref<Platform::SceneObject> _notMaxInPriceParent;
    Platform::Ref<Platform::Text> _price;
    Platform::Ref<PlayerUpgradeData> _data;
    bool _isListening = false;
};

}  // namespace Crushline
