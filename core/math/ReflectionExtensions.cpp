/*
 * Copies reflected fields from one component to its counterpart on another object, finding or
 * adding that counterpart first.
 */
#include "core/math/ReflectionExtensions.h"

#include "platform/object/Reflection.h"

namespace Core {

Platform::Component& ReflectionExtensions::CopyComponent(Platform::SceneObject& destination,
                                                         const Platform::Component& component) {
    const Platform::TypeInfo& type = component.Type();
    Platform::Component* target = nullptr;
    for (size_t i = 0; i < destination.ComponentCount() && !target; ++i) {
        Platform::Component& c = destination.ComponentAt(i);
        // Types compare by address, so a component of a derived type is not a match.
        if (c.IsAlive() && &c.Type() == &type) target = &c;
    }
    if (!target) target = &destination.AddComponent(type);
    // The source itself was found, so there is nothing to copy.
    if (target == &component) return *target;
    for (const Platform::FieldInfo& f : type.Fields())
        f.Type->Assign(f.Access(target), f.Access(const_cast<Platform::Component*>(&component)));
    return *target;
}

}  // namespace Core
