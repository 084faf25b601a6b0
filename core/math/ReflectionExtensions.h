// ReflectionExtensions: copying a component's authored (reflected) fields onto another object.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/SceneObject.h"

namespace Core {

class ReflectionExtensions {
public:
    /// Takes the component of exactly `component`'s type on `destination` (adding one when there is
    /// none), copies every reflected field of `component` into it and returns it. References are
    /// copied as they are (not remapped).
    static Platform::Component& CopyComponent(Platform::SceneObject& destination, const Platform::Component& component);
    template <class T>
    static T& CopyComponent(Platform::SceneObject& destination, const T& component) {
        return static_cast<T&>(CopyComponent(destination, static_cast<const Platform::Component&>(component)));
    }
};

}  // namespace Core
