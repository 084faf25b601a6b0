/*
 * Mixes the active voices into one stereo block. Render applies the queued commands, adds each
 * voice to the output through MixVoice and clips the sum at the end. Voice state belongs to the
 * rendering thread alone; other threads learn of it through the atomic ended serials and
 * positions. Each voice moves through its clip in fractional frames, so pitch and differing sample
 * rates both come down to the size of its step.
 */
#include "platform/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace Platform {

Mixer::Mixer(int sampleRate) : _sampleRate(sampleRate > 0 ? sampleRate : 48000), _commands(1024) {
    for (auto& e : _ended) e.store(0, std::memory_order_relaxed);
    for (auto& p : _position) p.store(0.0, std::memory_order_relaxed);
}

void Mixer::Apply(const MixerCommand& command) {
    if (command.Voice >= MaxVoices) return;
    Voice& v = _voices[command.Voice];
    switch (command.Type) {
        case MixerCommand::Kind::Play: {
            // A play that replaces a still-running one ends the old play first, so its owner hears of it.
            if (v.Active) End(command.Voice);
            if (!command.Clip) return;
            v.Clip = command.Clip;
            v.Serial = command.Serial;
            v.Position = 0.0;
            // Clip frames per output frame: pitch 2 with a 24000 Hz clip and 48000 Hz output gives
            // a step of 1.
            v.Step = double(command.Params.Pitch) * double(command.Clip->SampleRate) / double(_sampleRate);
            // A new play starts right at its target gains; only later updates glide.
            v.GainLeft = v.TargetLeft = command.Params.GainLeft;
            v.GainRight = v.TargetRight = command.Params.GainRight;
            v.Loop = command.Params.Loop;
            v.Active = true;
            _position[command.Voice].store(0.0, std::memory_order_relaxed);
            // An empty clip ends at once, as a looping one would otherwise be wrapped by a length
            // of 0.
            if (command.Clip->FrameCount() == 0) End(command.Voice);
            break;
        }
        case MixerCommand::Kind::Stop:
            if (v.Active && v.Serial == command.Serial) End(command.Voice);
            break;
        case MixerCommand::Kind::Update:
            if (v.Active && v.Serial == command.Serial) {
                v.TargetLeft = command.Params.GainLeft;
                v.TargetRight = command.Params.GainRight;
                v.Step = double(command.Params.Pitch) * double(v.Clip->SampleRate) / double(_sampleRate);
                v.Loop = command.Params.Loop;
            }
            break;
    }
}

void Mixer::End(int index) {
    Voice& v = _voices[size_t(index)];
    v.Active = false;
    v.Clip = nullptr;
    // Stored last, with release order to pair with the acquire in EndedSerial: a thread that sees
    // this serial may drop the samples, so the voice must be done with them.
    _ended[size_t(index)].store(v.Serial, std::memory_order_release);
}

void Mixer::Render(float* out, int frames) {
    MixerCommand command;
    while (_commands.Pop(command)) Apply(command);
    // Commands are applied before this return and the paused one, so a stop reports its end even
    // when nothing is mixed.
    if (frames <= 0) return;
    if (out) std::fill(out, out + size_t(frames) * 2, 0.f);
    if (_paused.load(std::memory_order_relaxed)) return;
    for (int i = 0; i < MaxVoices; ++i) {
        Voice& v = _voices[size_t(i)];
        if (!v.Active) continue;
        MixVoice(v, out, frames);
        if (v.Active) {
            _position[size_t(i)].store(v.Position, std::memory_order_relaxed);
        } else {
            _position[size_t(i)].store(0.0, std::memory_order_relaxed);
            End(i);
        }
    }
    // Clipped only after all voices are added: two samples of 0.8 sum to 1.6 and come out as 1.
    if (out)
        for (size_t i = 0; i < size_t(frames) * 2; ++i) out[i] = std::clamp(out[i], -1.f, 1.f);
}

