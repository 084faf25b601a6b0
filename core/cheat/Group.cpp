#include "core/cheat/Group.h"

#include "core/cheat/CheatLayout.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Cheat::Group);

namespace Core::Cheat {

void Group::Reflect(Platform::TypeBuilder& b) {
    CheatMenuElement::Reflect(b);
    b.Field("_title", &Group::_title).Field("_body", &Group::_body);
}

void Group::SetTitle(const std::string& title) {
    if (!_title) throw std::runtime_error("Cheat::Group: no title label (_title) on " + GetObject().Path());
    _title->SetText(title);
}

std::string Group::Title() const {
    return _title ? _title->GetText() : std::string();
}

Platform::Transform& Group::Body() const {
    Platform::SceneObject* body = _body.Get();
    if (!body) throw std::runtime_error("Cheat::Group: no body (_body) on " + GetObject().Path());
    return body->GetTransform();
}

void Group::Add(Platform::Transform& element) {
    element.SetParent(&Body(), false);
    element.SetAsLastSibling();
    RefreshHeight();
}

void Group::RefreshHeight() {
    // Heights are recomputed from the inside out: the body's stack, then this group's own stack
    // (title and body), then the group that holds this one.
    Platform::SceneObject& body = Body().GetObject();
    if (&body != &GetObject()) CheatLayout::FitHeight(body);
    CheatLayout::FitHeight(GetObject());
    if (Platform::Transform* parent = GetTransform().Parent())
        if (Group* outer = parent->GetObject().GetComponentInParent<Group>()) outer->RefreshHeight();
}

}  // namespace Core::Cheat
