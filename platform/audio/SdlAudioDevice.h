// SdlAudioDevice: plays the mixer's output through SDL's audio device. SDL calls the mixer from its
// own audio thread; the mixer takes its commands from a lock-free ring, so nothing here locks.
#pragma once

#include "platform/audio/AudioDevice.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Platform {

class SdlAudioDevice final : public AudioDevice {
public:
    /// Opens the default output device (stereo float, asking for `preferredRate` Hz). Returns null
    /// and sets `error` when SDL's audio cannot start or no device can be opened.
    [[nodiscard]] static std::unique_ptr<SdlAudioDevice> Open(int preferredRate, std::string& error);
    ~SdlAudioDevice() override;

    [[nodiscard]] int SampleRate() const override { return _sampleRate; }
    void Start(Mixer& mixer) override;
    void EndFrame(float) override {}
    void Close() override;
    [[nodiscard]] bool IsAudible() const override { return true; }

private:
    SdlAudioDevice() = default;
    static void Callback(void* self, uint8_t* stream, int length);

    uint32_t _device = 0;
    int _sampleRate = 48000;
    Mixer* _mixer = nullptr;
    bool _subsystemUp = false;
};

}  // namespace Platform
