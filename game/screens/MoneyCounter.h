// MoneyCounter: the money label of the gameplay screen. It always shows the saved money and pulses
// on every change of the wallet.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

namespace Crushline {

class MoneyCounter : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_moneyText", &MoneyCounter::_moneyText);
    }

    /// Peak scale of the pulse and the seconds of each half.
    static constexpr float PulseScale = 1.1f;
    static constexpr float PulseHalfSeconds = 0.15f;

    /// Listens to the wallet's changes. Throws when there is no wallet.
    void Init();
    /// Shows the saved money; with isNeedAnimation the label pulses (a running pulse restarts from
    /// the present scale).
    void UpdateCounter(bool isNeedAnimation);

    /// The label that shows the money.
    [[nodiscard]] Platform::Text* MoneyText() const { return _moneyText.Get(); }

    void OnDestroy() override;

private:
    void MoneyChanged(int money);

    Platform::Ref<Platform::Text> _moneyText;
    bool _subscribed = false;
};

}  // namespace Crushline
