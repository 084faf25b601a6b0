// Pointer notices of the UI: components that implement these interfaces (besides deriving from
// Component) receive them from the EventSystem. Down goes to the nearest handler above the topmost
// hit target; up goes to the object that got the press; click when released on that same object.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"

namespace Platform {

class SceneObject;

/// The pointer's state passed to the handlers. Valid during the call only.
struct PointerEventData {
    /// Pointer position in pixels, origin bottom-left.
    Vec2 Position{0, 0};
    /// The topmost UI element under the pointer, or null.
    Ref<SceneObject> Hit;
    /// The object that received the press of this touch, or null.
    Ref<SceneObject> Press;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    /// The pointer went down on this element or one of its children.
    virtual void OnPointerDown(const PointerEventData& data) = 0;
};

class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    /// The pointer that was pressed on this element went up (wherever it is now).
    virtual void OnPointerUp(const PointerEventData& data) = 0;
};

class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    /// The pointer went down and up on this same element.
    virtual void OnPointerClick(const PointerEventData& data) = 0;
};

}  // namespace Platform
