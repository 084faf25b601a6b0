/*
 * Forwards the volume getters to AudioManager's static ones, so they report the stored preferences
 * even while no AudioManager is live.
 */
#include "core/audio/AudioSettingsManager.h"

#include "core/audio/AudioManager.h"

namespace Core::Settings {

PLATFORM_REGISTER_TYPE(Core::Settings::AudioSettingsManager);

float AudioSettingsManager::MasterVolume() const {
    return AudioManager::MasterVolume();
}
float AudioSettingsManager::SoundVolume() const {
    return AudioManager::SoundVolume();
}
float AudioSettingsManager::MusicVolume() const {
    return AudioManager::MusicVolume();
}

}  // namespace Core::Settings
