/*
 * Pointer events set a pressed flag and raise the click events, and the tint is worked out afresh
 * from that flag and the button's own switch. Canvas groups affect whether input is accepted, but
 * not the colour.
 */
#include "platform/ui/Button.h"

#include "platform/object/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Button);

void Button::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_interactable", &Button::_interactable)
        .Field("_targetGraphic", &Button::_targetGraphic)
        .Field("_normalColor", &Button::_normalColor)
        .Field("_pressedColor", &Button::_pressedColor)
        .Field("_disabledColor", &Button::_disabledColor);
}

void Button::SetInteractable(bool on) {
    _interactable = on;
    // Dropping the press here keeps the button from looking held if it is switched on again before
    // the pointer lifts.
    if (!on) _pressed = false;
    RefreshTint();
}

bool Button::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::Of(GetObject()).Interactable;
}

Graphic* Button::TargetGraphic() const {
    // The fallback is looked up on every call and may find nothing, so callers check for null.
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Button::OnPointerDown(const PointerEventData&) {
    _pressed = IsInteractable();
    RefreshTint();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pressed = false;
    RefreshTint();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) {
        // Repeats IsInteractable's other two conditions, so a refusal is raised only when the own
        // flag is the sole obstacle.
        if (!_interactable && IsActiveAndEnabled() && CanvasGroup::Of(GetObject()).Interactable) OnRefusedClick.Raise();
        return;
    }
    // Listeners to all buttons hear of the click before this button's own handlers run.
    EventSystem::Instance().OnButtonClicked.Raise(*this);
    OnClick.Raise();
}

void Button::OnFrame() {
    RefreshTint();
}

void Button::OnDisable() {
    _pressed = false;
    // Sets the normal colour directly, since RefreshTint would leave a switched-off button in its
    // disabled colour.
    if (Graphic* g = TargetGraphic()) g->SetTint(_normalColor);
}

void Button::RefreshTint() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    // Only the button's own flag greys it: a canvas group that holds taps for a moment (a popup
    // sliding in) must not make every button look switched off until it lets go.
    if (!_interactable)
        g->SetTint(_disabledColor);
    else
        g->SetTint(_pressed ? _pressedColor : _normalColor);
}

}  // namespace Platform
