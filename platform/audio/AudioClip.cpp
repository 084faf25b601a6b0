/*
 * Turns 16-bit PCM WAV data, or samples already in memory, into clips holding interleaved float
 * samples with a channel count and rate. The file loader reads the bytes and hands them to the
 * byte parser, which walks the chunks, converts to float and resamples to the requested rate
 * before the clip is built. Each factory fills a fresh sample block completely and only then moves
 * it into the clip. Bad WAV content throws std::runtime_error, bad arguments to the in-memory
 * factory throw std::invalid_argument.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace Platform {
namespace {

// Assembles the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters: 44 AC 00 00 (hex) gives 44100.
uint32_t ReadU32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t ReadU16(const uint8_t* p) {
    return uint16_t(p[0] | p[1] << 8);
}

[[noreturn]] void Fail(const std::string& what, const std::string& why) {
    throw std::runtime_error("AudioClip: " + what + ": " + why);
}

}  // namespace

// Linear interpolation between neighbouring frames, channel by channel. Non-positive arguments or
// equal rates give back an unchanged copy.
std::vector<float> ResampleLinear(const std::vector<float>& samples, int channels, int fromRate, int toRate) {
    if (channels <= 0 || fromRate <= 0 || toRate <= 0 || fromRate == toRate) return samples;
    const int64_t inFrames = int64_t(samples.size()) / channels;
    if (inFrames == 0) return {};
    // Adding half the divisor rounds to the nearest frame: 100 frames from 22050 to 48000 Hz make
    // 217.69, so 218. Very short input still yields one frame.
    const int64_t outFrames = std::max<int64_t>(1, (inFrames * toRate + fromRate / 2) / fromRate);
    std::vector<float> out(size_t(outFrames * channels));
    const double step = double(fromRate) / double(toRate);
    for (int64_t i = 0; i < outFrames; ++i) {
        // Computed from the index rather than accumulated, so rounding errors do not build up.
        // From 22050 to 44100 Hz the step is 0.5, and output frame 3 lies halfway between input
        // frames 1 and 2.
        const double pos = double(i) * step;
        const int64_t i0 = std::min<int64_t>(int64_t(pos), inFrames - 1);
        // Past the last input frame both ends are the same frame, so the final sample is held
        // instead of reading beyond the buffer.
        const int64_t i1 = std::min<int64_t>(i0 + 1, inFrames - 1);
        const float frac = float(pos - double(i0));
        for (int c = 0; c < channels; ++c) {
            const float a = samples[size_t(i0 * channels + c)];
            const float b = samples[size_t(i1 * channels + c)];
            out[size_t(i * channels + c)] = a + (b - a) * frac;
        }
    }
    return out;
}

std::unique_ptr<AudioClip> AudioClip::FromWavFile(const std::filesystem::path& file, int targetRate) {
    std::ifstream in(file, std::ios::binary);
    if (!in) Fail(file.string(), "the file cannot be opened");
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto clip = FromWavBytes(bytes, file.string(), targetRate);
    clip->SetName(file.stem().string());
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromWavBytes(const std::vector<uint8_t>& bytes, const std::string& what,
                                                   int targetRate) {
    const size_t size = bytes.size();
    const uint8_t* d = bytes.data();
    if (size < 12 || std::memcmp(d, "RIFF", 4) != 0 || std::memcmp(d + 8, "WAVE", 4) != 0)
        Fail(what, "not a RIFF/WAVE file");

    int channels = 0;
    int rate = 0;
    bool haveFormat = false;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint32_t chunkSize = ReadU32(d + pos + 4);
        const uint8_t* body = d + pos + 8;
        const size_t available = size - (pos + 8);
        if (std::memcmp(d + pos, "fmt ", 4) == 0) {
            // The fields read below reach up to byte 15 of the body, hence the minimum of 16.
            if (chunkSize < 16 || chunkSize > available) Fail(what, "the format chunk is truncated");
            uint16_t format = ReadU16(body);
            channels = ReadU16(body + 2);
            rate = int(ReadU32(body + 4));
            const int bits = ReadU16(body + 14);
            // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its sub-format GUID.
            if (format == 0xFFFE && chunkSize >= 26) format = ReadU16(body + 24);
            if (format != 1) Fail(what, "only PCM data is supported (format " + std::to_string(format) + ")");
            if (bits != 16) Fail(what, "only 16-bit samples are supported (" + std::to_string(bits) + " bits)");
            if (channels != 1 && channels != 2)
                Fail(what, "only mono or stereo is supported (" + std::to_string(channels) + " channels)");
            if (rate < 4000 || rate > 384000) Fail(what, "unsupported sample rate " + std::to_string(rate) + " Hz");
            haveFormat = true;
        } else if (std::memcmp(d + pos, "data", 4) == 0) {
            // Some writers leave the data size unset (streamed output); take what the file holds.
            data = body;
            dataSize = std::min<size_t>(chunkSize, available);
        }
        // Chunks are padded to an even length that the size field leaves out: a 5-byte chunk
        // advances by 8 + 5 + 1 = 14.
        pos += 8 + size_t(chunkSize) + (chunkSize & 1u);
        // The two chunks may come in either order, so the walk ends only when both are found.
        if (data && haveFormat) break;
    }
    if (!haveFormat) Fail(what, "no format chunk");
    if (!data) Fail(what, "no data chunk");

    const size_t frameBytes = size_t(channels) * 2;
    // Integer division drops an incomplete last frame: 10 bytes of stereo give 2 frames.
    const size_t frames = dataSize / frameBytes;
    std::vector<float> samples(frames * size_t(channels));
    // The cast to int16_t restores the sign before scaling into [-1, 1): 0xC000 is -16384 and
    // becomes -0.5.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = float(int16_t(ReadU16(data + i * 2))) / 32768.f;

    auto out = std::make_shared<ClipSamples>();
    out->Channels = channels;
    // A target of zero or less keeps the file's own rate, and the resampler then just copies.
    out->SampleRate = targetRate > 0 ? targetRate : rate;
    out->Samples = ResampleLinear(samples, channels, rate, out->SampleRate);
    auto clip = std::make_unique<AudioClip>();
    clip->_data = std::move(out);
    return clip;
}

std::unique_ptr<AudioClip> AudioClip::FromSamples(std::string name, std::vector<float> samples, int channels,
                                                  int sampleRate) {
    if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: " + name + ": channels must be 1 or 2");
    if (sampleRate <= 0) throw std::invalid_argument("AudioClip: " + name + ": the sample rate must be positive");
    auto out = std::make_shared<ClipSamples>();
    out->Channels = channels;
    out->SampleRate = sampleRate;
    // Trims to whole frames: 5 stereo samples become 4.
    samples.resize(samples.size() - samples.size() % size_t(channels));
    out->Samples = std::move(samples);
    auto clip = std::make_unique<AudioClip>();
    clip->SetName(std::move(name));
    clip->_data = std::move(out);
    return clip;
}

double AudioClip::Length() const {
    return _data->SampleRate > 0 ? double(_data->FrameCount()) / double(_data->SampleRate) : 0.0;
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::AudioClip);
