// Cost of our software mixer: one second of 48 kHz stereo output with 32 voices playing, rendered
// in device-callback blocks of 512 frames, with every voice's gains changing once per 60 Hz frame as
// moving positional sounds do. Records the share of one core it takes (mixer_core_share).
#include "bench/Results.h"
#include "platform/audio/Mixer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

using namespace Platform;

constexpr int Rate = 48000;
constexpr int Voices = 32;
constexpr int Block = 512;

ClipSamples MakeClip(int channels, double seconds, double frequency) {
    ClipSamples clip;
    clip.Channels = channels;
    clip.SampleRate = Rate;
    const int frames = int(seconds * Rate);
    clip.Samples.resize(size_t(frames * channels));
    for (int i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            clip.Samples[size_t(i * channels + c)] =
                0.3f * float(std::sin(2.0 * std::numbers::pi * frequency * (c + 1) * i / Rate));
    return clip;
}

void BM_MixerOneSecond32Voices(benchmark::State& state) {
    // Mono and stereo clips, played at plain and odd pitches (the interpolating path), all looping
    // so that every voice plays for the whole second.
    const ClipSamples mono = MakeClip(1, 0.7, 440.0);
    const ClipSamples stereo = MakeClip(2, 1.3, 220.0);
    std::vector<float> out(size_t(Block) * 2);
    double seconds = 0.0;
    int64_t renders = 0;
    for (auto _ : state) {
        Mixer mixer(Rate);
        uint32_t serial = 1;
        for (int v = 0; v < Voices; ++v) {
            MixerCommand play;
            play.Type = MixerCommand::Kind::Play;
            play.Voice = uint16_t(v);
            play.Serial = serial++;
            play.Clip = v % 4 == 3 ? &stereo : &mono;
            play.Params = {0.5f, 0.4f, v % 2 == 0 ? 1.f : 0.8f + 0.013f * float(v), true};
            mixer.Send(play);
        }
        const auto start = std::chrono::steady_clock::now();
        int rendered = 0;
        int nextFrameAt = 0;
        int frame = 0;
        while (rendered < Rate) {
            if (rendered >= nextFrameAt) {
                // A game frame: each voice's gains follow its moving source.
                for (int v = 0; v < Voices; ++v) {
                    MixerCommand update;
                    update.Type = MixerCommand::Kind::Update;
                    update.Voice = uint16_t(v);
                    update.Serial = uint32_t(v + 1);
                    const float wobble = 0.5f + 0.4f * std::sin(0.1f * float(frame + v));
                    update.Params = {wobble, 1.f - wobble, v % 2 == 0 ? 1.f : 0.8f + 0.013f * float(v), true};
                    mixer.Send(update);
                }
                nextFrameAt += Rate / 60;
                ++frame;
            }
            const int n = std::min(Block, Rate - rendered);
            mixer.Render(out.data(), n);
            benchmark::DoNotOptimize(out.data());
            rendered += n;
            ++renders;
        }
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    const double perSecondOfAudio = seconds / double(state.iterations());
    state.counters["core_share"] = perSecondOfAudio;
    state.counters["blocks"] = double(renders) / double(state.iterations());
    Bench::Record("mixer_core_share", perSecondOfAudio);
}
BENCHMARK(BM_MixerOneSecond32Voices)->Unit(benchmark::kMillisecond)->MinTime(0.5);

}  // namespace
