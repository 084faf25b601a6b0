// AudioService: the engine's sound system. It owns the mixer and the output device, keeps the
// loaded clips, hands mixer voices to playing AudioSources and, at the end of every frame, sends
// each playing voice its gains (source volume, listener volume, spatial fall-off from the listener)
// and learns which voices have ended. Main thread only; the mixer runs wherever the device pulls it.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/Mixer.h"
#include "platform/audio/Spatial.h"
#include "platform/loop/EngineService.h"
#include "platform/object/Ref.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Platform {

class AudioSource;
class AudioListener;

/// Which output the service opens: the null device (headless, tests: sounds advance and end on time,
/// nothing is mixed), the null device keeping what it mixes (checks of the mixed sound), or the real
/// sound device.
enum class AudioBackend { Null, Capture, Device };

class AudioService final : public EngineService {
public:
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Audio; }
    /// The rate asked of the sound device and used by the null device (Hz).
    static constexpr int PreferredRate = 48000;

    /// Opens the given backend. A sound device that cannot be opened leaves the game silent (null
    /// device) after one warning.
    explicit AudioService(AudioBackend backend = AudioBackend::Null);
    /// Plays through the given device (for custom outputs).
    explicit AudioService(std::unique_ptr<AudioDevice> device);
    ~AudioService() override;

    /// The live engine's audio service, added (null backend) when there is none yet.
    [[nodiscard]] static AudioService& Current();

    /// Output rate in Hz; clips loaded here are resampled to it.
    [[nodiscard]] int SampleRate() const { return _device->SampleRate(); }
    /// True when the output reaches a speaker.
    [[nodiscard]] bool IsAudible() const { return _device->IsAudible(); }
    /// The frames mixed in the last frame by the capturing null device (empty for the others).
    [[nodiscard]] std::span<const float> LastOutput() const { return _device->LastOutput(); }

    /// The clip of a WAV file in content ("sounds/coin.wav"), loaded on first use and kept by the
    /// service. Throws naming the path when the file is missing or not a 16-bit PCM WAV.
    [[nodiscard]] Ref<AudioClip> LoadClip(std::string_view contentPath);
    /// Takes ownership of a clip made in code and returns a handle to it.
    Ref<AudioClip> AddClip(std::unique_ptr<AudioClip> clip);

    /// The global listener volume (0..1), applied to every sound.
    [[nodiscard]] float ListenerVolume() const { return _listenerVolume; }
    /// Sets the global listener volume, clamped to 0..1 (NaN reads as 1).
    void SetListenerVolume(float volume);
    /// The listener position and right axis used for positional sounds: the last enabled
    /// AudioListener, else the main camera, else the origin facing +Z.
    [[nodiscard]] ListenerPose CurrentListenerPose() const;
    /// Holds every sound where it is (silence out) until resumed, e.g. while the game is paused.
    void SetPaused(bool paused) { _mixer->SetPaused(paused); }
    [[nodiscard]] bool Paused() const { return _mixer->Paused(); }
    /// Voices in use (playing or finishing a stop).
    [[nodiscard]] int BusyVoiceCount() const;

    // ---- used by AudioSource and AudioListener ----
    /// Starts the source's clip on a free voice; returns false (and warns once) when none is free.
    bool Play(AudioSource& source, uint32_t& serialOut, int& voiceOut);
    /// Stops the voice if it still plays the given play.
    void Stop(int voice, uint32_t serial);
    /// True while the voice plays the given play.
    [[nodiscard]] bool IsPlaying(int voice, uint32_t serial) const;
    /// Seconds into the clip of the given play (0 when it does not play).
    [[nodiscard]] double PlaybackTime(int voice, uint32_t serial) const;
    void RegisterListener(AudioListener& listener);
    void UnregisterListener(AudioListener& listener);

    void EndFrame() override;
    void Shutdown() override;

private:
    enum class SlotState : uint8_t { Free, Playing, Stopping };
    struct Slot {
        SlotState State = SlotState::Free;
        bool StopSent = false;
        uint32_t Serial = 0;
        std::shared_ptr<const ClipSamples> Clip;
        Ref<AudioSource> Owner;
        VoiceParams Sent;
    };

    void Init();
    [[nodiscard]] VoiceParams ParamsOf(const AudioSource& source, const ListenerPose& pose) const;
    void CollectEnded();

    std::unique_ptr<AudioDevice> _device;
    std::unique_ptr<Mixer> _mixer;
    std::array<Slot, Mixer::MaxVoices> _slots;
    uint32_t _nextSerial = 1;
    float _listenerVolume = 1.f;
    std::vector<Ref<AudioListener>> _listeners;
    std::unordered_map<std::string, std::unique_ptr<AudioClip>> _loaded;
    std::vector<std::unique_ptr<AudioClip>> _added;
    bool _warnedFull = false;
    bool _warnedQueue = false;
};

}  // namespace Platform
