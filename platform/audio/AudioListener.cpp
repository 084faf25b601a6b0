/*
 * Passes the listener volume and the enabling and disabling of listeners on to the audio service,
 * which holds both.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioService.h"
#include "platform/loop/Engine.h"

namespace Platform {

float AudioListener::Volume() {
    return AudioService::Current().ListenerVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioService::Current().SetListenerVolume(volume);
}

void AudioListener::OnEnable() {
    AudioService::Current().RegisterListener(*this);
}
void AudioListener::OnDisable() {
    // The service is reached through the live engine, so it is asked only while one exists.
    if (Engine::HasCurrent()) AudioService::Current().UnregisterListener(*this);
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::AudioListener);
