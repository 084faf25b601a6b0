// Group: a titled, indented block of a cheat menu window that holds the elements (and nested
// groups) registered under one group path. Its height follows its contents, so that the window's
// vertical layout leaves room for everything a group holds.
#pragma once

#include "core/cheat/CheatMenuElement.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Text.h"

#include <string>

namespace Core::Cheat {

class Group : public CheatMenuElement {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The group path ("/A/B") this group stands for.
    std::string Path;

    /// Sets the group path.
    void Init(const std::string& path) { Path = path; }
    /// Sets the title label's text.
    void SetTitle(const std::string& title);
    /// The title label's text.
    [[nodiscard]] std::string Title() const;
    /// Moves `element` to the end of the group's body and grows this group (and the groups around it).
    void Add(Platform::Transform& element);
    /// The transform that holds the group's elements.
    [[nodiscard]] Platform::Transform& Body() const;
    /// Recomputes the preferred height from the body's contents, then that of the enclosing group.
    void RefreshHeight();

private:
    Platform::Ref<Platform::Text> _title;
    Platform::Ref<Platform::SceneObject> _body;
};

}  // namespace Core::Cheat
