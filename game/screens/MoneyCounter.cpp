/*
 * Writes the saved money into a label and pulses it when the wallet raises its change event. Init
 * subscribes but draws nothing, so the first text comes from a change or a direct UpdateCounter
 * call.
 */
#include "game/screens/MoneyCounter.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "game/loot/MoneyManager.h"
#include "platform/object/SceneObject.h"
#include "platform/tween/Tweens.h"

#include <stdexcept>
#include <string>

PLATFORM_REGISTER_TYPE(Crushline::MoneyCounter);

namespace Crushline {

void MoneyCounter::Init() {
    MoneyManager* wallet = MoneyManager::Instance();
    if (!wallet) throw std::runtime_error("MoneyCounter: no MoneyManager for " + Path());
    wallet->OnMoneyChanged.Subscribe(this, &MoneyCounter::MoneyChanged);
    _subscribed = true;
}

void MoneyCounter::OnDestroy() {
    // _subscribed stays false when Init never ran or threw, and there is then nothing to take
    // back.
    if (MoneyManager* wallet = MoneyManager::Instance(); wallet && _subscribed)
        wallet->OnMoneyChanged.Unsubscribe(this, &MoneyCounter::MoneyChanged);
}

// The event's amount is ignored and the label reads the prefs, so the new sum must be saved before
// the event is raised.
void MoneyCounter::MoneyChanged(int) {
    UpdateCounter(true);
}

void MoneyCounter::UpdateCounter(bool isNeedAnimation) {
    Platform::Text* label = _moneyText.Get();
    if (!label) throw std::runtime_error("MoneyCounter: _moneyText is not set on " + Path());
    label->SetText(std::to_string(Core::PrefsContainer::Money()));
    if (!isNeedAnimation) return;
    Platform::Transform& t = label->GetTransform();
    // Without this two tweens would drive one scale. The scale is not reset: a pulse cut at 1.05
    // grows on from there to 1.1.
    Platform::Tweens::Kill(t);
    Platform::Tweens::Scale(t, PulseScale, PulseHalfSeconds)
        .SetEase(Platform::Ease::InOutSine)
        .OnComplete([ref = Platform::Ref<Platform::Text>(label)] {
            if (Platform::Text* l = ref.Get())
                Platform::Tweens::Scale(l->GetTransform(), 1.f, PulseHalfSeconds).SetEase(Platform::Ease::InOutSine);
        });
}

}  // namespace Crushline
