/*
 * Drives the mixer through its commands: a test sends plays, updates or stops, pulls blocks of
 * interleaved stereo floats, and compares them with values worked out from small hand-made clips.
 * A command names a voice and carries a serial, and EndedSerial tells which play last ended on
 * that voice, so the tests compare it with the serial they sent. Commands hold a pointer to the
 * clip, so the clip has to outlive the renders that play it. The Spatial tests at the end need no
 * mixer; they check the distance and panning gains as plain functions.
 */
#include "platform/audio/Mixer.h"
#include "platform/audio/Spatial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Platform::ClipSamples;
using Platform::Mixer;
using Platform::MixerCommand;
using Platform::VoiceParams;

// A mono clip whose sample i is (i + 1) / 1000, so every output frame shows which input it came from.
ClipSamples Ramp(int frames, int rate = 48000) {
    ClipSamples c;
    c.Channels = 1;
    c.SampleRate = rate;
    // Counting from i + 1 keeps zero out of the clip, so a zero in the output means silence and
    // not the clip's first sample.
    for (int i = 0; i < frames; ++i) c.Samples.push_back(float(i + 1) / 1000.f);
    return c;
}

// Stores the address of the clip, so a temporary must not be passed. A later update or stop has to
// repeat the voice and serial given here, 0 and 1 by default.
MixerCommand PlayCommand(const ClipSamples& clip, VoiceParams params, uint16_t voice = 0, uint32_t serial = 1) {
    MixerCommand c;
    c.Type = MixerCommand::Kind::Play;
    c.Voice = voice;
    c.Serial = serial;
    c.Clip = &clip;
    c.Params = params;
    return c;
}

std::vector<float> Render(Mixer& mixer, int frames) {
    // Filled with 99 beforehand, so a frame the mixer leaves unwritten fails the comparison
    // instead of passing for silence.
    std::vector<float> out(size_t(frames) * 2, 99.f);
    mixer.Render(out.data(), frames);
    return out;
}

TEST(Mixer, VolumeAndPanScaleEachChannel) {
    Mixer mixer(48000);
    ClipSamples clip = Ramp(100);
    // The parameters are left gain, right gain, pitch and loop, in that order.
    ASSERT_TRUE(mixer.Send(PlayCommand(clip, {0.5f, 0.25f, 1.f, false})));
    auto out = Render(mixer, 50);
    for (int i = 0; i < 50; ++i) {
        EXPECT_FLOAT_EQ(out[size_t(i) * 2], 0.5f * clip.Samples[size_t(i)]) << i;
        EXPECT_FLOAT_EQ(out[size_t(i) * 2 + 1], 0.25f * clip.Samples[size_t(i)]) << i;
    }
}

TEST(Mixer, PitchChangesTheStepThroughTheClip) {
    struct Case {
        float Pitch;
        int ClipRate;
        int Frame;
        float Expected;  // in input-sample units: position (Frame * step) + 1, over 1000
    };
    // Double pitch skips every other sample; half pitch, or a clip at half the mixer rate,
    // interpolates half-way between neighbours.
    const Case cases[] = {
        {2.f, 48000, 10, 21.f}, {0.5f, 48000, 11, 6.5f}, {1.f, 24000, 11, 6.5f}, {1.5f, 48000, 3, 5.5f}};
    // The step is the pitch times the clip rate over the mixer rate. At pitch 1.5, frame 3 sits at
    // position 4.5, half-way between samples worth 5 and 6 thousandths, hence 5.5.
    for (const Case& c : cases) {
        Mixer mixer(48000);
        ClipSamples clip = Ramp(200, c.ClipRate);
        mixer.Send(PlayCommand(clip, {1.f, 1.f, c.Pitch, false}));
        auto out = Render(mixer, 20);
        EXPECT_NEAR(out[size_t(c.Frame) * 2], c.Expected / 1000.f, 1e-6f)
            << "pitch " << c.Pitch << " rate " << c.ClipRate;
    }
}

