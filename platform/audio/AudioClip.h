// AudioClip: a sound loaded into memory as float samples at the rate the mixer plays them.
// Clips come from 16-bit PCM WAV files (mono or stereo) and are resampled to the device rate when
// loaded, so the mixer never converts rates on the audio thread. The samples are immutable once made.
#pragma once

#include "platform/content/Asset.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Platform {

/// The sample data of a clip: interleaved frames of one or two channels. Shared read-only between
/// the main thread and the mixer; the audio service keeps it alive while a voice plays it.
struct ClipSamples {
    std::vector<float> Samples;
    int Channels = 1;
    int SampleRate = 48000;

    [[nodiscard]] int64_t FrameCount() const { return Channels > 0 ? int64_t(Samples.size()) / Channels : 0; }
};

class AudioClip : public Asset {
public:
    AudioClip() = default;

    /// Loads a 16-bit PCM WAV file (mono or stereo) and resamples it to `targetRate` (Hz).
    /// Throws std::runtime_error naming the file when it is missing or not such a file.
    [[nodiscard]] static std::unique_ptr<AudioClip> FromWavFile(const std::filesystem::path& file, int targetRate);
    /// Decodes WAV bytes already in memory; `what` names the source in error messages.
    [[nodiscard]] static std::unique_ptr<AudioClip> FromWavBytes(const std::vector<uint8_t>& bytes,
                                                                 const std::string& what, int targetRate);
    /// A clip made in code from interleaved samples (-1..1) of 1 or 2 channels at `sampleRate` Hz.
    [[nodiscard]] static std::unique_ptr<AudioClip> FromSamples(std::string name, std::vector<float> samples,
                                                                int channels, int sampleRate);

    /// Length in seconds.
    [[nodiscard]] double Length() const;
    [[nodiscard]] int Channels() const { return _data->Channels; }
    /// The rate the samples are stored at (Hz): the device rate the clip was loaded for.
    [[nodiscard]] int SampleRate() const { return _data->SampleRate; }
    [[nodiscard]] int64_t FrameCount() const { return _data->FrameCount(); }
    /// The shared sample data (never null).
    [[nodiscard]] const std::shared_ptr<const ClipSamples>& Data() const { return _data; }

private:
    std::shared_ptr<const ClipSamples> _data = std::make_shared<ClipSamples>();
};

/// Linear-interpolation resampling of interleaved samples from one rate to another.
[[nodiscard]] std::vector<float> ResampleLinear(const std::vector<float>& samples, int channels, int fromRate,
                                                int toRate);

}  // namespace Platform
