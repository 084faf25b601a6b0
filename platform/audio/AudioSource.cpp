/*
 * Keeps a source's settings in range and forwards play, stop and status calls to the audio
 * service. The voice index and serial form its handle on the latest play, with _voice at -1 when
 * there is none. A clip that runs out does not reset the handle, so the service is asked for the
 * status each time.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioService.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"

#include <algorithm>
#include <cmath>

namespace Platform {
namespace {

// NaN and infinity give the fallback, not a limit: an infinite spatial blend becomes 0, while a
// finite pitch of 7 is clamped to 4.
float Sanitize(float value, float fallback, float lo, float hi) {
    return std::isfinite(value) ? std::clamp(value, lo, hi) : fallback;
}

}  // namespace

void AudioSource::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_clip", &AudioSource::_clip);
    b.Field("_volume", &AudioSource::_volume);
    b.Field("_pitch", &AudioSource::_pitch);
    b.Field("_loop", &AudioSource::_loop);
    b.Field("_playOnCreation", &AudioSource::_playOnCreation);
    b.Field("_spatialBlend", &AudioSource::_spatialBlend);
    b.Field("_minDistance", &AudioSource::_minDistance);
    b.Field("_maxDistance", &AudioSource::_maxDistance);
}

void AudioSource::Play() {
    if (!_clip) {
        Log::Warning("AudioSource: {0} has no clip to play", Path());
        return;
    }
    if (!IsActiveAndEnabled()) {
        Log::Warning("AudioSource: {0} is not active and cannot play", Path());
        return;
    }
    AudioService& audio = AudioService::Current();
    // The stopped voice stays busy until the mixer confirms its end, so a restart needs a second
    // free voice. If there is none, the source falls silent with _voice at -1.
    audio.Stop(_voice, _serial);
    _voice = -1;
    int voice = -1;
    uint32_t serial = 0;
    if (audio.Play(*this, serial, voice)) {
        _voice = voice;
        _serial = serial;
    }
}

void AudioSource::Stop() {
    if (_voice < 0) return;
    if (Engine::HasCurrent()) AudioService::Current().Stop(_voice, _serial);
    _voice = -1;
}

bool AudioSource::IsPlaying() const {
    return _voice >= 0 && Engine::HasCurrent() && AudioService::Current().IsPlaying(_voice, _serial);
}

double AudioSource::PlaybackTime() const {
    return _voice >= 0 && Engine::HasCurrent() ? AudioService::Current().PlaybackTime(_voice, _serial) : 0.0;
}

void AudioSource::SetVolume(float volume) {
    _volume = Sanitize(volume, 1.f, 0.f, 1.f);
}
void AudioSource::SetPitch(float pitch) {
    _pitch = Sanitize(pitch, 1.f, 0.f, 4.f);
}
void AudioSource::SetSpatialBlend(float blend) {
    _spatialBlend = Sanitize(blend, 0.f, 0.f, 1.f);
}
void AudioSource::SetMinDistance(float distance) {
    _minDistance = Sanitize(distance, 1.f, 0.f, 1e9f);
}
void AudioSource::SetMaxDistance(float distance) {
    _maxDistance = Sanitize(distance, 500.f, 0.f, 1e9f);
}

void AudioSource::OnEnable() {
    // Authored values go through the same checks as the setters.
    SetVolume(_volume);
    SetPitch(_pitch);
    SetSpatialBlend(_spatialBlend);
    SetMinDistance(_minDistance);
    SetMaxDistance(_maxDistance);
    // Comes last so that the play starts with the checked values.
    if (_playOnCreation) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::AudioSource);
