/*
 * Polls the pointer once per frame and raises its events in the order down, held, up, replacing
 * _touchData as the touch proceeds.
 */
#include "core/input/InputController.h"

#include "core/runtime/boot/SingleInstance.h"

#include "platform/loop/Engine.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Core::InputController);

namespace Core {
InputController* InputController::Instance() {
    return SingleInstance<InputController>::Get();
}

void InputController::OnCreate() {
    if (!SingleInstance<InputController>::Claim(*this, true)) return;
    _touchData = TouchData();
}

void InputController::OnFrame() {
    const Platform::InputState& input = Platform::Engine::Current().Input();
    if (input.PointerWentDown()) {
        _touchData = TouchData();
        OnTouched(_touchData);
        // Set after OnTouched, so its subscribers still read IsTouchHold() as false.
        _isTouchHold = true;
    }
    if (input.PointerHeld()) {
        // Subscribers see the data of the previous frame; the new data is built after them.
        OnTouchHold(_touchData);
        _touchData = TouchData(_touchData, input.PointerPosition());
    }
    if (input.PointerWentUp()) {
        // Raised before the reset, so subscribers get the drag totals gathered so far and still
        // read IsTouchHold() as true.
        OnTouchReleased(_touchData);
        _touchData = TouchData();
        _isTouchHold = false;
    }
}

}  // namespace Core
