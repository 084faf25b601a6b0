/*
 * Ties a page's show and hide to the UiFader beside it: the base class raises the page events and
 * handles the canvas, then the fader runs and its completion comes back to CompledetFadeAnimation.
 * Init must come first, since Show and Hide use the fader unchecked.
 */
#include "core/ui/FadePage.h"

#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::FadePage);

namespace Core::UI {

void FadePage::Init() {
    _uiFader = GetComponent<UiFader>();
    if (!_uiFader) throw std::runtime_error("FadePage: no UiFader on " + GetObject().Path());
    _uiFader->OnComplete.Subscribe(this, &FadePage::CompledetFadeAnimation);
    Page::Init();
}

Platform::Event<bool>& FadePage::OnFadeCompleted() {
    if (!_uiFader) throw std::runtime_error("FadePage: no UiFader on " + GetObject().Path());
    return _uiFader->OnComplete;
}

void FadePage::Show(bool isInst, std::function<void()> onComplete) {
    Page::Show(isInst);
    _lastFadeAction = std::move(onComplete);
    _uiFader->SetActive(true, isInst);
}

void FadePage::Hide(bool isInst, std::function<void()> onComplete) {
    Page::Hide(isInst);
    // Stored before the fader starts, so its completion finds this action and not an earlier one.
    _lastFadeAction = std::move(onComplete);
    _uiFader->SetActive(false, isInst);
}

void FadePage::CompledetFadeAnimation(bool isActive) {
    // Taken out before it runs, so that an action that shows or hides again keeps its own action.
    std::function<void()> action = std::move(_lastFadeAction);
    _lastFadeAction = nullptr;
    if (action) action();
    if (!isActive)
        if (Platform::Canvas* c = _canvas.Get()) c->SetEnabled(false);
}

}  // namespace Core::UI
