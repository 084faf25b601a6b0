// UiLocker: marks a UI area whose touches belong to the UI: a touch that begins on it locks the
// gameplay input until it is released.
#pragma once

#include "platform/object/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Crushline {

class UiLocker : public Platform::Component, public Platform::IPointerDownHandler {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Sets the page manager's UI lock (cleared when the touch is released).
    void OnPointerDown(const Platform::PointerEventData& data) override;
};

}  // namespace Crushline
