/*
 * Sells the cargo in timed batches while the vehicle is inside. Enter fixes the batch size,
 * StartSellItem sends one batch to the sell point, and _sellTimer repeats it until the cargo runs
 * out or Exit stops it. Each arrival reports to SelledItem, which sums the money until
 * _effectTimer fires SellEffect to show it as one amount. That sum is for display:
 * MoneyCollectable pays the wallet itself.
 */
#include "game/loot/SellHouse.h"

#include "core/runtime/connectivity/TapticManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"
#include "game/loot/AddMoneyText.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/ICollectable.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/TutorialCursor.h"
#include "game/upgrades/UpgradeHouse.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"

#include <algorithm>
#include <cmath>

PLATFORM_REGISTER_TYPE(Crushline::SellHouse);

namespace Crushline {

void SellHouse::OnStart() {
    Platform::Ref<SellHouse> self(this);
    _sellTimer.OnComplete([self] {
        if (SellHouse* house = self.Get()) house->StartSellItem();
    });
    _effectTimer.OnComplete([self] {
        if (SellHouse* house = self.Get()) house->SellEffect();
    });
    OnFirstEnter.Subscribe(this, &SellHouse::Enter);
    OnLastExit.Subscribe(this, &SellHouse::Exit);
    // Lets OnDestroy skip unsubscribing when OnStart has not run.
    _isSubscribed = true;
    if (Core::UI::UiManager* ui = Core::UI::UiManager::Instance())
        if (auto* gameplay = ui->GetPage<GameplayPage>(Core::PageName::GameplayPage))
            _tutorialCursor = gameplay->TutorialCursor();
}

void SellHouse::OnDestroy() {
    _sellTimer.StopTimer();
    _effectTimer.StopTimer();
    if (_isSubscribed) {
        OnFirstEnter.Unsubscribe(this, &SellHouse::Enter);
        OnLastExit.Unsubscribe(this, &SellHouse::Exit);
        _isSubscribed = false;
    }
}

CollectableContainer* SellHouse::Cargo() const {
    if (CollectableContainer* cargo = _cargoOverride.Get()) return cargo;
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    return player ? player->CollectableContainer() : nullptr;
}

int SellHouse::BatchSize(int n) const {
    // Sizes batches so that n items take about _sellTime at one batch per _sellDelay. With a delay
    // of 0.25, a time of 2 and 40 items, that is 5 a batch, or 8 batches. With 3 items it is
    // 0.375, cut to 0 and raised to 1, so selling still advances.
    const float perBatch = _sellTime > 0.f ? _sellDelay * static_cast<float>(n) / _sellTime : 1.f;
    return std::max(1, static_cast<int>(std::trunc(perBatch)));
}

void SellHouse::Enter() {
    const CollectableContainer* cargo = Cargo();
    // Fixed for the whole visit: the size is not recomputed as the cargo shrinks.
    _sellCount = BatchSize(cargo ? cargo->CollectableCount() : 0);
    StartSellItem();
}

void SellHouse::Exit() {
    // Only further batches stop; pickups already hopping still arrive and their effect still
    // plays.
    _sellTimer.StopTimer();
}

void SellHouse::StartSellItem() {
    TutorialCursor* cursor = _tutorialCursor.Get();
    if (cursor && cursor->IsShowing() && !Core::PrefsContainer::IsTutorialUpgrade()) cursor->SetTarget(nullptr);
    CollectableContainer* cargo = Cargo();
    Platform::SceneObject* sellPoint = _sellPoint.Get();
    if (!cargo) return;
    if (!sellPoint) throw std::runtime_error(Path() + ": _sellPoint is not set");
    Platform::Ref<SellHouse> self(this);
    for (int i = 0; i < _sellCount; ++i) {
        ICollectable* item = cargo->GetLastAndRemove();
        if (!item) continue;
        item->Sell(sellPoint->GetTransform(), [self](int money) {
            if (SellHouse* house = self.Get()) house->SelledItem(money);
        });
        // The timer restarts only if the batch's last slot yielded an item. With 7 items in
        // batches of 3, the third round sells 1, finds its last slot empty and ends the selling.
        if (i + 1 == _sellCount) _sellTimer.StartTimer(_sellDelay);
    }
    // Runs once, when the cargo is empty after the first-sale step. Setting the upgrade flag also
    // keeps the check at the top from clearing the cursor's new target if the timer fires again.
    if (Core::PrefsContainer::IsTutorialSell() && !Core::PrefsContainer::IsTutorialUpgrade() &&
        cargo->CollectableCount() == 0) {
        PointCursorAtUpgradeHouse();
        Core::PrefsContainer::SetIsTutorialUpgrade(true);
    }
}

void SellHouse::PointCursorAtUpgradeHouse() {
    TutorialCursor* cursor = _tutorialCursor.Get();
    WorldManager* world = WorldManager::Instance();
    StartPlatform* platform = world ? world->StartPlatform() : nullptr;
    if (!cursor || !platform) return;
    cursor->SetTarget(&platform->GetHouse<UpgradeHouse>().GetObject());
}

void SellHouse::SelledItem(int moneyCount) {
    // The first arrival starts the delay and later ones join it: three sales of 2 within it show
    // as 6.
    if (!_effectTimer.IsStarted()) _effectTimer.StartTimer(_effectDelay);
    _claimedMoney += moneyCount;
    OnItemSold.Raise(moneyCount);
}

void SellHouse::SellEffect() {
    const int claimed = _claimedMoney;
    if (Core::Pool* texts = _addMoneyPool.Get())
        (void)texts->Get<AddMoneyText>(std::function<void(AddMoneyText*)>([claimed](AddMoneyText* text) {
            if (text) text->StartEffect(claimed);
        }));
    if (Core::Pool* blood = _fxBloodExplosionPool.Get())
        if (Platform::SceneObject* point = _sellPoint.Get()) {
            const Platform::Transform& p = point->GetTransform();
            (void)blood->Get(std::function<void(Platform::SceneObject*)>([&p](Platform::SceneObject* burst) {
                burst->GetTransform().SetPositionAndRotation(p.Position() + p.Forward() * 0.75f, p.Rotation());
            }));
        }
    // Cleared before OnSellEffect is raised, so a sale reported from there on counts towards the
    // next effect.
    _claimedMoney = 0;
    if (Core::TapticManager* haptics = Core::TapticManager::Instance())
        haptics->CallTaptic(Core::TapticType::LightImpact);
    OnSellEffect.Raise(claimed);
}

}  // namespace Crushline
