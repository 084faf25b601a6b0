// Fuzz target over the WAV reader: the input is the bytes of a sound file, read for the mixer's
// usual rate. It must give a clip of whole frames of samples within -1..1, or a
// std::runtime_error that names the file; anything else is a fault.
#include "platform/audio/AudioClip.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> bytes(data, data + size);
    try {
        auto clip = Platform::AudioClip::FromWavBytes(bytes, "fuzz.wav", 48000);
        const Platform::ClipSamples& s = *clip->Data();
        if ((s.Channels != 1 && s.Channels != 2) || s.SampleRate != 48000 || s.Samples.size() % size_t(s.Channels) != 0)
            __builtin_trap();
        for (float x : s.Samples)
            if (!(x >= -1.f && x <= 1.f)) __builtin_trap();
    } catch (const std::runtime_error& e) {
        if (std::string_view(e.what()).find("fuzz.wav") == std::string_view::npos) __builtin_trap();
    }
    return 0;
}
