/*
 * Keeps the list of playing streams in step with the subscriptions to one volume event. Play adds
 * a stream to both, and the stream's own completion calls Remove, which takes it out of both.
 */
#include "core/audio/AudioStreamGroup.h"

#include "core/audio/AudioStream.h"

#include <algorithm>
#include <memory>

namespace Core {

AudioStreamGroup::AudioStreamGroup(float volume)
    : _groupVolume(volume), _self(std::make_shared<AudioStreamGroup*>(this)) {
    // The group listens to its own event, so VolumeChanged only has to raise it to update the
    // stored volume as well as the streams; later sounds start at that volume.
    _onVolumeChanged.Subscribe([this](float v) { _groupVolume = v; });
}

void AudioStreamGroup::Play(Platform::Ref<Platform::AudioClip> audioClip, AudioStream& audioStream,
                            const SoundSettings& soundSettings) {
    _playingAudioStreams.emplace_back(audioStream);
    _onVolumeChanged.Subscribe(&audioStream, &AudioStream::UpdateVolume);
    audioStream.Play(audioClip, soundSettings);
    audioStream.SetVolume(_groupVolume);
    audioStream.JoinGroup(_self);
}

void AudioStreamGroup::Remove(AudioStream& stream) {
    _onVolumeChanged.Unsubscribe(&stream, &AudioStream::UpdateVolume);
    auto it = std::find(_playingAudioStreams.begin(), _playingAudioStreams.end(), Platform::Ref<AudioStream>(stream));
    if (it != _playingAudioStreams.end()) _playingAudioStreams.erase(it);
}

void AudioStreamGroup::VolumeChanged(float volume) {
    _onVolumeChanged.Raise(volume);
}

void AudioStreamGroup::StopAll() {
    // Works on a copy because Stop completes the stream, which erases it from _playingAudioStreams
    // while the loop runs.
    std::vector<Platform::Ref<AudioStream>> streams = _playingAudioStreams;
    for (auto& s : streams)
        if (AudioStream* stream = s.Get()) stream->Stop();
}

std::vector<AudioStream*> AudioStreamGroup::PlayingAudioStreams() const {
    std::vector<AudioStream*> out;
    for (auto& s : _playingAudioStreams)
        if (AudioStream* stream = s.Get()) out.push_back(stream);
    return out;
}

}  // namespace Core
