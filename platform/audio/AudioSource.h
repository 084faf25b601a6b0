// AudioSource: a component that plays one clip at a time through the audio service: 2D (the same
// loudness anywhere) or 3D (falls off with distance from the listener between the minimum and
// maximum distance, and pans by direction). It does not play on creation unless asked to, and it
// stops when disabled or destroyed.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/object/Component.h"

#include <cstdint>

namespace Platform {

class AudioSource : public Component {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] Ref<AudioClip> Clip() const { return _clip; }
    /// The clip the next Play uses (a playing sound goes on with the old one until then).
    void SetClip(Ref<AudioClip> clip) { _clip = clip; }

    /// Starts the clip from its beginning (restarting it when already playing). Does nothing, with
    /// a warning, when there is no clip or the source is not active.
    void Play();
    /// Stops at once; IsPlaying reads false from now on.
    void Stop();
    /// True from Play until the clip has run out (one-shot) or Stop.
    [[nodiscard]] bool IsPlaying() const;
    /// Seconds into the clip being played (0 when not playing), as of the last mixed audio.
    [[nodiscard]] double PlaybackTime() const;

    /// Loudness factor 0..1 (default 1); changes reach a playing sound at the end of the frame.
    [[nodiscard]] float Volume() const { return _volume; }
    void SetVolume(float volume);
    /// Playback rate factor 0..4 (1 = normal; 2 plays an octave up and twice as fast).
    [[nodiscard]] float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    /// Whether the clip repeats until stopped.
    [[nodiscard]] bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    /// 0 = 2D, 1 = 3D; values between mix the two.
    [[nodiscard]] float SpatialBlend() const { return _spatialBlend; }
    void SetSpatialBlend(float blend);
    /// Distance (world units) within which a 3D sound plays at full volume.
    [[nodiscard]] float MinDistance() const { return _minDistance; }
    void SetMinDistance(float distance);
    /// Distance (world units) past which a 3D sound gets no quieter.
    [[nodiscard]] float MaxDistance() const { return _maxDistance; }
    void SetMaxDistance(float distance);
    /// Whether the source plays its clip each time it becomes active (off by default).
    [[nodiscard]] bool PlayOnCreation() const { return _playOnCreation; }
    void SetPlayOnCreation(bool play) { _playOnCreation = play; }

    void OnEnable() override;
    void OnDisable() override;

private:
    Ref<AudioClip> _clip;
    float _volume = 1.f;
    float _pitch = 1.f;
    bool _loop = false;
    bool _playOnCreation = false;
    float _spatialBlend = 0.f;
    float _minDistance = 1.f;
    float _maxDistance = 500.f;

    int _voice = -1;
    uint32_t _serial = 0;
};

}  // namespace Platform
