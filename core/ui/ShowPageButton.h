// ShowPageButton: a button that shows one page (a popup) with animation when clicked, such as the
// settings button of the start screen.
#pragma once

#include "core/ui/PageName.h"
#include "platform/object/Component.h"

namespace Core::UI {

class ShowPageButton : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_pageName", &ShowPageButton::_pageName);
    }

    /// Subscribes to the button on the same object.
    void OnStart() override;
    /// Shows the page through the page manager; a page name nobody registered throws.
    void Clicked();

private:
    Core::PageName _pageName = Core::PageName::SettingsPopup;
};

}  // namespace Core::UI
