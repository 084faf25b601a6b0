/*
 * Adds a reset button to the sliding popup and wipes the preference store when it is clicked.
 * ResetProgress copies the kept settings out, deletes everything, writes the copies back, saves,
 * and only then requests a restart.
 */
#include "core/ui/ResetProgressPopup.h"

#include "core/audio/AudioManager.h"
#include "core/runtime/connectivity/TapticManager.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"

#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

PLATFORM_REGISTER_TYPE(Core::UI::ResetProgressPopup);

namespace Core::UI {

void ResetProgressPopup::Reflect(Platform::TypeBuilder& b) {
    Popup::Reflect(b);
    b.Field("_resetButton", &ResetProgressPopup::_resetButton);
}

const std::array<const char*, 4>& ResetProgressPopup::KeptKeys() {
    static const std::array<const char*, 4> keys{AudioManager::MASTER_VOLUME_KEY, AudioManager::SOUND_VOLUME_KEY,
                                                 AudioManager::MUSIC_VOLUME_KEY, TapticManager::HAPTICS_KEY};
    return keys;
}

void ResetProgressPopup::Init() {
    Popup::Init();
    Platform::Button* button = _resetButton.Get();
    if (!button) throw std::runtime_error("ResetProgressPopup: no reset button on " + GetObject().Path());
    (void)button->OnClick.Subscribe([] { ResetProgress(); });
}

void ResetProgressPopup::ResetProgress() {
    Platform::PrefsStore& store = Platform::Prefs::Store();
    std::vector<std::pair<std::string, Platform::PrefsValue>> kept;
    // The pairs are copies, so they survive DeleteAll. A kept key that was never saved is skipped
    // and stays absent: if only the music volume is stored, one pair is kept and one written back.
    for (const char* key : KeptKeys())
        if (auto it = store.Values().find(key); it != store.Values().end()) kept.emplace_back(it->first, it->second);
    store.DeleteAll();
    // The store has one setter per type, so the held type picks the setter and an int goes back as
    // an int.
    for (const auto& [key, value] : kept) {
        if (const auto* i = std::get_if<int32_t>(&value))
            store.SetInt(key, *i);
        else if (const auto* f = std::get_if<float>(&value))
            store.SetFloat(key, *f);
        else if (const auto* text = std::get_if<std::string>(&value))
            store.SetString(key, *text);
    }
    // The restart is requested even when this save fails.
    if (!Platform::Prefs::Save()) Platform::Log::Warning("ResetProgressPopup: the reset could not be saved");
    Platform::Log::Info("progress reset");
    Platform::Engine::Current().RequestRestart();
}

}  // namespace Core::UI
