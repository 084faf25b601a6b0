// MoneyManager: the wallet. The balance is the saved "Money" value itself (no copy is held); every
// change is saved at once and announced with the new balance. One instance lives for the run.
#pragma once

#include "platform/loop/Event.h"
#include "platform/object/Component.h"

namespace Crushline {

class MoneyManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The live wallet, or null.
    [[nodiscard]] static MoneyManager* Instance();

    /// Raised after every change with the new saved balance.
    Platform::Event<int> OnMoneyChanged;

    /// Adds count (negative spends) to the saved balance and raises OnMoneyChanged. There is no
    /// lower bound: callers that spend check the balance first.
    void AddMoney(int count);

    void OnCreate() override;
    void OnDestroy() override;
};

}  // namespace Crushline
