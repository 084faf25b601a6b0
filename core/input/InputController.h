// InputController: the framework's input service. Turns the engine's primary pointer (left mouse
// button or first finger) into touch began / held / released events carrying a TouchData. One
// instance lives for the run on a persistent scene object; a second one removes itself.
#pragma once

#include "core/input/TouchData.h"

#include "platform/loop/Event.h"
#include "platform/object/Component.h"

namespace Core {

class InputController : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The one live service, or null when there is none.
    [[nodiscard]] static InputController* Instance();

    /// The current touch state. The reference is valid until the next frame's input step.
    [[nodiscard]] const TouchData& GetTouchData() const { return _touchData; }
    /// True from the frame the pointer goes down until the frame it is released.
    [[nodiscard]] bool IsTouchHold() const { return _isTouchHold; }

    /// The pointer went down. The data is transient: copy it to keep it past the call.
    Platform::Event<const TouchData&> OnTouched;
    /// The pointer is down during this frame (also in the frame it went down); carries the data
    /// built in the previous frame.
    Platform::Event<const TouchData&> OnTouchHold;
    /// The pointer went up.
    Platform::Event<const TouchData&> OnTouchReleased;

    void OnCreate() override;
    void OnFrame() override;

private:
    TouchData _touchData;
    bool _isTouchHold = false;
};

}  // namespace Core
