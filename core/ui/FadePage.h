// FadePage: a page that shows and hides through the UiFader on its own scene object, and runs the
// completion action of the latest show or hide when its animated fade ends.
#pragma once

#include "core/ui/Page.h"
#include "core/ui/UiFader.h"

#include <functional>

namespace Core::UI {

class FadePage : public Page {
public:
    static void Reflect(Platform::TypeBuilder& b) { Page::Reflect(b); }

    /// Takes the fader on the page's object (throws when there is none) and listens to it.
    void Init() override;
    void Show(bool isInst) override { Show(isInst, nullptr); }
    void Hide(bool isInst) override { Hide(isInst, nullptr); }
    /// Shows; `onComplete` (replacing any earlier action) runs when the animated fade ends.
    /// An instant show raises no completion, so the action is dropped then.
    void Show(bool isInst, std::function<void()> onComplete);
    /// Hides; `onComplete` runs when the animated fade ends, before the canvas is switched off.
    void Hide(bool isInst, std::function<void()> onComplete);
    /// Handler of the fader's completion.
    void CompledetFadeAnimation(bool isActive);

    /// The fader's completion event.
    [[nodiscard]] Platform::Event<bool>& OnFadeCompleted();
    [[nodiscard]] UiFader* Fader() const { return _uiFader.Get(); }

protected:
    Platform::Ref<UiFader> _uiFader;
    std::function<void()> _lastFadeAction;
};

}  // namespace Core::UI
