// LosePage: the level-failed result page, captioned with the level's number. It is registered
// but no flow shows it yet; its restart button does nothing yet.
#pragma once

#include "core/ui/FadePage.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace Crushline {

class LosePage : public Core::UI::FadePage {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        FadePage::Reflect(b);
        b.Field("_levelText", &LosePage::_levelText).Field("_restartButton", &LosePage::_restartButton);
    }

    /// Fade set-up; the restart button has an empty handler.
    void Init() override;
    /// Fades in with a medium haptic pulse and the caption "LEVEL {0}\nFAILED" (saved level + 1).
    void Show(bool isInst) override;
    using FadePage::Show;

    /// The caption for a zero-based level index.
    [[nodiscard]] static std::string Caption(int levelIndex);
    [[nodiscard]] Platform::Text* LevelText() const { return _levelText.Get(); }
    [[nodiscard]] Platform::Button* RestartButton() const { return _restartButton.Get(); }

private:
    Platform::Ref<Platform::Text> _levelText;
    Platform::Ref<Platform::Button> _restartButton;
};

}  // namespace Crushline
