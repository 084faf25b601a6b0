// Window: one page of the cheat menu, a titled panel whose body stacks the window's elements.
// Elements registered under a group path go into nested groups made on demand, one per path
// segment ("A/B" makes the group "/A" and, inside it, "/A/B").
#pragma once

#include "core/cheat/CheatMenuElement.h"
#include "core/cheat/Group.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Text.h"

#include <map>
#include <string>

namespace Core::Cheat {

class Window : public CheatMenuElement {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The window's name, as its title label shows it.
    [[nodiscard]] std::string Title() const;
    /// Sets the title label's text (the window's name).
    void SetTitle(const std::string& title);
    /// Moves `element` to the end of the window's body.
    void Add(Platform::Transform& element);
    /// Moves `element` into the group of its element path (for "A/B/name.button" the group
    /// "/A/B"), making the missing groups from the cheat menu's group template.
    void AddToGroup(const std::string& path, Platform::Transform& element);
    /// The same, with the groups made from `groupTemplate`.
    void AddToGroup(const std::string& path, Platform::Transform& element, const Group& groupTemplate);
    /// The group made for a group path ("/A/B"), or null.
    [[nodiscard]] Group* FindGroup(const std::string& groupPath) const;
    /// The transform that holds the window's elements.
    [[nodiscard]] Platform::Transform& Body() const;

private:
    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::SceneObject> _body;
    std::map<std::string, Platform::Ref<Group>> _groups;
};

}  // namespace Core::Cheat