TEST(Mixer, OneShotEndsAfterItsLengthAndReportsTheEnd) {
    Mixer mixer(48000);
    ClipSamples clip = Ramp(100);
    mixer.Send(PlayCommand(clip, {1.f, 1.f, 1.f, false}, 3, 7));
    auto first = Render(mixer, 60);
    // Only 60 of the 100 frames are consumed, so serial 7 must not be reported yet.
    EXPECT_NE(mixer.EndedSerial(3), 7u);
    auto second = Render(mixer, 60);
    // Frames 60..99 of the clip, then silence; the voice has ended exactly at the clip's end.
    EXPECT_FLOAT_EQ(second[0], clip.Samples[60]);
    // The second block starts at clip frame 60, so its frame 39 is clip frame 99, the last one.
    EXPECT_FLOAT_EQ(second[39 * 2], clip.Samples[99]);
    for (int i = 40; i < 60; ++i) EXPECT_EQ(second[size_t(i) * 2], 0.f) << i;
    EXPECT_EQ(mixer.EndedSerial(3), 7u);

    // A clip rendered to exactly its length has ended too.
    Mixer exact(48000);
    exact.Send(PlayCommand(clip, {1.f, 1.f, 1.f, false}, 0, 2));
    // The end has to be reported by the block that uses up the last frame, without waiting for
    // another render.
    Render(exact, 100);
    EXPECT_EQ(exact.EndedSerial(0), 2u);
}

TEST(Mixer, LoopWrapsAroundAndNeverEnds) {
    Mixer mixer(48000);
    ClipSamples clip = Ramp(100);
    mixer.Send(PlayCommand(clip, {1.f, 1.f, 1.f, true}, 0, 5));
    auto out = Render(mixer, 250);
    // 250 frames are two whole passes and half of a third; output frame 100 must be clip sample 0
    // again, with no gap at the seam.
    for (int i = 0; i < 250; ++i) EXPECT_FLOAT_EQ(out[size_t(i) * 2], clip.Samples[size_t(i % 100)]) << i;
    EXPECT_NE(mixer.EndedSerial(0), 5u);
    // Turning the loop off lets it run out at the end of the current pass.
    MixerCommand update;
    update.Type = MixerCommand::Kind::Update;
    update.Voice = 0;
    update.Serial = 5;
    update.Params = {1.f, 1.f, 1.f, false};
    mixer.Send(update);
    // The loop stood at frame 50 of its third pass, so 50 frames remain and a block of 60 runs
    // past the end.
    Render(mixer, 60);
    EXPECT_EQ(mixer.EndedSerial(0), 5u);
}

TEST(Mixer, StereoClipKeepsItsChannels) {
    Mixer mixer(48000);
    ClipSamples clip;
    clip.Channels = 2;
    clip.SampleRate = 48000;
    // Interleaved left and right, so four samples make two frames and the third rendered frame is
    // silent.
    clip.Samples = {0.1f, -0.2f, 0.3f, -0.4f};
    mixer.Send(PlayCommand(clip, {1.f, 0.5f, 1.f, false}));
    auto out = Render(mixer, 3);
    EXPECT_FLOAT_EQ(out[0], 0.1f);
    EXPECT_FLOAT_EQ(out[1], -0.1f);
    EXPECT_FLOAT_EQ(out[2], 0.3f);
    EXPECT_FLOAT_EQ(out[3], -0.2f);
    EXPECT_EQ(out[4], 0.f);
}

TEST(Mixer, VoicesSumAndTheSumIsClipped) {
    Mixer mixer(48000);
    ClipSamples loud;
    loud.Samples.assign(10, 0.7f);
    mixer.Send(PlayCommand(loud, {1.f, 0.5f, 1.f, false}, 0, 1));
    // A different voice index makes this play add to the first instead of replacing it. The gains
    // push the left sum over 1 but not the right, which shows that a channel is clipped by itself:
    // scaling both down by 1.4 would leave 0.5 on the right.
    mixer.Send(PlayCommand(loud, {1.f, 0.5f, 1.f, false}, 1, 2));
    auto out = Render(mixer, 4);
    EXPECT_FLOAT_EQ(out[0], 1.f);   // 1.4 clipped
    EXPECT_FLOAT_EQ(out[1], 0.7f);  // 0.35 + 0.35
}

