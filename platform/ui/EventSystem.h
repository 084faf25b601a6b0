// EventSystem: turns the primary pointer into UI notices at frame step 1, right after input is
// sampled (so UI handlers run before any component reads the touch). Down: the topmost hit target
// under the pointer is found and the nearest pointer-down handler on it or above gets the notice.
// Up: the pressed object gets pointer-up, and a click when the release hits that same object.
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/loop/Event.h"
#include "platform/object/Ref.h"

namespace Platform {

class SceneObject;
class Graphic;
class Button;

class EventSystem final : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Input; }
    /// The live engine's event system, made on first use.
    [[nodiscard]] static EventSystem& Instance();

    /// The object pressed by the current touch (null when none or released).
    [[nodiscard]] SceneObject* PressedObject() const { return _press.Get(); }
    /// The hit target of the last pointer-down, or null.
    [[nodiscard]] SceneObject* LastDownHit() const { return _lastDownHit.Get(); }
    /// True when the pointer is over a UI hit target now.
    [[nodiscard]] bool IsPointerOverUi() const;

    /// Raised for every click of an interactable button, just before the button's own OnClick, so
    /// that one listener (the click sound) hears every button. The button is valid during the call.
    Event<Button&> OnButtonClicked;

    void SampleInput() override;

private:
    Ref<SceneObject> _press;
    Ref<SceneObject> _clickTarget;
    Ref<SceneObject> _lastDownHit;
};

}  // namespace Platform
