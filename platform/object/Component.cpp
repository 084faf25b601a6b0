/*
 * Forwards a component's calls to its scene object and to the current engine, which runs its
 * routines and tracks whether it is active.
 */
#include "platform/object/Component.h"

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

namespace Platform {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _object->GetTransform();
}

const std::string& Component::Name() const {
    return _object->Name();
}

std::string Component::Path() const {
    // Works on a component that is not attached too, when both pointers are still null.
    return fmt::format("{} ({})", _object ? _object->Path() : std::string("<detached>"), _type ? _type->Name() : "?");
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // A detached component, or one without an engine, just keeps the flag.
    if (_object && Engine::HasCurrent()) Engine::Current().RefreshComponent(*this);
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Engine::Current().StartRoutine(*this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle handle) {
    Engine::Current().StopRoutine(handle);
}

void Component::StopAllRoutines() {
    Engine::Current().StopRoutinesOf(*this);
}

}  // namespace Platform
