/*
 * Turns a collected count and a capacity into the counter text and the bar. The setters store
 * their value and then call UpdateVisual, which redraws from the stored fields alone. SetValue
 * also tracks whether the cargo is full: the step from not full to full shows the notice and,
 * until a saved flag is set, sends the tutorial cursor to the sell house.
 */
#include "game/screens/FillIndicator.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"
#include "game/loot/SellHouse.h"
#include "game/screens/GameplayPage.h"
#include "game/world/WorldManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

#include <fmt/format.h>

PLATFORM_REGISTER_TYPE(Crushline::FillIndicator);

namespace Crushline {

void FillIndicator::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_fill", &FillIndicator::_fill)
        .Field("_counter", &FillIndicator::_counter)
        .Field("_infinityImage", &FillIndicator::_infinityImage)
        .Field("_fader", &FillIndicator::_fader)
        .Field("_fullPopup", &FillIndicator::_fullPopup);
}

void FillIndicator::EditorSetup(Platform::Ref<Platform::Image> fill, Platform::Ref<Platform::Text> counter,
                                Platform::Ref<Platform::SceneObject> infinityImage,
                                Platform::Ref<Core::UI::UiFader> fader, Platform::Ref<Crushline::FullPopup> fullPopup) {
    _fill = fill;
    _counter = counter;
    _infinityImage = infinityImage;
    _fader = fader;
    _fullPopup = fullPopup;
}

void FillIndicator::Init() {
    if (Crushline::FullPopup* popup = _fullPopup.Get()) {
        popup->Init();
        popup->Hide(true);
    }
    // Drawn from the stored flag, so an unlimited mode switched on before Init is kept.
    if (Platform::SceneObject* infinity = _infinityImage.Get()) infinity->SetActive(_isUnlimitedCapacity);
}

void FillIndicator::SetData(int maxCount) {
    // Only the drawing follows a new capacity; _isFull is worked out again at the next SetValue.
    _maxCount = maxCount;
    UpdateVisual(false);
}

void FillIndicator::SetUnlimitedCapacity(bool isEnable) {
    _isUnlimitedCapacity = isEnable;
    if (Platform::SceneObject* infinity = _infinityImage.Get()) infinity->SetActive(isEnable);
    UpdateVisual(true);
}

void FillIndicator::SetValue(int collectedCount, bool isFillAnimation) {
    _collectedCount = collectedCount;
    if (collectedCount >= _maxCount) {
        // Only the crossing counts. With a capacity of 20, going from 19 to 20 shows the notice
        // and 21 does not; dropping to 15 clears _isFull, so the next 20 shows it again.
        if (!_isFull) {
            if (Crushline::FullPopup* popup = _fullPopup.Get()) popup->Show(false);
            if (!Core::PrefsContainer::IsTutorialSell()) {
                PointAtSellHouse();
                Core::PrefsContainer::SetIsTutorialSell(true);
            }
        }
        _isFull = true;
    } else {
        _isFull = false;
    }
    UpdateVisual(isFillAnimation);
}

void FillIndicator::UpdateVisual(bool isFillAnimation) {
    if (Platform::Text* counter = _counter.Get())
        counter->SetText(_isUnlimitedCapacity ? fmt::format("{0}/", _collectedCount)
                                              : fmt::format("{0}/{1}", _collectedCount, _maxCount));
    Platform::Image* fill = _fill.Get();
    if (!fill) return;
    // An animation still running would go on writing its own fill amount over the new one, so it
    // is stopped before both the animated and the instant change.
    Platform::Tweens::Kill(*fill);
    // A capacity of 0 (not yet set) reads as an empty bar rather than a division by zero.
    const float amount = _maxCount > 0 ? static_cast<float>(_collectedCount) / static_cast<float>(_maxCount) : 0.f;
    // 5 of 20 gives 0.25; the casts to float matter, since whole-number division would give 0.
    if (isFillAnimation)
        Platform::Tweens::FillAmount(*fill, amount, FillSeconds);
    else
        fill->SetFillAmount(amount);
}

void FillIndicator::PointAtSellHouse() {
    Core::UI::UiManager* ui = Core::UI::UiManager::Instance();
    WorldManager* world = WorldManager::Instance();
    // The cursor is only a hint, so a missing manager, platform, page or cursor skips it quietly.
    if (!ui || !world || !world->StartPlatform()) return;
    auto* gameplay = ui->GetPage<GameplayPage>(Core::PageName::GameplayPage);
    if (!gameplay || !gameplay->TutorialCursor()) return;
    // Unlike the checks above, GetHouse throws when the platform holds no sell house.
    gameplay->TutorialCursor()->SetTarget(&world->StartPlatform()->GetHouse<SellHouse>().GetObject());
}

}  // namespace Crushline
