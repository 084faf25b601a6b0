/*
 * Connects the volume sliders, the haptics switch and the reset button to the audio, haptics and
 * page managers. The popup stores no setting itself: sliders write straight to AudioManager, and
 * Refresh reads the current values back whenever the popup is initialised, shown or its haptics
 * switched.
 */
#include "core/ui/SettingsPopup.h"

#include "core/audio/AudioManager.h"
#include "core/runtime/connectivity/TapticManager.h"
#include "core/ui/UiManager.h"
#include "platform/object/SceneObject.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Core::UI::SettingsPopup);

namespace Core::UI {

void SettingsPopup::Reflect(Platform::TypeBuilder& b) {
    Popup::Reflect(b);
    b.Field("_masterSlider", &SettingsPopup::_masterSlider)
        .Field("_soundSlider", &SettingsPopup::_soundSlider)
        .Field("_musicSlider", &SettingsPopup::_musicSlider)
        .Field("_hapticsButton", &SettingsPopup::_hapticsButton)
        .Field("_hapticsLabel", &SettingsPopup::_hapticsLabel)
        .Field("_resetButton", &SettingsPopup::_resetButton);
}

void SettingsPopup::EditorSetControls(Platform::Slider* master, Platform::Slider* sound, Platform::Slider* music,
                                      Platform::Button* haptics, Platform::Text* hapticsLabel,
                                      Platform::Button* reset) {
    _masterSlider = master;
    _soundSlider = sound;
    _musicSlider = music;
    _hapticsButton = haptics;
    _hapticsLabel = hapticsLabel;
    _resetButton = reset;
}

void SettingsPopup::Init() {
    Popup::Init();
    // Returns the control or throws with its name and the popup's path, so a missing control stops
    // Init instead of failing at a later click. The haptics label is not checked here; Refresh
    // skips it when absent.
    auto need = [this](auto& ref, const char* what) {
        if (!ref.Get())
            throw std::runtime_error(std::string("SettingsPopup: no ") + what + " on " + GetObject().Path());
        return ref.Get();
    };
    need(_masterSlider, "master volume slider")->OnValueChanged.Subscribe(&AudioManager::SetMasterVolume);
    need(_soundSlider, "sound volume slider")->OnValueChanged.Subscribe(&AudioManager::SetSoundVolume);
    need(_musicSlider, "music volume slider")->OnValueChanged.Subscribe(&AudioManager::SetMusicVolume);
    Platform::Ref<SettingsPopup> self(this);
    (void)need(_hapticsButton, "haptics switch")->OnClick.Subscribe([self] {
        if (SettingsPopup* p = self.Get()) p->ToggleHaptics();
    });
    (void)need(_resetButton, "reset button")->OnClick.Subscribe([] {
        // The page is looked up on the click, not in Init, because UiManager initialises pages one
        // at a time and the reset popup may not be registered yet.
        if (UiManager* ui = UiManager::Instance()) ui->GetPage(Core::PageName::ResetProgressPopup).Show(false);
    });
    Refresh();
}

void SettingsPopup::Show(bool isInst) {
    // Runs before the slide starts, so the menu never comes in with outdated values.
    Refresh();
    Popup::Show(isInst);
}

void SettingsPopup::Refresh() {
    if (Platform::Slider* s = _masterSlider.Get()) s->SetValue(AudioManager::MasterVolume(), false);
    if (Platform::Slider* s = _soundSlider.Get()) s->SetValue(AudioManager::SoundVolume(), false);
    if (Platform::Slider* s = _musicSlider.Get()) s->SetValue(AudioManager::MusicVolume(), false);
    if (Platform::Text* label = _hapticsLabel.Get())
        label->SetText(TapticManager::IsHapticsEnabled() ? HapticsOnText : HapticsOffText);
}

void SettingsPopup::ToggleHaptics() {
    // The new state is the opposite of the stored one. From on, it stores off, plays no tap, and
    // Refresh sets the label to "Vibration: OFF".
    const bool on = !TapticManager::IsHapticsEnabled();
    TapticManager::SetHapticsEnabled(on);
    // The player feels the switch turn on.
    if (on)
        if (TapticManager* haptics = TapticManager::Instance()) haptics->CallTaptic(TapticType::LightImpact);
    Refresh();
}

}  // namespace Core::UI
