// Mixer: our software mixer of up to MaxVoices voices into interleaved stereo float frames.
// The main thread sends commands (play, stop, update) through a lock-free ring; the audio thread
// (the device callback, or the main thread for the null device) applies them at the start of each
// Render and mixes. Render never allocates, locks or frees: voices point at clip samples that the
// audio service keeps alive until the voice has reported its end through EndedSerial.
#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/audio/SpscRing.h"

#include <array>
#include <atomic>
#include <cstdint>

namespace Platform {

/// How a voice plays: per-channel gains (volume, listener volume and spatial fall-off already
/// applied), the playback rate factor and whether it repeats.
struct VoiceParams {
    float GainLeft = 1.f;
    float GainRight = 1.f;
    float Pitch = 1.f;
    bool Loop = false;

    friend bool operator==(const VoiceParams&, const VoiceParams&) = default;
};

/// One instruction from the main thread to the mixer. Stop and Update only act on the voice while it
/// still plays the play with the same serial, so a late command cannot touch a reused voice.
struct MixerCommand {
    enum class Kind : uint8_t { Play, Stop, Update };
    Kind Type = Kind::Stop;
    uint16_t Voice = 0;
    uint32_t Serial = 0;
    const ClipSamples* Clip = nullptr;
    VoiceParams Params;
};

class Mixer {
public:
    static constexpr int MaxVoices = 64;
    /// Gain changes of a playing voice glide over this many frames, so they do not click.
    static constexpr int GainRampFrames = 64;

    /// A mixer producing `sampleRate` frames per second of output.
    explicit Mixer(int sampleRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    [[nodiscard]] int SampleRate() const { return _sampleRate; }

    /// Producer thread: queues a command; false when the queue is full (the command is dropped).
    bool Send(const MixerCommand& command) { return _commands.Push(command); }
    /// Any thread: the serial of the last play of the voice that has ended (stopped or run out).
    [[nodiscard]] uint32_t EndedSerial(int voice) const {
        return _ended[size_t(voice)].load(std::memory_order_acquire);
    }
    /// Any thread: the play position of the voice in clip frames, as of the last Render.
    [[nodiscard]] double Position(int voice) const { return _position[size_t(voice)].load(std::memory_order_relaxed); }

    /// Consumer thread: applies the queued commands, then writes `frames` stereo frames to `out`
    /// (2 * frames floats, overwritten, clipped to -1..1). `out` may be null to advance
    /// without output: positions, ends and gain glides move on as if mixed, and no sample is read.
    void Render(float* out, int frames);
    /// Any thread: while paused Render writes silence and no voice moves on (commands still apply).
    void SetPaused(bool paused) { _paused.store(paused, std::memory_order_relaxed); }
    [[nodiscard]] bool Paused() const { return _paused.load(std::memory_order_relaxed); }

private:
    struct Voice {
        const ClipSamples* Clip = nullptr;
        uint32_t Serial = 0;
        double Position = 0.0;
        double Step = 1.0;
        float GainLeft = 0.f, GainRight = 0.f;
        float TargetLeft = 0.f, TargetRight = 0.f;
        bool Loop = false;
        bool Active = false;
    };

    void Apply(const MixerCommand& command);
    void MixVoice(Voice& voice, float* out, int frames);
    void End(int index);

    int _sampleRate;
    SpscRing<MixerCommand> _commands;
    std::array<Voice, MaxVoices> _voices{};
    std::array<std::atomic<uint32_t>, MaxVoices> _ended{};
    std::array<std::atomic<double>, MaxVoices> _position{};
    std::atomic<bool> _paused{false};
};

}  // namespace Platform
