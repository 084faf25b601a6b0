// SettingsPopup: the player's settings, opened from the start screen. Three sliders set the master,
// sound and music volumes (saved at once, heard at once), a switch turns haptics on or off, and a
// button asks, in a popup of its own, before resetting the progress.
#pragma once

#include "core/ui/Popup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace Core::UI {

class SettingsPopup : public Popup {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// The haptics switch's captions.
    static constexpr const char* HapticsOnText = "Vibration: ON";
    static constexpr const char* HapticsOffText = "Vibration: OFF";

    void Init() override;
    /// Shows the saved values on the controls, then slides in.
    void Show(bool isInst) override;

    /// Authoring and tests: the controls.
    void EditorSetControls(Platform::Slider* master, Platform::Slider* sound, Platform::Slider* music,
                           Platform::Button* haptics, Platform::Text* hapticsLabel, Platform::Button* reset);

private:
    void Refresh();
    void ToggleHaptics();

    Platform::Ref<Platform::Slider> _masterSlider;
    Platform::Ref<Platform::Slider> _soundSlider;
    Platform::Ref<Platform::Slider> _musicSlider;
    Platform::Ref<Platform::Button> _hapticsButton;
    Platform::Ref<Platform::Text> _hapticsLabel;
    Platform::Ref<Platform::Button> _resetButton;
};

}  // namespace Core::UI
