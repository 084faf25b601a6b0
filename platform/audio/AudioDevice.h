// AudioDevice: where the mixer's output goes. One backend per kind of output, behind these calls:
// SdlAudioDevice plays through SDL's audio callback on SDL's thread; NullAudioDevice (headless,
// or when no device can be opened) renders on the main thread by real time and keeps the result.
#pragma once

#include <span>

namespace Platform {

class Mixer;

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    /// Output frames per second.
    [[nodiscard]] virtual int SampleRate() const = 0;
    /// Begins pulling audio from the mixer, which outlives the device's use of it (until Close).
    virtual void Start(Mixer& mixer) = 0;
    /// Main thread, at the end of every frame, with the frame's real length in seconds.
    virtual void EndFrame(float realSeconds) = 0;
    /// Stops pulling audio; after it returns the mixer is no longer touched.
    virtual void Close() = 0;
    /// True when the output reaches a speaker (false for the null device).
    [[nodiscard]] virtual bool IsAudible() const = 0;
    /// The stereo frames rendered in the last frame (null device only; empty otherwise).
    [[nodiscard]] virtual std::span<const float> LastOutput() const { return {}; }
};

}  // namespace Platform
