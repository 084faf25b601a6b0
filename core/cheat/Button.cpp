/*
 * Forwards clicks from the UI button to a stored action, subscribing once whether the UI button is
 * present at OnCreate or only by the time of Init.
 */
#include "core/cheat/Button.h"

#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Cheat::Button);

namespace Core::Cheat {

void Button::Reflect(Platform::TypeBuilder& b) {
    CheatMenuElement::Reflect(b);
    b.Field("_button", &Button::_button).Field("_text", &Button::_text);
}

void Button::OnCreate() {
    if (Platform::Button* button = _button.Get()) {
        button->OnClick.Subscribe(this, &Button::OnClicked);
        _subscribed = true;
    }
}

void Button::Init(const std::string& text, std::function<void()> action) {
    Platform::Text* label = _text.Get();
    // Checked before the action or the subscription is touched, so a failed Init leaves both as
    // they were.
    if (!label) throw std::runtime_error("Cheat::Button: no label (_text) on " + GetObject().Path());
    label->SetText(text);
    _action = std::move(action);
    // A button wired after creation (tests build widgets by hand) subscribes once here.
    if (!_subscribed && _button) {
        _button->OnClick.Subscribe(this, &Button::OnClicked);
        _subscribed = true;
    }
}

std::string Button::Text() const {
    return _text ? _text->GetText() : std::string();
}

void Button::OnClicked() {
    // Reads the action at click time, so a repeated Init replaces it without subscribing again.
    if (_action) _action();
}

}  // namespace Core::Cheat
