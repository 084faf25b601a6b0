// UiManager: the root of the UI scene. On its first frame it registers the authored pages (each
// initialised and hidden at once), shows the start page, and waits for its own scene to be
// registered as loaded before asking the level order for the next scene. It keeps one base page
// shown at a time and the flag saying that the current touch began on a locking UI element.
#pragma once

#include "core/ui/Page.h"
#include "core/ui/PageName.h"
#include "platform/loop/Event.h"
#include "platform/loop/Routine.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace Core::UI {

class UiManager : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The live manager, or null before one was made.
    [[nodiscard]] static UiManager* Instance();

    /// The root UI canvas.
    [[nodiscard]] Platform::Canvas* MainCanvas() const { return _mainCanvas.Get(); }
    /// The camera that renders the UI (null when the canvas is an overlay).
    [[nodiscard]] Platform::Camera* UiCamera() const { return _uiCamera.Get(); }

    /// The registered page of that name. Throws std::out_of_range naming the page when none has it.
    [[nodiscard]] Page& GetPage(Core::PageName pageName) const;
    /// The same page as class T, or null when it is of another class.
    template <class T>
    [[nodiscard]] T* GetPage(Core::PageName pageName) const {
        return dynamic_cast<T*>(&GetPage(pageName));
    }

    /// The registered page of that name, or null when none has it (no error).
    [[nodiscard]] Page* FindPage(Core::PageName pageName) const;
    /// Every registered page, in page-name order (destroyed ones left out).
    [[nodiscard]] std::vector<Page*> RegisteredPages() const;
    /// Calls f(Page&) for every registered page in page-name order, building no list (for per-frame use).
    template <class F>
    void ForEachPage(F&& f) const {
        for (const auto& [name, page] : _pageNameToPage)
            if (Page* p = page.Get()) f(*p);
    }

    /// The base page shown now, or null.
    [[nodiscard]] Page* LastBasePage() const { return _lastBasePage.Get(); }
    void SetLastBasePage(Page* page) { _lastBasePage = page; }
    /// True from a pointer-down on a locking UI element until the touch is released.
    [[nodiscard]] bool IsLockedByUi() const { return _isLockedByUi; }
    void SetLockedByUi(bool isLock) { _isLockedByUi = isLock; }

    /// The popup shown last and still shown (the one on top), or null.
    [[nodiscard]] Page* TopPopup() const;
    /// Escape's desktop order: the cheat menu closes first, then the topmost popup; with nothing
    /// open the quit question shows (or, where none is authored, the game ends at once).
    void OnEscape();

    /// Handler subscribed to every registered page's OnShowed.
    void OnShowedPage(Page* page, PageType pageType, bool isInts);
    /// Handler subscribed to every registered page's OnHidden.
    void OnHiddenPage(Page* page, PageType pageType, bool isInts);

    /// Authoring and tests: the pages to register, the start page and the main canvas.
    void EditorSetup(std::vector<Platform::Ref<Page>> pages, Core::PageName startPage, Platform::Canvas* mainCanvas);

    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    Platform::Routine WaitLoadingScene();
    void OnTouchReleased();

    Platform::Ref<Platform::Canvas> _mainCanvas;
    Platform::Ref<Platform::Camera> _uiCamera;
    std::vector<Platform::Ref<Page>> _pages;
    Core::PageName _startPage = Core::PageName::TapToStart;
    std::map<Core::PageName, Platform::Ref<Page>> _pageNameToPage;
    Platform::Ref<Page> _lastBasePage;
    std::vector<Platform::Ref<Page>> _shownPopups;
    bool _isLockedByUi = false;
    bool _isDuplicate = false;
    Platform::Subscription _releaseSubscription;
};

}  // namespace Core::UI