TEST(Mixer, StaleCommandsDoNotTouchAReusedVoice) {
    Mixer mixer(48000);
    ClipSamples clip = Ramp(1000);
    mixer.Send(PlayCommand(clip, {1.f, 1.f, 1.f, false}, 0, 1));
    mixer.Send(PlayCommand(clip, {1.f, 1.f, 1.f, false}, 0, 2));  // the voice is reused by a new play
    MixerCommand stop;
    stop.Type = MixerCommand::Kind::Stop;
    stop.Voice = 0;
    stop.Serial = 1;  // meant for the old play
    // Both plays and the stop are sent before anything is rendered, so the serial alone tells
    // which play the stop is for.
    mixer.Send(stop);
    auto out = Render(mixer, 10);
    EXPECT_EQ(mixer.EndedSerial(0), 1u);  // the replaced play reported its end
    // Clip sample 9 at frame 9 shows that the second play began at the start and outlived the old
    // stop.
    EXPECT_FLOAT_EQ(out[9 * 2], clip.Samples[9]);
    stop.Serial = 2;
    mixer.Send(stop);
    out = Render(mixer, 10);
    EXPECT_EQ(mixer.EndedSerial(0), 2u);
    EXPECT_EQ(out[0], 0.f);
}

TEST(Mixer, GainChangesGlideToTheTarget) {
    Mixer mixer(48000);
    ClipSamples flat;
    flat.Samples.assign(1000, 0.5f);
    // Looping keeps the voice sounding however long the ramp is, so a zero later on comes from the
    // gain and not from the clip running out.
    mixer.Send(PlayCommand(flat, {1.f, 1.f, 1.f, true}));
    Render(mixer, 10);
    MixerCommand update;
    update.Type = MixerCommand::Kind::Update;
    update.Voice = 0;
    update.Serial = 1;
    update.Params = {0.f, 0.f, 1.f, true};
    mixer.Send(update);
    auto out = Render(mixer, Mixer::GainRampFrames * 2);
    // The clip is a constant 0.5, so the output is half the gain: above 0.4 means the gain is
    // still over 0.8 on the first frame.
    EXPECT_GT(out[0], 0.4f);  // no jump to silence
    EXPECT_LT(out[size_t(Mixer::GainRampFrames / 2) * 2], out[0]);
    EXPECT_NEAR(out[size_t(Mixer::GainRampFrames + 1) * 2], 0.f, 1e-6f);
}

TEST(Mixer, RenderWithoutOutputStillAdvances) {
    Mixer mixer(48000);
    ClipSamples clip = Ramp(100);
    mixer.Send(PlayCommand(clip, {1.f, 1.f, 1.f, false}, 0, 9));
    // A null buffer asks the mixer to move its voices on without writing samples.
    mixer.Render(nullptr, 50);
    EXPECT_DOUBLE_EQ(mixer.Position(0), 50.0);
    mixer.Render(nullptr, 50);
    EXPECT_EQ(mixer.EndedSerial(0), 9u);
}

