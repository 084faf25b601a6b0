// TextField: a read-only text box. It shows its text through a label, or a placeholder label
// while the text is empty.
#pragma once

#include "platform/object/Component.h"
#include "platform/ui/Text.h"

#include <string>

namespace Platform {

class TextField : public Component {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] const std::string& GetText() const { return _text; }
    /// Shows the text in the label (and hides the placeholder unless the text is empty).
    void SetText(std::string text);
    [[nodiscard]] Text* Label() const { return _textComponent.Get(); }

    /// Authoring and tests: the label and the placeholder.
    void EditorSetup(Text* label, Text* placeholder) {
        _textComponent = label;
        _placeholder = placeholder;
    }

    void OnEnable() override { Refresh(); }

private:
    void Refresh();

    Ref<Text> _textComponent;
    Ref<Text> _placeholder;
    std::string _text;
};

}  // namespace Platform
