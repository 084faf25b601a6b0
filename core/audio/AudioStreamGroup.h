// AudioStreamGroup: the streams playing in one volume group (sounds or music). A volume change of
// the group reaches every stream playing in it at once.
#pragma once

#include "core/audio/SoundSettings.h"

#include "platform/audio/AudioClip.h"
#include "platform/loop/Event.h"
#include "platform/object/Ref.h"

#include <vector>

namespace Core {

class AudioStream;

class AudioStreamGroup {
public:
    explicit AudioStreamGroup(float volume);

    /// Plays the clip on the stream as part of this group, at the group's volume.
    void Play(Platform::Ref<Platform::AudioClip> audioClip, AudioStream& audioStream,
              const SoundSettings& soundSettings);
    /// Sets the group's volume and that of every stream playing in it.
    void VolumeChanged(float volume);
    /// Stops every stream playing when the call begins.
    void StopAll();

    [[nodiscard]] float GroupVolume() const { return _groupVolume; }
    /// The streams playing now (live ones only).
    [[nodiscard]] std::vector<AudioStream*> PlayingAudioStreams() const;

private:
    friend class AudioStream;  // a completed stream leaves its group
    void Remove(AudioStream& stream);

    std::vector<Platform::Ref<AudioStream>> _playingAudioStreams;
    Platform::Event<float> _onVolumeChanged;
    float _groupVolume;
    // Streams outlive nothing: completion callbacks reach the group only while it exists.
    std::shared_ptr<AudioStreamGroup*> _self;
};

}  // namespace Core