// Advancing without output (nobody listens) must keep a voice where mixing would have it: the same
// position, the same end, the same gain after a glide, for one-shots, loops and odd pitches.
TEST(Mixer, AdvancingWithoutOutputMatchesMixing) {
    struct Case {
        bool Loop;
        float Pitch;
        int Block;
        int Blocks;
    };
    // The cases cover one-shots that end inside a block (30 frames a block passes 100 in the
    // fourth), one still playing after its blocks, loops that wrap, a block longer than the clip,
    // and blocks of a single frame.
    const Case cases[] = {{false, 1.f, 30, 5},  {false, 1.5f, 7, 20},  {true, 1.f, 33, 12},
                          {true, 0.7f, 250, 3}, {true, 2.25f, 1, 300}, {false, 0.5f, 64, 2}};
    ClipSamples clip = Ramp(100);
    for (const Case& c : cases) {
        Mixer heard(48000), silent(48000);
        for (Mixer* m : {&heard, &silent}) m->Send(PlayCommand(clip, {1.f, 0.5f, c.Pitch, c.Loop}, 3, 7));
        for (int b = 0; b < c.Blocks; ++b) {
            if (b == 1) {  // a gain change glides over the next block(s)
                MixerCommand update;
                update.Type = MixerCommand::Kind::Update;
                update.Voice = 3;
                update.Serial = 7;
                update.Params = {0.2f, 0.9f, c.Pitch, c.Loop};
                for (Mixer* m : {&heard, &silent}) m->Send(update);
            }
            Render(heard, c.Block);
            silent.Render(nullptr, c.Block);
            ASSERT_EQ(silent.EndedSerial(3), heard.EndedSerial(3))
                << "loop " << c.Loop << " pitch " << c.Pitch << " block " << b;
            ASSERT_NEAR(silent.Position(3), heard.Position(3), 1e-6)
                << "loop " << c.Loop << " pitch " << c.Pitch << " block " << b;
        }
        // The glide has landed the same way: the next mixed frame sounds alike from both.
        if (heard.EndedSerial(3) != 7u) {
            // Both mixers now write output, so the silent one has to mix with the gain and
            // position it kept while nobody listened.
            const auto a = Render(heard, 1);
            const auto b = Render(silent, 1);
            EXPECT_NEAR(a[0], b[0], 1e-6f) << "loop " << c.Loop << " pitch " << c.Pitch;
            EXPECT_NEAR(a[1], b[1], 1e-6f) << "loop " << c.Loop << " pitch " << c.Pitch;
        }
    }
}

TEST(Spatial, DistanceFallOffIsClampedInverseDistance) {
    struct Case {
        float Distance, Min, Max, Expected;
    };
    // The gain is Min over the distance held within Min..Max: 4 in 1..10 gives 1/4, and 50 in
    // 2..10 gives 2/10. A Max below Min gives full gain here, and a NaN distance counts as the
    // farthest.
    const Case cases[] = {{0.f, 1.f, 10.f, 1.f},   {0.5f, 1.f, 10.f, 1.f},  {4.f, 1.f, 10.f, 0.25f},
                          {10.f, 2.f, 10.f, 0.2f}, {50.f, 2.f, 10.f, 0.2f}, {3.f, 5.f, 2.f, 1.f},
                          {NAN, 1.f, 10.f, 0.1f}};
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Platform::DistanceGain(c.Distance, c.Min, c.Max), c.Expected)
            << c.Distance << " in " << c.Min << ".." << c.Max;
}

TEST(Spatial, DirectionPansAndBlendMixesWith2D) {
    // The listener's position, then the direction of its right-hand side.
    const Platform::ListenerPose pose{{0, 0, 0}, {1, 0, 0}};
    auto ahead = Platform::SpatialGains(pose, {0, 0, 4}, 1.f, 1.f, 100.f);
    EXPECT_FLOAT_EQ(ahead.Left, 0.25f);
    EXPECT_FLOAT_EQ(ahead.Right, 0.25f);
    auto right = Platform::SpatialGains(pose, {2, 0, 0}, 1.f, 1.f, 100.f);
    EXPECT_FLOAT_EQ(right.Left, 0.f);
    EXPECT_FLOAT_EQ(right.Right, 0.5f);
    // Half blend is the midpoint between the flat gain of 1 and the spatial gains 0 and 0.5, so
    // 0.5 on the left and 0.75 on the right.
    auto half = Platform::SpatialGains(pose, {2, 0, 0}, 0.5f, 1.f, 100.f);
    EXPECT_FLOAT_EQ(half.Left, 0.5f);
    EXPECT_FLOAT_EQ(half.Right, 0.75f);
    // With blend 0 neither direction nor distance counts, even beyond the maximum distance.
    auto flat = Platform::SpatialGains(pose, {200, 0, 0}, 0.f, 1.f, 100.f);
    EXPECT_FLOAT_EQ(flat.Left, 1.f);
    EXPECT_FLOAT_EQ(flat.Right, 1.f);
}

}  // namespace
