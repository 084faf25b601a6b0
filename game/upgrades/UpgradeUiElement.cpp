/*
 * Ties one upgrade to the widgets of its row: Init binds the data and subscribes, and from then on
 * taps and money changes drive the row. An accepted tap runs Purchase, which pays, raises the
 * level, redraws and announces; a refused one runs Refused. Both compare the price with the saved
 * money again instead of relying on the button's state. A money change refreshes only the button,
 * while a purchase redraws the whole row.
 */
#include "game/upgrades/UpgradeUiElement.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "game/feedback/GameSounds.h"
#include "game/loot/MoneyManager.h"
#include "game/upgrades/UpgradeSystem.h"

#include <fmt/format.h>

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::UpgradeUiElement);

namespace Crushline {

void UpgradeUiElement::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_icon", &UpgradeUiElement::_icon)
        .Field("_title", &UpgradeUiElement::_title)
        .Field("_description", &UpgradeUiElement::_description)
        .Field("_progressBar", &UpgradeUiElement::_progressBar)
        .Field("_purchaseButton", &UpgradeUiElement::_purchaseButton)
        .Field("_maxInPriceParent", &UpgradeUiElement::_maxInPriceParent)
        .Field("_notMaxInPriceParent", &UpgradeUiElement::_notMaxInPriceParent)
        .Field("_price", &UpgradeUiElement::_price);
}

void UpgradeUiElement::Init(PlayerUpgradeData& data) {
    const auto missing = [this](const char* what) {
        return std::runtime_error(fmt::format("UpgradeUiElement: no {0} on {1}", what, GetObject().Path()));
    };
    // All checks come before the first write, so a row that throws here on its first Init is
    // neither bound to data nor subscribed.
    if (!_icon) throw missing("_icon");
    if (!_title) throw missing("_title");
    if (!_description) throw missing("_description");
    if (!_progressBar) throw missing("_progressBar");
    if (!_purchaseButton) throw missing("_purchaseButton");
    if (!_maxInPriceParent) throw missing("_maxInPriceParent");
    if (!_notMaxInPriceParent) throw missing("_notMaxInPriceParent");
    if (!_price) throw missing("_price");
    MoneyManager* wallet = MoneyManager::Instance();
    if (!wallet) throw missing("MoneyManager for");

    _data = &data;
    _icon->SetSprite(data.Icon);
    _title->SetText(data.Title);
    _progressBar->Init(static_cast<int>(data.UpgradeValues.size()));
    UpdateVisual();
    // Calling Init again swaps the data and redraws, but keeps each handler subscribed once.
    if (_isListening) return;
    _purchaseButton->OnClick.Subscribe(this, &UpgradeUiElement::Purchase);
    _purchaseButton->OnRefusedClick.Subscribe(this, &UpgradeUiElement::Refused);
    wallet->OnMoneyChanged.Subscribe(this, &UpgradeUiElement::MoneyChanged);
    _isListening = true;
}

void UpgradeUiElement::OnDestroy() {
    if (!_isListening) return;
    if (Platform::Button* button = _purchaseButton.Get()) {
        button->OnClick.Unsubscribe(this, &UpgradeUiElement::Purchase);
        button->OnRefusedClick.Unsubscribe(this, &UpgradeUiElement::Refused);
    }
    if (MoneyManager* wallet = MoneyManager::Instance())
        wallet->OnMoneyChanged.Unsubscribe(this, &UpgradeUiElement::MoneyChanged);
}

void UpgradeUiElement::UpdateVisual() {
    const PlayerUpgradeData* data = _data.Get();
    if (!data) return;
    const int index = data->UpgradedIndex();
    const bool isMax = data->IsMaxUpgraded();
    // The index counts from -1, so nothing bought reads "Level: 0" and index 2 reads "Level: 3".
    // The bar below gets the raw index, -1 included.
    _description->SetText(fmt::format("Level: {0}", index + 1));
    _progressBar->SetValue(index);
    _maxInPriceParent->SetActive(isMax);
    _notMaxInPriceParent->SetActive(!isMax);
    // UpgradePrice is asked only below the maximum, here and in the button check, where the
    // maximum is tested first.
    _price->SetText(isMax ? std::string("Max") : fmt::format("{0}", data->UpgradePrice()));
    UpdateInteractablePrice();
}

void UpgradeUiElement::UpdateInteractablePrice() {
    const PlayerUpgradeData* data = _data.Get();
    Platform::Button* button = _purchaseButton.Get();
    if (!data || !button) return;
    // Exact money is enough: 100 covers a price of 100, 99 does not.
    const bool interactable = data->IsMaxUpgraded() || Core::PrefsContainer::Money() >= data->UpgradePrice();
    if (button->Interactable() != interactable) button->SetInteractable(interactable);
}

void UpgradeUiElement::MoneyChanged(int) {
    // The amount passed in is ignored; the check reads the saved money itself.
    UpdateInteractablePrice();
}

void UpgradeUiElement::Refused() {
    PlayerUpgradeData* data = _data.Get();
    // Only a real shortage counts: at the maximum, or when the money covers the price by now, the
    // tap passes silently.
    if (!data || data->IsMaxUpgraded() || Core::PrefsContainer::Money() >= data->UpgradePrice()) return;
    (void)GameSounds::Play(Core::Sfx::Unaffordable);
    OnUnaffordableTap(*data);
}

void UpgradeUiElement::Purchase() {
    PlayerUpgradeData* data = _data.Get();
    if (!data || data->IsMaxUpgraded()) return;
    // Read once before the level rises, so the comparison and the charge use the same amount.
    const int price = data->UpgradePrice();
    if (Core::PrefsContainer::Money() < price) return;
    UpgradeSystem* registry = UpgradeSystem::Instance();
    MoneyManager* wallet = MoneyManager::Instance();
    // Both are checked before any money moves, so a missing registry cannot leave the player
    // charged without a level.
    if (!registry || !wallet)
        throw std::runtime_error("UpgradeUiElement: no UpgradeSystem or MoneyManager for " + GetObject().Path());
    wallet->AddMoney(-price);
    registry->Upgrade(*data);
    // Runs after both the charge and the level change, because it weighs the next price against
    // what is left: 100 minus a price of 60 leaves 40, so a next price of 80 disables the button.
    UpdateVisual();
    (void)GameSounds::Play(Core::Sfx::Purchase);
    OnPurchased(*data);
}

}  // namespace Crushline
