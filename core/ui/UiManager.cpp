/*
 * Registers the UI pages by name, tracks which are on screen and decides what Escape does. OnStart
 * fills the name map and subscribes to each page's show and hide events; the handlers use these to
 * maintain the current base page and the list of shown popups, newest last. OnFrame passes an
 * Escape press to OnEscape, which closes the newest popup from that list. A routine started at the
 * end of OnStart requests the next scene once the scene services are ready.
 */
#include "core/ui/UiManager.h"

#include "core/cheat/CheatManager.h"
#include "core/input/InputController.h"
#include "core/runtime/boot/SingleInstance.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/Popup.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"

#include <algorithm>

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::UiManager);

namespace Core::UI {

namespace {
std::string NameOf(Core::PageName name) {
    return EnumInfoOf(static_cast<Core::PageName*>(nullptr)).NameOf(int64_t(name));
}
}  // namespace

void UiManager::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_mainCanvas", &UiManager::_mainCanvas)
        .Field("_uiCamera", &UiManager::_uiCamera)
        .Field("_pages", &UiManager::_pages)
        .Field("_startPage", &UiManager::_startPage);
}

std::vector<Page*> UiManager::RegisteredPages() const {
    std::vector<Page*> pages;
    for (const auto& [name, page] : _pageNameToPage)
        if (Page* p = page.Get()) pages.push_back(p);
    return pages;
}

UiManager* UiManager::Instance() {
    return SingleInstance<UiManager>::Get();
}

// An instance that fails the claim marks itself as a duplicate, and OnStart and OnFrame then
// return at once, so it registers no pages and ignores Escape.
void UiManager::OnCreate() {
    // A scene root: not kept across scene loads.
    _isDuplicate = !SingleInstance<UiManager>::Claim(*this, false);
}

void UiManager::OnDestroy() {
    // The subscription is still null when OnStart found no InputController or returned early as a
    // duplicate.
    if (InputController* input = InputController::Instance(); input && !_releaseSubscription.IsNull())
        input->OnTouchReleased.Unsubscribe(_releaseSubscription);
    SingleInstance<UiManager>::Release(*this);
}

void UiManager::EditorSetup(std::vector<Platform::Ref<Page>> pages, Core::PageName startPage,
                            Platform::Canvas* mainCanvas) {
    _pages = std::move(pages);
    _startPage = startPage;
    _mainCanvas = mainCanvas;
}

// Gives null both for an unknown name and for a page that has since been destroyed; GetPage turns
// either case into an exception.
Page* UiManager::FindPage(Core::PageName pageName) const {
    auto it = _pageNameToPage.find(pageName);
    return it == _pageNameToPage.end() ? nullptr : it->second.Get();
}

Page& UiManager::GetPage(Core::PageName pageName) const {
    Page* page = FindPage(pageName);
    if (!page) throw std::out_of_range("UiManager: no registered page named " + NameOf(pageName));
    return *page;
}

void UiManager::OnStart() {
    if (_isDuplicate) return;
    for (const Platform::Ref<Page>& ref : _pages) {
        Page* page = ref.Get();
        if (!page) throw std::runtime_error("UiManager: a page in the page list is missing");
        // emplace refuses a name that is already in the map, so a second page with the same name
        // is reported and does not silently replace the first.
        if (!_pageNameToPage.emplace(page->GetPageName(), ref).second)
            throw std::runtime_error("UiManager: two pages are named " + NameOf(page->GetPageName()) + " (" +
                                     page->Path() + ")");
        // Init has to precede Hide, since a popup's Hide needs what its Init stored. The
        // subscriptions come last, so this first hide does not reach OnHiddenPage.
        page->Init();
        page->Hide(true);
        page->OnShowed.Subscribe(this, &UiManager::OnShowedPage);
        page->OnHidden.Subscribe(this, &UiManager::OnHiddenPage);
    }
    // Shown after the loop, when the handlers are connected, so a base start page can be recorded
    // as the current one.
    GetPage(_startPage).Show(true);
    if (InputController* input = InputController::Instance())
        _releaseSubscription =
            input->OnTouchReleased.Subscribe([self = Platform::Ref<UiManager>(this)](const TouchData&) {
                if (UiManager* m = self.Get()) m->OnTouchReleased();
            });
    else
        Platform::Log::Warning("UiManager: no InputController; the UI lock is never released by a touch");
    (void)StartRoutine(WaitLoadingScene());
}

