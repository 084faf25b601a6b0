// CheatButton: the on-screen button that opens the cheat menu. It shows only in builds that
// include the menu, so testers on a touch screen can open it without a secondary button.
#pragma once

#include "platform/object/Component.h"

namespace Crushline {

class CheatButton : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Hides the button unless the boot settings include the cheat menu; else wires its click.
    void OnStart() override;

private:
    void OnClicked();
};

}  // namespace Crushline
