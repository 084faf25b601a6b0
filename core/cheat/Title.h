// Title: a heading line inside a cheat menu window or group.
#pragma once

#include "core/cheat/CheatMenuElement.h"
#include "platform/object/Ref.h"
#include "platform/ui/Text.h"

#include <string>

namespace Core::Cheat {

class Title : public CheatMenuElement {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Sets the heading's text.
    void SetTitle(const std::string& title);
    /// The heading's text.
    [[nodiscard]] std::string GetTitle() const { return _title ? _title->GetText() : std::string(); }

private:
    Platform::Ref<Platform::Text> _title;
};

}  // namespace Core::Cheat
