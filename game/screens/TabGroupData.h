// TabGroupData: one tab of a tab group: the window it shows and the button that selects it. The
// button's scene object carries the fader that marks the tab as selected.
#pragma once

#include "core/ui/Page.h"
#include "platform/object/Ref.h"
#include "platform/object/Reflection.h"
#include "platform/ui/Button.h"

namespace Crushline {

struct TabGroupData {
    /// The tab's window.
    Platform::Ref<Core::UI::Page> Page;
    /// Selects the tab.
    Platform::Ref<Platform::Button> TabButton;

    static void Reflect(Platform::TypeBuilder& b) {
        b.Field("Page", &TabGroupData::Page).Field("TabButton", &TabGroupData::TabButton);
    }

    /// Two entries are equal when both members are the same objects.
    [[nodiscard]] bool operator==(const TabGroupData& other) const {
        return Page.Get() == other.Page.Get() && TabButton.Get() == other.TabButton.Get();
    }
};

}  // namespace Crushline
