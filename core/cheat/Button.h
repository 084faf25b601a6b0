// Button: a cheat menu button, a label over a UI button whose click runs the action it was
// initialised with.
#pragma once

#include "core/cheat/CheatMenuElement.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <functional>
#include <string>

namespace Core::Cheat {

class Button : public CheatMenuElement {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Sets the label and the action a click runs (none: the click does nothing).
    void Init(const std::string& text, std::function<void()> action);
    /// The label's text.
    [[nodiscard]] std::string Text() const;
    /// The UI button (null when the template has none).
    [[nodiscard]] Platform::Button* UiButton() const { return _button.Get(); }

    void OnCreate() override;

private:
    void OnClicked();

    Platform::Ref<Platform::Button> _button;
    Platform::Ref<Platform::Text> _text;
    std::function<void()> _action;
    bool _subscribed = false;
};

}  // namespace Core::Cheat
