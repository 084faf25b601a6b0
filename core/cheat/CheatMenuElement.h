// CheatMenuElement: the common base of the cheat menu's widgets (buttons, groups, spaces, titles,
// windows), so that the menu can treat any of them as one of its own elements.
#pragma once

#include "platform/object/Component.h"

namespace Core::Cheat {

class CheatMenuElement : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }
};

}  // namespace Core::Cheat
