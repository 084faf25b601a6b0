// ResetProgressPopup: the question before the progress is wiped. Its reset button clears the saved
// progress (level, money, upgrades, tutorials) but keeps the player's settings (volumes, haptics),
// saves, and starts the game afresh from the boot; its close buttons keep everything.
#pragma once

#include "core/ui/Popup.h"

#include <array>

namespace Core::UI {

class ResetProgressPopup : public Popup {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The preference keys a reset keeps: the player's settings, not the progress.
    static const std::array<const char*, 4>& KeptKeys();

    void Init() override;
    /// Clears every saved key but the kept ones, saves, and asks the program to start afresh.
    static void ResetProgress();

    /// Authoring and tests: the button that resets.
    void EditorSetResetButton(Platform::Button* button) { _resetButton = button; }

private:
    Platform::Ref<Platform::Button> _resetButton;
};

}  // namespace Core::UI
