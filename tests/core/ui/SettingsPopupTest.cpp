// The settings popup: it shows the saved volumes and haptics choice, its sliders set the volumes
// (heard at once by the playing groups) and its switch flips haptics; the reset question keeps the
// settings, wipes the rest and asks for a fresh start only when confirmed.
#include "core/audio/AudioManager.h"
#include "core/runtime/connectivity/TapticManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/ResetProgressPopup.h"
#include "core/ui/SettingsPopup.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "tests/core/ui/UiFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace Core::UI;
using Core::AudioManager;
using Platform::Prefs;

// The controls are made by hand below the popup's menu and handed over with EditorSetControls; the
// reset question is a second popup. Each test passes both to MakeManager and steps a frame before
// using them, so that values saved beforehand are there when the popup is shown.
class SettingsPopupTest : public Testing::UiTest {
protected:
    SettingsPopupTest() {
        Platform::SceneObject::Create("AudioManager").AddComponent<AudioManager>();
        settings = &MakePopup<SettingsPopup>("Settings", Core::PageName::SettingsPopup);
        Platform::Transform& menu = settings->GetTransform().Child(1);  // Background, Menu
        auto control = [&](const char* name) -> Platform::SceneObject& {
            auto& r = Platform::SceneObject::Create(name, &menu).AddComponent<Platform::UiRect>();
            r.SetSizeDelta({400, 60});
            return r.GetObject();
        };
        master = &control("Master").AddComponent<Platform::Slider>();
        sound = &control("Sound").AddComponent<Platform::Slider>();
        music = &control("Music").AddComponent<Platform::Slider>();
        haptics = &control("Haptics").AddComponent<Platform::Button>();
        // The label is put on the button's own object, so the text read in the tests belongs to
        // the haptics switch itself.
        hapticsLabel = &haptics->GetObject().AddComponent<Platform::Text>();
        reset = &control("Reset").AddComponent<Platform::Button>();
        settings->EditorSetControls(master, sound, music, haptics, hapticsLabel, reset);
        question = &MakePopup<ResetProgressPopup>("Reset", Core::PageName::ResetProgressPopup);
        confirm = &Platform::SceneObject::Create("Confirm", &question->GetTransform()).AddComponent<Platform::Button>();
        question->EditorSetResetButton(confirm);
        // Takes the button that MakePopup put into the question. This relies on the search listing
        // it before Confirm, which was added last; a different order would turn keeping into
        // resetting.
        keep = question->GetObject().GetComponentsInChildren<Platform::Button>().front();
    }

    SettingsPopup* settings = nullptr;
    Platform::Slider *master = nullptr, *sound = nullptr, *music = nullptr;
    Platform::Button *haptics = nullptr, *reset = nullptr, *confirm = nullptr, *keep = nullptr;
    Platform::Text* hapticsLabel = nullptr;
    ResetProgressPopup* question = nullptr;
};

TEST_F(SettingsPopupTest, ControlsShowAndSetTheSavedVolumesAndHaptics) {
    // Music and haptics are saved before the popup is shown and master is left alone, so the first
    // checks cover both a stored value and the default.
    AudioManager::SetMusicVolume(0.3f);
    Core::TapticManager::SetHapticsEnabled(false);
    MakeManager({settings, question}, Core::PageName::SettingsPopup);
    StepFrames(1);
    settings->Show(true);
    EXPECT_EQ(master->Value(), 1.f) << "nothing saved reads 1";
    EXPECT_FLOAT_EQ(music->Value(), 0.3f);
    EXPECT_EQ(hapticsLabel->GetText(), SettingsPopup::HapticsOffText);

    sound->SetValue(0.5f);
    music->SetValue(0.8f);
    // Set last, to show that the master volume does not alter the groups' own values: the sound
    // group still reads 0.5 and not 0.5 * 0.25 = 0.125.
    master->SetValue(0.25f);
    EXPECT_FLOAT_EQ(Prefs::GetFloat(AudioManager::SOUND_VOLUME_KEY), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->Group(Core::SoundType::Sound).GroupVolume(), 0.5f);
    EXPECT_FLOAT_EQ(AudioManager::Instance()->Group(Core::SoundType::Music).GroupVolume(), 0.8f);
    EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 0.25f);

    // Haptics were saved as off above, so the first click turns them on and the second turns them
    // off again. The label must follow without the popup being shown anew.
    haptics->OnPointerClick({});
    EXPECT_TRUE(Core::TapticManager::IsHapticsEnabled());
    EXPECT_EQ(hapticsLabel->GetText(), SettingsPopup::HapticsOnText);
    haptics->OnPointerClick({});
    EXPECT_FALSE(Core::TapticManager::IsHapticsEnabled());
}

TEST_F(SettingsPopupTest, ResetAsksFirstKeepsTheSettingsAndWipesTheProgress) {
    MakeManager({settings, question}, Core::PageName::SettingsPopup);
    StepFrames(1);
    // 0.4 differs from the 1 that is read when nothing is saved, so finding it after the reset
    // proves that the setting was kept.
    AudioManager::SetMasterVolume(0.4f);
    Core::TapticManager::SetHapticsEnabled(false);
    Core::PrefsContainer::SetLevel(4);
    Core::PrefsContainer::SetMoney(900);
    // Written directly through Prefs rather than PrefsContainer, so the wipe has to reach keys
    // beyond level and money.
    Prefs::SetInt("SpikeRings", 2);

    reset->OnPointerClick({});
    // Lets the question finish moving in before it is answered, because a popup takes no input
    // while it slides.
    FinishAnimations();
    keep->OnPointerClick({});
    FinishAnimations();
    EXPECT_EQ(Core::PrefsContainer::Level(), 4) << "keeping playing loses nothing";
    EXPECT_FALSE(Engine().RestartRequested());

    // Asking a second time also shows that declining left the question usable.
    reset->OnPointerClick({});
    FinishAnimations();
    confirm->OnPointerClick({});
    // No frame is stepped after the click, so the wipe and the restart request must both happen
    // within it.
    EXPECT_TRUE(Engine().RestartRequested());
    EXPECT_FALSE(Prefs::HasKey("Level"));
    EXPECT_FALSE(Prefs::HasKey("Money"));
    EXPECT_FALSE(Prefs::HasKey("SpikeRings"));
    EXPECT_FLOAT_EQ(AudioManager::MasterVolume(), 0.4f);
    EXPECT_FALSE(Core::TapticManager::IsHapticsEnabled());
}

}  // namespace