void Mixer::MixVoice(Voice& v, float* out, int frames) {
    const ClipSamples& clip = *v.Clip;
    const float* s = clip.Samples.data();
    const int64_t length = clip.FrameCount();
    const double lengthD = double(length);
    const bool stereo = clip.Channels == 2;
    double pos = v.Position;
    const double step = v.Step;

    // The gains glide towards their targets over the first frames of the block.
    const int ramp =
        (v.GainLeft != v.TargetLeft || v.GainRight != v.TargetRight) ? std::min(frames, GainRampFrames) : 0;
    // The slope is set for a full ramp, so a shorter block covers part of the way: going from 0 to
    // 1, 16 frames reach 0.25, and the next block starts again from there.
    const float dl = ramp > 0 ? (v.TargetLeft - v.GainLeft) / float(GainRampFrames) : 0.f;
    const float dr = ramp > 0 ? (v.TargetRight - v.GainRight) / float(GainRampFrames) : 0.f;
    float gl = v.GainLeft;
    float gr = v.GainRight;

    if (!out) {
        // Nobody hears this block: the play position, the end and the gain glide move on as mixing
        // would move them, without touching a sample.
        gl += dl * float(ramp);
        gr += dr * float(ramp);
        if (v.Loop) {
            // Wrapped before the last step, as the mixing loop wraps at the start of a frame.
            pos += step * double(frames - 1);
            // With length 10, position 8, step 1 and 4 frames, 8 + 3 = 11 wraps to 1 and the last
            // step gives 2, as mixing frames 8, 9, 0 and 1 would.
            if (pos >= lengthD) pos = std::fmod(pos, lengthD);
            pos += step;
        } else {
            pos += step * double(frames);
            if (pos >= lengthD) v.Active = false;
        }
        frames = 0;
    }
    for (int i = 0; i < frames; ++i) {
        if (pos >= lengthD) {
            if (!v.Loop) {
                v.Active = false;
                break;
            }
            // A large step can pass the end of a short clip more than once, so one subtraction
            // would not do: 25 in a clip of 10 frames becomes 5.
            pos = std::fmod(pos, lengthD);
        }
        const int64_t i0 = int64_t(pos);
        const float frac = float(pos - double(i0));
        // After the last frame a looping clip blends into its first frame, and a one-shot into
        // silence, marked by -1.
        const int64_t i1 = i0 + 1 < length ? i0 + 1 : (v.Loop ? 0 : -1);
        if (i < ramp) {
            gl += dl;
            gr += dr;
        }
        if (out) {
            if (stereo) {
                const float l0 = s[i0 * 2], r0 = s[i0 * 2 + 1];
                const float l1 = i1 >= 0 ? s[i1 * 2] : 0.f, r1 = i1 >= 0 ? s[i1 * 2 + 1] : 0.f;
                out[i * 2] += (l0 + (l1 - l0) * frac) * gl;
                out[i * 2 + 1] += (r0 + (r1 - r0) * frac) * gr;
            } else {
                const float a = s[i0];
                const float b = i1 >= 0 ? s[i1] : 0.f;
                const float x = a + (b - a) * frac;
                out[i * 2] += x * gl;
                out[i * 2 + 1] += x * gr;
            }
        }
        pos += step;
    }
    // A one-shot that reaches its end with the block's last step ends now, not one block later.
    if (v.Active && !v.Loop && pos >= lengthD) v.Active = false;
    v.Position = pos;
    v.GainLeft = gl;
    v.GainRight = gr;
    // A ramp that ran to its end lands exactly on the target, free of rounding drift.
    if (ramp == GainRampFrames ||
        (ramp > 0 && std::abs(gl - v.TargetLeft) < 1e-6f && std::abs(gr - v.TargetRight) < 1e-6f)) {
        v.GainLeft = v.TargetLeft;
        v.GainRight = v.TargetRight;
    }
}

}  // namespace Platform
