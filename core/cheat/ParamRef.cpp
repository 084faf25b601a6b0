/*
 * Writes a name label once and copies the text returned by a caller's function into a field, at
 * Init and again on each physics step.
 */
#include "core/cheat/ParamRef.h"

#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Cheat::ParamRef);

namespace Core::Cheat {

void ParamRef::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_name", &ParamRef::_name).Field("_field", &ParamRef::_field);
}

void ParamRef::Init(const std::string& name, std::function<std::string()> getValue) {
    // Both references are checked before anything is written, so a throw leaves the label and the
    // value source unchanged.
    if (!_name) throw std::runtime_error("Cheat::ParamRef: no name label (_name) on " + GetObject().Path());
    if (!_field) throw std::runtime_error("Cheat::ParamRef: no value field (_field) on " + GetObject().Path());
    _name->SetText(name);
    GetValue = std::move(getValue);
    Refresh();
}

void ParamRef::OnPhysicsStep() {
    Refresh();
}

void ParamRef::Refresh() {
    // A physics step may come before Init, and calling an empty std::function would throw
    // std::bad_function_call.
    if (GetValue && _field) _field->SetText(GetValue());
}

}  // namespace Core::Cheat
