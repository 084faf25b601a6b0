/*
 * Plays constant-valued clips through AudioSource components and checks when they end and how loud
 * they come out. Most tests use a fixture whose AudioService captures its output: StepFrames
 * advances the engine and mixes sound, and MidFrame then reads a stereo pair from the last mixed
 * block. As the clips hold a constant 0.5, expected levels are plain products of volume and
 * distance gain. The two device tests at the end build their own engine and open, or fail to open,
 * a real SDL device.
 */
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"
#include "platform/render/Camera.h"
#include "tests/support/EngineTest.h"

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Platform::AudioClip;
using Platform::AudioListener;
using Platform::AudioService;
using Platform::AudioSource;
using Platform::Ref;
using Platform::SceneObject;

class AudioSourceTest : public Testing::EngineTest {
protected:
    // The engine owns the service and the fixture keeps only a reference to it.
    AudioSourceTest() : Audio(Engine().AddService<AudioService>(Platform::AudioBackend::Capture)) {}

    // A mono clip of constant value at the service's rate.
    Ref<AudioClip> Flat(double seconds, float value = 0.5f) {
        std::vector<float> samples(size_t(seconds * Audio.SampleRate()), value);
        return Audio.AddClip(AudioClip::FromSamples("flat", std::move(samples), 1, Audio.SampleRate()));
    }

    AudioSource& Source(Ref<AudioClip> clip, Platform::Vec3 position = {0, 0, 0}) {
        SceneObject& o = SceneObject::Create("Speaker");
        o.GetTransform().SetPosition(position);
        auto& s = o.AddComponent<AudioSource>();
        s.SetClip(clip);
        return s;
    }

    // The left and right sample of the middle frame of the last mixed frame.
    std::pair<float, float> MidFrame() const {
        // Output is interleaved left and right, so the index must be even to start on a left
        // sample. For 1600 floats, which is 800 frames, it is 800, the left sample of frame 400.
        auto out = Audio.LastOutput();
        size_t mid = (out.size() / 4) * 2;
        return {out[mid], out[mid + 1]};
    }

    AudioService& Audio;
};

TEST_F(AudioSourceTest, OneShotEndsWhenItsLengthHasPassed) {
    AudioSource& s = Source(Flat(0.5));
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    StepFrames(29);  // 29/60 s mixed
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_NEAR(s.PlaybackTime(), 29.0 / 60.0, 1e-6);
    StepFrames(1);  // 0.5 s mixed: the clip has run out
    EXPECT_FALSE(s.IsPlaying());
    // The voice is given back in the same frame in which the clip runs out.
    EXPECT_EQ(Audio.BusyVoiceCount(), 0);
}

TEST_F(AudioSourceTest, ContentClipIsResampledAndEndsOnTime) {
    Ref<AudioClip> coin = Audio.LoadClip("sounds/coin.wav");
    ASSERT_TRUE(coin);
    EXPECT_EQ(coin->SampleRate(), AudioService::PreferredRate);
    EXPECT_NEAR(coin->Length(), 0.38, 1e-3);
    EXPECT_EQ(Audio.LoadClip("sounds/coin.wav"), coin);              // cached
    Ref<AudioClip> music = Audio.LoadClip("sounds/music_loop.wav");  // authored at 22050 Hz
    // Resampling changes the number of frames but must leave the playing time at 4 s.
    EXPECT_NEAR(music->Length(), 4.0, 1e-3);

    AudioSource& s = Source(coin);
    s.Play();
    // At 60 frames a second, 0.38 s is 22.8 frames, so the sound is still playing after 22 and
    // over after 24.
    StepFrames(22);  // 0.367 s
    EXPECT_TRUE(s.IsPlaying());
    StepFrames(2);  // 0.4 s
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, MissingClipFileThrowsNamingThePath) {
    try {
        (void)Audio.LoadClip("sounds/no_such_sound.wav");
        FAIL() << "expected an error";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("sounds/no_such_sound.wav"), std::string::npos) << e.what();
    }
}

TEST_F(AudioSourceTest, LoopPlaysUntilStopped) {
    AudioSource& s = Source(Flat(0.1));
    s.SetLoop(true);
    s.Play();
    // Half a second covers the 0.1 s clip five times.
    StepFrames(30);
    EXPECT_TRUE(s.IsPlaying());
    s.Stop();
    // Stop shows on the source at once. The voice and the output are checked after one more frame.
    EXPECT_FALSE(s.IsPlaying());
    StepFrames(1);
    EXPECT_EQ(Audio.BusyVoiceCount(), 0);
    EXPECT_EQ(MidFrame().first, 0.f);
}

