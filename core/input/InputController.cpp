#include "core/input/InputController.h"

#include "platform/loop/Engine.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

PLATFORM_REGISTER_TYPE(Core::InputController);

namespace Core {
namespace {

// The live service. A Ref, so that it reads null once the service's object is destroyed
// (and across engines in tests).
Platform::Ref<InputController>& LiveInstance() {
    static Platform::Ref<InputController> instance;
    return instance;
}

}  // namespace

InputController* InputController::Instance() { return LiveInstance().Get(); }

void InputController::OnCreate() {
    if (InputController* existing = Instance(); existing && existing != this) {
        Platform::Destroy(GetObject());
        return;
    }
    LiveInstance() = this;
    GetObject().KeepAcrossSceneLoads();
    _touchData = TouchData();
}

void InputController::OnFrame() {
    const Platform::InputState& input = Platform::Engine::Current().Input();
    if (input.PointerWentDown()) {
        _touchData = TouchData();
        OnTouched(_touchData);
        _isTouchHold = true;
    }
    if (input.PointerHeld()) {
        // Subscribers see the data of the previous frame; the new data is built after them.
        OnTouchHold(_touchData);
        _touchData = TouchData(_touchData, input.PointerPosition());
    }
    if (input.PointerWentUp()) {
        OnTouchReleased(_touchData);
        _touchData = TouchData();
        _isTouchHold = false;
    }
}

}  // namespace Core
