// ParamRef: a live value display of the cheat menu: a name and a text field that shows what its
// source function returns, refreshed every physics step while the display is active.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"

#include <functional>
#include <string>

namespace Core::Cheat {

class ParamRef : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The value source; empty until Init.
    std::function<std::string()> GetValue;

    /// Sets the name label and the value source, and shows the value at once.
    void Init(const std::string& name, std::function<std::string()> getValue);
    /// The name label's text.
    [[nodiscard]] std::string Name() const { return _name ? _name->GetText() : std::string(); }
    /// The value shown now.
    [[nodiscard]] std::string Value() const { return _field ? _field->GetText() : std::string(); }

    void OnPhysicsStep() override;

private:
    void Refresh();

    Platform::Ref<Platform::Text> _name;
    Platform::Ref<Platform::TextField> _field;
};

}  // namespace Core::Cheat