TEST_F(AudioSourceTest, PositionalSoundFallsOffFromTheListener) {
    SceneObject& ears = SceneObject::Create("Camera");
    ears.AddComponent<AudioListener>();
    ears.GetTransform().SetPosition({10, 0, 0});

    AudioSource& ahead = Source(Flat(2.0), {10, 0, 4});  // 4 units in front of the listener
    ahead.SetSpatialBlend(1.f);
    ahead.SetMinDistance(1.f);
    ahead.SetMaxDistance(100.f);
    ahead.Play();
    StepFrames(1);
    // Beyond the minimum distance the gain is minimum over distance, here 1/4. A source straight
    // ahead reaches both ears equally.
    EXPECT_NEAR(MidFrame().first, 0.5f * 0.25f, 1e-5f);
    EXPECT_NEAR(MidFrame().second, 0.5f * 0.25f, 1e-5f);

    // Moving the source to the listener's right (2 units) is heard at the next frame, in the right ear only.
    ahead.GetTransform().SetPosition({12, 0, 0});
    StepFrames(2);
    EXPECT_NEAR(MidFrame().first, 0.f, 1e-5f);
    // At 2 units the gain is 1/2, and a source directly to the right puts all of it in the right
    // channel.
    EXPECT_NEAR(MidFrame().second, 0.5f * 0.5f, 1e-5f);

    // A 2D sound ignores distance.
    ahead.SetSpatialBlend(0.f);
    StepFrames(2);
    // The source is still 2 units to the right, yet the left channel carries the full 0.5.
    EXPECT_NEAR(MidFrame().first, 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, WithoutAListenerTheMainCameraHears) {
    // With neither a listener nor a camera, sound is heard from the origin.
    EXPECT_EQ(Audio.CurrentListenerPose().Position, Platform::Vec3(0, 0, 0));
    SceneObject& cameraObject = SceneObject::Create("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Platform::Camera>();
    cameraObject.GetTransform().SetPosition({0, 5, -3});
    EXPECT_EQ(Audio.CurrentListenerPose().Position, Platform::Vec3(0, 5, -3));

    AudioSource& s = Source(Flat(2.0), {0, 5, 1});  // 4 units in front of the camera
    s.SetSpatialBlend(1.f);
    s.Play();
    StepFrames(1);
    // The source keeps its default distances, which also give a quarter of the level at 4 units.
    EXPECT_NEAR(MidFrame().first, 0.5f * 0.25f, 1e-5f);

    // A listener component takes over from the camera.
    SceneObject& ears = SceneObject::Create("Ears");
    ears.AddComponent<AudioListener>();
    ears.GetTransform().SetPosition({0, 5, 0});
    EXPECT_EQ(Audio.CurrentListenerPose().Position, Platform::Vec3(0, 5, 0));
}

TEST_F(AudioSourceTest, VolumeAndListenerVolumeMultiply) {
    AudioSource& s = Source(Flat(2.0));
    s.SetVolume(0.5f);
    AudioListener::SetVolume(0.5f);
    s.Play();
    StepFrames(1);
    // The sample value 0.5 is multiplied by both volumes: 0.5 * 0.5 * 0.5 = 0.125.
    EXPECT_NEAR(MidFrame().first, 0.5f * 0.25f, 1e-6f);
    AudioListener::SetVolume(7.f);  // clamped to 1
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.f);
    s.SetVolume(-3.f);  // clamped to 0
    StepFrames(2);
    EXPECT_NEAR(MidFrame().first, 0.f, 1e-6f);
}

TEST_F(AudioSourceTest, PitchShortensTheSound) {
    AudioSource& s = Source(Flat(0.5));
    s.SetPitch(2.f);
    s.Play();
    // At double pitch, 14 frames cover 28/60 s of the clip, just short of its 0.5 s, and the 15th
    // reaches the end.
    StepFrames(14);
    EXPECT_TRUE(s.IsPlaying());
    StepFrames(1);  // 0.25 s at double speed covers the clip
    EXPECT_FALSE(s.IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnCreationIsOffByDefaultAndPlaysWhenSet) {
    Ref<AudioClip> clip = Flat(1.0);
    SceneObject& quiet = SceneObject::Create("Quiet");
    // The object is switched off before the component is added, so clip and settings are in place
    // by the time it becomes active. Playing on creation happens at that activation.
    quiet.SetActive(false);
    auto& a = quiet.AddComponent<AudioSource>();
    a.SetClip(clip);
    EXPECT_FALSE(a.PlayOnCreation());
    quiet.SetActive(true);
    EXPECT_FALSE(a.IsPlaying());

    SceneObject& loud = SceneObject::Create("Loud");
    loud.SetActive(false);
    auto& b = loud.AddComponent<AudioSource>();
    b.SetClip(clip);
    b.SetPlayOnCreation(true);
    loud.SetActive(true);
    EXPECT_TRUE(b.IsPlaying());
}

TEST_F(AudioSourceTest, DisablingOrDestroyingTheSourceStopsItsSound) {
    Ref<AudioClip> clip = Flat(5.0);
    AudioSource& a = Source(clip);
    AudioSource& b = Source(clip);
    a.Play();
    b.Play();
    StepFrames(1);
    EXPECT_EQ(Audio.BusyVoiceCount(), 2);
    a.GetObject().SetActive(false);
    EXPECT_FALSE(a.IsPlaying());
    // The source b is not touched after this call; the service's voice count and output show that
    // its sound has stopped.
    Platform::Destroy(b.GetObject());
    StepFrames(2);
    EXPECT_EQ(Audio.BusyVoiceCount(), 0);
    EXPECT_EQ(MidFrame().first, 0.f);
}

TEST_F(AudioSourceTest, PlayWithoutClipWarnsAndRestartRestarts) {
    AudioSource& s = Source(nullptr);
    s.Play();
    EXPECT_FALSE(s.IsPlaying());
    EXPECT_TRUE(Log.Contains(Platform::LogLevel::Warning, "has no clip"));

    s.SetClip(Flat(0.5));
    s.Play();
    StepFrames(20);
    // The two runs add up to 40 frames, or 0.67 s, longer than the clip. It can still be playing
    // only if this call restarted it, and the voice count shows that the first run did not keep a
    // voice of its own.
    s.Play();  // from the start again
    StepFrames(20);
    EXPECT_TRUE(s.IsPlaying());
    EXPECT_EQ(Audio.BusyVoiceCount(), 1);
}

TEST_F(AudioSourceTest, RunningOutOfVoicesWarnsOnce) {
    Ref<AudioClip> clip = Flat(1.0);
    std::vector<AudioSource*> sources;
    // Two more sources than voices means two refused calls to Play, which may produce only one
    // warning.
    for (int i = 0; i < Platform::Mixer::MaxVoices + 2; ++i) {
        sources.push_back(&Source(clip));
        sources.back()->Play();
    }
    EXPECT_TRUE(sources[Platform::Mixer::MaxVoices - 1]->IsPlaying());
    EXPECT_FALSE(sources[Platform::Mixer::MaxVoices]->IsPlaying());
    EXPECT_EQ(Log.Count("voices are busy"), 1);
    // Voices come back once sounds end.
    StepFrames(61);
    // A refused source is not queued, so it has to be played again once voices are free.
    sources.back()->Play();
    EXPECT_TRUE(sources.back()->IsPlaying());
}

// The real device path: SDL's audio thread pulls the mixer (CTest selects SDL's dummy driver).
TEST(AudioDevice, SoundDevicePlaysOnItsOwnThread) {
    const char* driver = std::getenv("SDL_AUDIODRIVER");
    // The test is skipped unless the dummy driver is selected, so it does not depend on the
    // machine's sound hardware.
    if (!driver || std::string(driver) != "dummy") GTEST_SKIP() << "needs SDL_AUDIODRIVER=dummy";
    Platform::LogCapture log;
    Platform::Engine engine;
    auto& audio = engine.AddService<AudioService>(Platform::AudioBackend::Device);
    ASSERT_TRUE(audio.IsAudible()) << "the dummy device should open";
    std::vector<float> samples(size_t(audio.SampleRate() / 20), 0.5f);  // 50 ms
    auto clip = audio.AddClip(AudioClip::FromSamples("blip", std::move(samples), 1, audio.SampleRate()));
    auto& s = SceneObject::Create("Speaker").AddComponent<AudioSource>();
    s.SetClip(clip);
    s.Play();
    EXPECT_TRUE(s.IsPlaying());
    bool ended = false;
    // The device consumes sound in real time on its own thread, so the loop has to sleep. RunFrame
    // gives the engine its chance to notice that the clip has ended.
    for (int i = 0; i < 500 && !ended; ++i) {  // up to 5 s: generous for a loaded machine
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        engine.RunFrame(0.01f);
        ended = !s.IsPlaying();
    }
    EXPECT_TRUE(ended);
}

TEST(AudioDevice, UnopenableDeviceGoesOnSilentWithOneWarning) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because the pointer from getenv may become invalid once the variable is
    // changed.
    const std::string saved = old ? old : "";
    // The variable must be set before the service is added, since that is when the device is
    // opened.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    Platform::LogCapture log;
    {
        // The engine lives in an inner scope, so it is gone before the environment is restored.
        Platform::Engine engine;
        auto& audio = engine.AddService<AudioService>(Platform::AudioBackend::Device);
        EXPECT_FALSE(audio.IsAudible());
        EXPECT_EQ(log.Count("cannot be opened"), 1);
        // Silent, but sounds still run their course.
        std::vector<float> samples(size_t(audio.SampleRate() / 10), 0.5f);
        auto clip = audio.AddClip(AudioClip::FromSamples("blip", std::move(samples), 1, audio.SampleRate()));
        auto& s = SceneObject::Create("Speaker").AddComponent<AudioSource>();
        s.SetClip(clip);
        s.Play();
        // Seven frames are 0.117 s, just longer than the 0.1 s clip, so time passes for sounds
        // even without a device.
        for (int i = 0; i < 7; ++i) engine.RunFrame(1.f / 60.f);
        EXPECT_FALSE(s.IsPlaying());
    }
    // A variable that was not set is removed again, not left behind as an empty string.
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
