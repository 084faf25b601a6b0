// RestartButton: a button of the gameplay screen whose press only locks the gameplay input for the
// touch; its click does nothing in this game.
#pragma once

#include "platform/object/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Crushline {

class RestartButton : public Platform::Component, public Platform::IPointerDownHandler {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Subscribes a click handler that does nothing to the button on the same object.
    void OnStart() override;
    /// Sets the page manager's UI lock (cleared when the touch is released).
    void OnPointerDown(const Platform::PointerEventData& data) override;

private:
    void Clicked() {}
};

}  // namespace Crushline
