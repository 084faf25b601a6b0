// StartLevelPointer: the full-screen tap area of the start screen. The touch that lands on it
// starts the level: the gameplay screen replaces the start screen at once, the joystick takes over
// that same touch, and the level start is reported.
#pragma once

#include "platform/object/Component.h"
#include "platform/ui/PointerHandlers.h"

namespace Crushline {

class StartLevelPointer : public Platform::Component, public Platform::IPointerDownHandler {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Acts only when the primary pointer went down in this frame.
    void OnPointerDown(const Platform::PointerEventData& data) override;
};

}  // namespace Crushline
