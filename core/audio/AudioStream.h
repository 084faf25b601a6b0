// AudioStream: one pooled sound player. It plays a clip through the AudioSource on its object and,
// when the clip ends (or it is stopped), runs its completion callbacks and goes back to its pool.
#pragma once

#include "core/audio/SoundSettings.h"

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/Component.h"

#include <functional>
#include <memory>
#include <vector>

namespace Core {

class AudioStreamGroup;
class PoolableElement;

class AudioStream : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_audioSource", &AudioStream::_audioSource);
    }

    /// Binds the stream to the sound source it plays through; the source does not play on creation.
    void Init(Platform::AudioSource& source);
    /// Plays the clip with the settings (set up the source, start it); returns this stream.
    AudioStream& Play(Platform::Ref<Platform::AudioClip> audioClip, const SoundSettings& soundSettings);
    /// Adds a callback run once when the current sound completes; returns this stream.
    AudioStream& OnComplete(std::function<void()> callback);
    /// Sets the source's volume (0..1); returns this stream.
    AudioStream& SetVolume(float volume);
    /// Stops the sound and completes it at once.
    void Stop();
    /// The group's volume reached this stream.
    void UpdateVolume(float volume);
    /// The group the current sound plays in (by AudioStreamGroup::Play): the stream leaves it when
    /// the sound completes, before the completion callbacks run, if the group still exists.
    void JoinGroup(std::weak_ptr<AudioStreamGroup*> group) { _group = std::move(group); }

    [[nodiscard]] Platform::AudioSource* AudioSource() const { return _audioSource.Get(); }
    /// The pool element of this stream's object (found on first use).
    [[nodiscard]] Core::PoolableElement* PoolableElement();
    [[nodiscard]] bool IsPlaying() const { return _isPlaying; }

    void OnFrame() override;

private:
    void Complete();

    Platform::Ref<Core::PoolableElement> _poolableElement;
    Platform::Ref<Platform::AudioSource> _audioSource;
    std::vector<std::function<void()>> _onCompleteAction;
    std::weak_ptr<AudioStreamGroup*> _group;
    bool _isPlaying = false;
};

}  // namespace Core
