// Page: the base of every UI page, a component on its own scene object under the main canvas.
// Show and Hide raise the page's events (which the page manager listens to) and switch the page's
// own canvas; the page kinds add how the page appears and vanishes.
#pragma once

#include "core/ui/PageName.h"
#include "core/ui/PageType.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/ui/Canvas.h"

namespace Core::UI {

class Page : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Raised first by every show and hide: (isActive, isInst).
    Platform::Event<bool, bool> OnPageActiveChanged;
    /// Raised by every show: (page, its type, isInst). The page pointer is valid during the call.
    Platform::Event<Page*, PageType, bool> OnShowed;
    /// Raised by every hide: (page, its type, isInst).
    Platform::Event<Page*, PageType, bool> OnHidden;

    /// The page's key in the registry.
    [[nodiscard]] Core::PageName GetPageName() const { return _pageName; }
    [[nodiscard]] PageType GetPageType() const { return _pageType; }
    /// Sets the key (authoring tools and tests).
    void EditorInit(Core::PageName pageName) { _pageName = pageName; }
    /// Sets the type (authoring tools and tests).
    void EditorSetType(PageType pageType) { _pageType = pageType; }
    /// The page's own canvas found by Init, or null.
    [[nodiscard]] Platform::Canvas* GetCanvas() const { return _canvas.Get(); }
    /// Whether the page is on the screen: its canvas is on, or, without one, its object is active.
    [[nodiscard]] bool IsVisible() const;

    /// Called once by the page manager at registration: takes the canvas on the page's object.
    virtual void Init();
    /// Shows the page; isInst asks for no animation.
    virtual void Show(bool isInst);
    /// Hides the page; isInst asks for no animation.
    virtual void Hide(bool isInst);

protected:
    Core::PageName _pageName = Core::PageName::TapToStart;
    PageType _pageType = PageType::Base;
    Platform::Ref<Platform::Canvas> _canvas;
};

}  // namespace Core::UI
