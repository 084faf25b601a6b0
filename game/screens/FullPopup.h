// FullPopup: the short "cargo full" notice. The fill counter shows it; on every show its body pops
// up from nothing, holds briefly and swells while the page fades itself out again.
#pragma once

#include "core/ui/FadePage.h"
#include "platform/object/Ref.h"
#include "platform/ui/UiRect.h"

namespace Crushline {

class FullPopup : public Core::UI::FadePage {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        FadePage::Reflect(b);
        b.Field("_scaler", &FullPopup::_scaler);
    }

    /// Page set-up, then the pop sequence bound to every show.
    void Init() override;

    [[nodiscard]] Platform::UiRect* Scaler() const { return _scaler.Get(); }
    /// Tests and code-built screens.
    void EditorSetup(Platform::Ref<Platform::UiRect> scaler) { _scaler = scaler; }

private:
    void Showed(Core::UI::Page* page, Core::UI::PageType type, bool isInst);

    Platform::Ref<Platform::UiRect> _scaler;
};

}  // namespace Crushline
