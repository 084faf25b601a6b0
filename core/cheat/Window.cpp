/*
 * Stacks elements in a body and sorts them into nested groups by path. AddToGroup walks the path
 * from the outside in, reuses the groups listed in _groups and clones the others from a template.
 * The element then goes to the innermost group, whose Add also updates the heights of the groups
 * around it.
 */
#include "core/cheat/Window.h"

#include "core/cheat/CheatManager.h"
#include "platform/loop/Engine.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::Cheat::Window);

namespace Core::Cheat {

void Window::Reflect(Platform::TypeBuilder& b) {
    CheatMenuElement::Reflect(b);
    b.Field("_title", &Window::_title).Field("_body", &Window::_body);
}

std::string Window::Title() const {
    return _title ? _title->GetText() : std::string();
}

void Window::SetTitle(const std::string& title) {
    if (!_title) throw std::runtime_error("Cheat::Window: no title label (_title) on " + GetObject().Path());
    _title->SetText(title);
}

Platform::Transform& Window::Body() const {
    Platform::SceneObject* body = _body.Get();
    if (!body) throw std::runtime_error("Cheat::Window: no body (_body) on " + GetObject().Path());
    return body->GetTransform();
}

void Window::Add(Platform::Transform& element) {
    element.SetParent(&Body(), false);
    element.SetAsLastSibling();
}

// Keys hold the full path with a leading slash, so "/A/B" can match and "A/B" cannot.
Group* Window::FindGroup(const std::string& groupPath) const {
    auto it = _groups.find(groupPath);
    return it == _groups.end() ? nullptr : it->second.Get();
}

void Window::AddToGroup(const std::string& path, Platform::Transform& element) {
    CheatManager* manager = CheatManager::Instance();
    Group* groupTemplate = manager ? manager->GroupTemplate() : nullptr;
    if (!groupTemplate)
        throw std::runtime_error("Cheat::Window: no cheat menu group template to make the groups of " + path);
    AddToGroup(path, element, *groupTemplate);
}

void Window::AddToGroup(const std::string& path, Platform::Transform& element, const Group& groupTemplate) {
    std::string groupPath;
    Group* deepest = nullptr;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string segment = path.substr(start, end - start);
        // Advanced before the continue below, which would otherwise repeat the same segment
        // forever. For the last segment end is path.size(), so start passes the size and the loop
        // ends.
        start = end + 1;
        // Empty segments and the element's own "name.kind" are not groups.
        if (segment.empty() || segment.find('.') != std::string::npos) continue;
        const std::string outerPath = groupPath;
        groupPath += "/" + segment;
        Group* group = FindGroup(groupPath);
        if (!group) {
            group = &Platform::Clone(groupTemplate, &Body());
            group->GetTransform().SetAsLastSibling();
            group->Init(groupPath);
            group->SetTitle(segment);
            _groups[groupPath] = group;
            // The clone starts in the window's body, and a nested one moves into its outer group
            // here. That group's entry exists because the previous accepted segment found or made
            // it.
            if (!outerPath.empty()) FindGroup(outerPath)->Add(group->GetTransform());
        }
        deepest = group;
    }
    // For "A/B/name.button" the deepest group is "/A/B"; for "name.button" no segment was accepted
    // and the element goes straight into the window's body.
    if (deepest)
        deepest->Add(element);
    else
        Add(element);
}

}  // namespace Core::Cheat
