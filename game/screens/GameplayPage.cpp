/*
 * Prepares the widgets of the play screen and switches them with the page. Init comes first: it
 * finds the joystick and sets up the widgets, stopping with an exception at the first required one
 * that is missing. Show brings the caption, money and joystick up to date before the base class
 * shows the page, and Hide works in the opposite order.
 */
#include "game/screens/GameplayPage.h"

#include "core/runtime/prefs/PrefsContainer.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::GameplayPage);

namespace Crushline {

namespace {

// Turns an unset reference into an error that names the field and the page's path, so a gap in the
// authored screen is found in Init. The level caption and booster area are not checked this way
// and may read null later.
template <class T>
T& Required(const Platform::Ref<T>& ref, const char* field, const Platform::Component& page) {
    T* value = ref.Get();
    if (!value) throw std::runtime_error(std::string("GameplayPage: ") + field + " is not set on " + page.Path());
    return *value;
}

}  // namespace

void GameplayPage::Reflect(Platform::TypeBuilder& b) {
    SetActivePage::Reflect(b);
    b.Field("_level", &GameplayPage::_level)
        .Field("_progressBar", &GameplayPage::_progressBar)
        .Field("_moneyCounter", &GameplayPage::_moneyCounter)
        .Field("_tutorialCursor", &GameplayPage::_tutorialCursor)
        .Field("_boostersParent", &GameplayPage::_boostersParent)
        .Field("_joystickCanvasGroup", &GameplayPage::_joystickCanvasGroup)
        .Field("_fillIndicator", &GameplayPage::_fillIndicator);
}

void GameplayPage::Init() {
    Page::Init();
    Platform::CanvasGroup& joystickGroup = Required(_joystickCanvasGroup, "_joystickCanvasGroup", *this);
    _joystick = joystickGroup.GetComponent<Crushline::Joystick>();
    if (!_joystick) throw std::runtime_error("GameplayPage: no Joystick on " + joystickGroup.GetObject().Path());
    Required(_moneyCounter, "_moneyCounter", *this).Init();
    Required(_progressBar, "_progressBar", *this).Init();
    Required(_tutorialCursor, "_tutorialCursor", *this).Init();
    // The cargo counter is optional: screens without a vehicle (menus, tests) leave it out.
    if (Crushline::FillIndicator* fill = _fillIndicator.Get()) fill->Init();
}

void GameplayPage::Show(bool isInst) {
    // The saved level counts from 0, so a saved 0 is shown as "LEVEL 1".
    if (Platform::Text* level = _level.Get())
        level->SetText(fmt::format("LEVEL {0}", Core::PrefsContainer::Level() + 1));
    if (Crushline::MoneyCounter* money = _moneyCounter.Get()) money->UpdateCounter(false);
    // Undoes the alpha of 0 that Hide leaves on the joystick.
    if (Platform::CanvasGroup* joystick = _joystickCanvasGroup.Get()) joystick->SetAlpha(1);
    SetActivePage::Show(isInst);
}

void GameplayPage::Hide(bool isInst) {
    SetActivePage::Hide(isInst);
    if (Platform::CanvasGroup* joystick = _joystickCanvasGroup.Get()) joystick->SetAlpha(0);
}

}  // namespace Crushline
