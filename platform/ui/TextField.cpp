/*
 * Copies the field's text into its label and enables the placeholder just while that text is
 * empty, on every SetText call and whenever the component is enabled.
 */
#include "platform/ui/TextField.h"

#include "platform/object/SceneObject.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::TextField);

void TextField::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_textComponent", &TextField::_textComponent)
        .Field("_placeholder", &TextField::_placeholder)
        .Field("_text", &TextField::_text);
}

void TextField::SetText(std::string text) {
    _text = std::move(text);
    Refresh();
}

void TextField::Refresh() {
    // Either reference may be unset; _text keeps the value regardless.
    if (Text* label = _textComponent.Get()) label->SetText(_text);
    if (Text* placeholder = _placeholder.Get()) placeholder->SetEnabled(_text.empty());
}

}  // namespace Platform