void UiManager::OnTouchReleased() {
    _isLockedByUi = false;
}

void UiManager::OnFrame() {
    if (_isDuplicate) return;
    if (Platform::Engine::Current().Input().KeyWentDown("Escape")) OnEscape();
}

Page* UiManager::TopPopup() const {
    // Newest entries are at the back; references to destroyed pages are passed over.
    for (auto it = _shownPopups.rbegin(); it != _shownPopups.rend(); ++it)
        if (Page* page = it->Get()) return page;
    return nullptr;
}

void UiManager::OnEscape() {
    // Each step returns, so one press closes one thing.
    if (CheatManager* cheats = CheatManager::Instance(); cheats && cheats->IsActivatedCheatMenu()) {
        cheats->Disable();
        return;
    }
    if (Page* top = TopPopup()) {
        top->Hide(false);
        return;
    }
    // Uses a plain lookup because this page is optional and GetPage would throw without it.
    auto it = _pageNameToPage.find(Core::PageName::QuitConfirmPopup);
    if (Page* question = it == _pageNameToPage.end() ? nullptr : it->second.Get()) {
        question->Show(false);
        return;
    }
    Platform::Log::Info("UiManager: no quit question authored; Escape ends the game");
    Platform::Engine::Current().RequestQuit();
}

void UiManager::OnShowedPage(Page* page, PageType pageType, bool isInts) {
    // The page is erased before it is added again, so it is listed once and moves to the top: with
    // A, B shown, showing A again gives B, A. The same pass drops destroyed pages.
    if (pageType != PageType::Base) {
        // Only popups are Escape's to close (a fading black screen is not).
        std::erase_if(_shownPopups, [page](const Platform::Ref<Page>& p) { return !p.Get() || p.Get() == page; });
        if (dynamic_cast<Popup*>(page)) _shownPopups.emplace_back(page);
        return;
    }
    // Hiding the previous page can clear _lastBasePage through OnHiddenPage, so the new page is
    // stored afterwards. The comparison keeps a base page that is shown twice from hiding itself.
    if (Page* last = _lastBasePage.Get(); last && last != page) last->Hide(isInts);
    _lastBasePage = page;
}

void UiManager::OnHiddenPage(Page* page, PageType pageType, bool) {
    if (pageType != PageType::Base) {
        std::erase_if(_shownPopups, [page](const Platform::Ref<Page>& p) { return !p.Get() || p.Get() == page; });
        return;
    }
    // Hiding a base page that is no longer the current one leaves the record alone.
    if (_lastBasePage.Get() == page) _lastBasePage = nullptr;
}

Platform::Routine UiManager::WaitLoadingScene() {
    // Until the scene chain's services exist and the current node's scene is registered, look again
    // at the end of every frame; then ask for the next scene once.
    while (true) {
        SceneManager* scenes = SceneManager::Instance();
        LevelsTreeController* levels = LevelsTreeController::Instance();
        Levels::LevelNode* node = levels ? levels->CurrentLevelNode() : nullptr;
        // A non-null node implies that levels is non-null too, which the call below relies on.
        if (scenes && node && scenes->IsSceneLoaded(node->SceneKey())) {
            levels->LoadNextScene(LoadSceneType::Additive, true);
            co_return;
        }
        // Gives control back until the frame ends; without it this loop would block the game while
        // the services are still missing.
        co_await Platform::EndOfFrame{};
    }
}

}  // namespace Core::UI
