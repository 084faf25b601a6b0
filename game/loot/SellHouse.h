// SellHouse: the house on the start platform that buys the cargo. While the vehicle is inside it
// takes pickups off the top of the cargo in batches (sized so any cargo sells in about _sellTime)
// and flies them to its sell point, where each one pays on arrival. The sales of each short window
// are shown as one rising money text, one blood burst and one haptic tap.
#pragma once

#include "core/runtime/pools/Pool.h"
#include "core/runtime/timers/Timer.h"
#include "game/loot/PlatformHouse.h"
#include "platform/loop/Event.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

class CollectableContainer;
class TutorialCursor;

class SellHouse : public PlatformHouse {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        PlatformHouse::Reflect(b);
        b.Field("_sellPoint", &SellHouse::_sellPoint)
            .Field("_sellDelay", &SellHouse::_sellDelay)
            .Field("_sellTime", &SellHouse::_sellTime)
            .Field("_effectDelay", &SellHouse::_effectDelay)
            .Field("_fxBloodExplosionPool", &SellHouse::_fxBloodExplosionPool)
            .Field("_addMoneyPool", &SellHouse::_addMoneyPool)
            .Field("_sellCount", &SellHouse::_sellCount);
    }

    /// Raised for every pickup that has arrived and paid, with its money (for sounds).
    Platform::Event<int> OnItemSold;
    /// Raised at the end of each effect window with the window's sum, as its money text appears.
    Platform::Event<int> OnSellEffect;

    /// Wires the timers and the enter and exit events, and takes the gameplay page's cursor.
    void OnStart() override;
    void OnDestroy() override;

    /// The vehicle drove in: the batch size is computed from the cargo and the first batch goes.
    void Enter();
    /// The vehicle drove out: no further batch; pickups already flying still arrive and pay.
    void Exit();
    /// One batch: up to _sellCount pickups off the cargo towards the sell point; the next batch
    /// follows after _sellDelay while the batch's last draw still found a pickup.
    void StartSellItem();
    /// A pickup arrived and paid moneyCount: opens an effect window if none is open and adds to it.
    void SelledItem(int moneyCount);
    /// End of an effect window: one money text with the window's sum, one blood burst, one tap.
    void SellEffect();

    /// The batch size for a cargo of n pickups: (_sellDelay × n) ÷ _sellTime, at least 1, truncated.
    [[nodiscard]] int BatchSize(int n) const;
    [[nodiscard]] int SellCount() const { return _sellCount; }
    [[nodiscard]] bool IsSelling() const { return _sellTimer.IsStarted(); }
    [[nodiscard]] int ClaimedMoney() const { return _claimedMoney; }
    [[nodiscard]] Platform::SceneObject* SellPoint() const { return _sellPoint.Get(); }

    /// Tests and code-built houses: the sell point, the two effect pools and the cargo to sell from
    /// (the world vehicle's when none is given).
    void EditorSetup(Platform::Ref<Platform::SceneObject> sellPoint, Platform::Ref<Core::Pool> bloodPool,
                     Platform::Ref<Core::Pool> moneyTextPool, Platform::Ref<CollectableContainer> cargo) {
        _sellPoint = sellPoint;
        _fxBloodExplosionPool = bloodPool;
        _addMoneyPool = moneyTextPool;
        _cargoOverride = cargo;
    }

private:
    [[nodiscard]] CollectableContainer* Cargo() const;
    void PointCursorAtUpgradeHouse();

    Platform::Ref<Platform::SceneObject> _sellPoint;
    float _sellDelay = 0.1f;
    float _sellTime = 2.f;
    float _effectDelay = 0.1f;
    Platform::Ref<Core::Pool> _fxBloodExplosionPool;
    Platform::Ref<Core::Pool> _addMoneyPool;
    int _sellCount = 1;
    Core::Timer _sellTimer;
    Core::Timer _effectTimer;
    Platform::Ref<Crushline::TutorialCursor> _tutorialCursor;
    int _claimedMoney = 0;
    bool _isSubscribed = false;
    Platform::Ref<CollectableContainer> _cargoOverride;
};

}  // namespace Crushline
