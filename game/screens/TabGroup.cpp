/*
 * Links tab buttons to pages so that showing one page hides the others. A click only asks its page
 * to show; the page's OnShowed handler lights the button's fader and hides the other pages, and
 * each page's OnHidden handler darkens its own button. A page shown without a click therefore
 * moves the tabs as well. Init must run before Select, which only raises the button's click.
 */
#include "game/screens/TabGroup.h"

#include "core/ui/UiFader.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::TabGroup);

namespace Crushline {

void TabGroup::Init() {
    // A second pass would subscribe every handler again.
    if (_isInited) return;
    _isInited = true;
    const Platform::Ref<TabGroup> self(this);
    for (size_t i = 0; i < _tabGroupDatas.size(); ++i) {
        // Copied because the OnShowed handler keeps it after the loop has ended.
        const TabGroupData data = _tabGroupDatas[i];
        Core::UI::Page* page = data.Page.Get();
        Platform::Button* button = data.TabButton.Get();
        Core::UI::UiFader* fader = button ? button->GetComponent<Core::UI::UiFader>() : nullptr;
        // The message names the first part missing, in the order window, button, fader. A missing
        // button also leaves the fader null, so the button is tested before it.
        if (!page || !button || !fader)
            throw std::runtime_error(fmt::format("TabGroup: tab {0} of {1} has no {2}", i, GetObject().Path(),
                                                 !page     ? "window"
                                                 : !button ? "button"
                                                           : "fader on its button"));
        const Platform::Ref<Core::UI::Page> pageRef(page);
        const Platform::Ref<Core::UI::UiFader> faderRef(fader);
        (void)button->OnClick.Subscribe([pageRef] {
            if (Core::UI::Page* p = pageRef.Get()) p->Show(false);
        });
        (void)page->OnShowed.Subscribe([self, data, faderRef](Core::UI::Page*, Core::UI::PageType, bool) {
            if (Core::UI::UiFader* f = faderRef.Get()) f->SetActive(true, false);
            // The handlers hold references and look their objects up on each call, as the page may
            // outlive the group or the button.
            const TabGroup* group = self.Get();
            if (!group) return;
            // Tabs are told apart by comparing their data, so the page just shown is not hidden
            // again.
            for (const TabGroupData& other : group->_tabGroupDatas)
                if (!(other == data))
                    if (Core::UI::Page* p = other.Page.Get()) p->Hide(false);
        });
        (void)page->OnHidden.Subscribe([faderRef](Core::UI::Page*, Core::UI::PageType, bool) {
            if (Core::UI::UiFader* f = faderRef.Get()) f->SetActive(false, false);
        });
    }
}

void TabGroup::Select(int index) {
    // With three tabs, 0 to 2 are accepted and -1 or 3 throws.
    if (index < 0 || index >= static_cast<int>(_tabGroupDatas.size()))
        throw std::out_of_range(
            fmt::format("TabGroup: no tab {0} on {1} ({2} tabs)", index, GetObject().Path(), _tabGroupDatas.size()));
    Platform::Button* button = _tabGroupDatas[static_cast<size_t>(index)].TabButton.Get();
    if (!button)
        throw std::runtime_error(fmt::format("TabGroup: tab {0} of {1} has no button", index, GetObject().Path()));
    // Raising the click takes the same path as a tap.
    button->OnClick();
}

}  // namespace Crushline
