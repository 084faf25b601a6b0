// WinPage: the level-completed result page, captioned with the level's number. It is registered
// but no flow shows it yet; its next button only logs.
#pragma once

#include "core/ui/FadePage.h"
#include "game/screens/BlackScreen.h"
#include "platform/object/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

#include <string>

namespace Crushline {

class WinPage : public Core::UI::FadePage {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        FadePage::Reflect(b);
        b.Field("_levelText", &WinPage::_levelText)
            .Field("_nextButton", &WinPage::_nextButton)
            .Field("_blackScreen", &WinPage::_blackScreen);
    }

    /// Fade set-up; the next button's click writes the log line "Next button".
    void Init() override;
    /// Fades in with a medium haptic pulse and the caption "LEVEL {0}\nCOMPLETED" (saved level + 1).
    void Show(bool isInst) override;
    using FadePage::Show;

    /// The caption for a zero-based level index.
    [[nodiscard]] static std::string Caption(int levelIndex);
    [[nodiscard]] Platform::Text* LevelText() const { return _levelText.Get(); }
    [[nodiscard]] Platform::Button* NextButton() const { return _nextButton.Get(); }

private:
    Platform::Ref<Platform::Text> _levelText;
    Platform::Ref<Platform::Button> _nextButton;
    Platform::Ref<BlackScreen> _blackScreen;
};

}  // namespace Crushline
