// QuitConfirmPopup: the question Escape asks when nothing else is open. Its quit button saves and
// ends the game; its close buttons (and Escape again) keep playing.
#pragma once

#include "core/ui/Popup.h"

namespace Core::UI {

class QuitConfirmPopup : public Popup {
public:
    static void Reflect(Platform::TypeBuilder& b);

    void Init() override;
    /// Saves the progress and asks the program to end.
    void Quit();

    /// Authoring and tests: the button that quits.
    void EditorSetQuitButton(Platform::Button* button) { _quitButton = button; }

private:
    Platform::Ref<Platform::Button> _quitButton;
};

}  // namespace Core::UI
