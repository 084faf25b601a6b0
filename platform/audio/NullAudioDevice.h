// NullAudioDevice: output without a speaker. At the end of every frame it advances the mixer by as
// many frames as the frame's real time covers, so playing sources advance and one-shot sounds end on
// time. Nobody hears it, so it mixes no samples unless asked to keep the output (LastOutput) for
// checks and tools.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <vector>

namespace Platform {

class NullAudioDevice final : public AudioDevice {
public:
    /// A device advancing `sampleRate` frames per second (Hz); with `keepOutput` it mixes them and
    /// keeps the last frame's samples.
    explicit NullAudioDevice(int sampleRate = 48000, bool keepOutput = false);

    [[nodiscard]] int SampleRate() const override { return _sampleRate; }
    void Start(Mixer& mixer) override { _mixer = &mixer; }
    void EndFrame(float realSeconds) override;
    void Close() override { _mixer = nullptr; }
    [[nodiscard]] bool IsAudible() const override { return false; }
    [[nodiscard]] std::span<const float> LastOutput() const override { return _output; }

private:
    int _sampleRate;
    bool _keepOutput;
    Mixer* _mixer = nullptr;
    double _carry = 0.0;  // fraction of a frame left over from earlier frames
    std::vector<float> _output;
};

}  // namespace Platform
