// The sound service: persisted volumes, groups, pooled streams and their completion.
#include "core/audio/AudioManager.h"
#include "core/audio/AudioSettingsManager.h"
#include "core/audio/AudioStream.h"
#include "core/audio/SoundKeys.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolsManager.h"

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioService.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Core {
// Runs the sound service headless, first against two synthetic clips under test keys and then
// against the authored sound table. A key is turned into text, the text finds a clip, and a pooled
// stream plays that clip inside its sound or music group until it completes or the group is
// stopped. The tests share one service instance, reached statically, and volumes kept in the
// preferences. Clips have to be in the settings table before the service is initialised with it,
// and every play comes after that.
PLATFORM_ENUM(TestEffects, Beep, Hum)
}  // namespace Core

namespace {

using namespace Core;
using Platform::Prefs;

class AudioManagerTest : public Testing::EngineTest {
protected:
    // Beep is 4800 mono samples at 48000 Hz, about 6 frames of 1/60 s, so it ends within a test;
    // hum lasts a full second, or 60 frames. The table is filled before Init receives its address,
    // and as a fixture member it stays alive for the whole test body.
    AudioManagerTest() {
        auto& audio = Platform::AudioService::Current();
        _beep =
            audio.AddClip(Platform::AudioClip::FromSamples("beep", std::vector<float>(4800, 0.5f), 1, 48000));  // 0.1 s
        _hum = audio.AddClip(Platform::AudioClip::FromSamples("hum", std::vector<float>(48000, 0.2f), 1, 48000));
        _settings.SoundGroupDatas = {{"TestEffects", {{"Beep", _beep}, {"Hum", _hum}}}};
        Manager().Init(&_settings);
    }

    static AudioManager& Manager() {
        // Adding the component is what sets the instance, so the dereference below is valid on the
        // first call too.
        if (!AudioManager::Instance()) Platform::SceneObject::Create("AudioManager").AddComponent<AudioManager>();
        return *AudioManager::Instance();
    }

    Platform::Ref<Platform::AudioClip> _beep, _hum;
    Settings::AudioSettingsManager _settings;
};

TEST_F(AudioManagerTest, VolumesDefaultToOneAndClampWhenStored) {
    EXPECT_EQ(AudioManager::MasterVolume(), 1.f);
    EXPECT_EQ(AudioManager::SoundVolume(), 1.f);
    EXPECT_EQ(AudioManager::MusicVolume(), 1.f);
    struct Case {
        float Set, Stored;
    };
    // The -1 case stores 0, which also shows that a stored zero is told apart from an unset key,
    // whose volume reads as 1.
    for (Case c : {Case{1.5f, 1.f}, Case{-1.f, 0.f}, Case{0.25f, 0.25f}}) {
        AudioManager::SetSoundVolume(c.Set);
        EXPECT_EQ(Prefs::GetFloat(AudioManager::SOUND_VOLUME_KEY), c.Stored);
        AudioManager::SetMasterVolume(c.Set);
        EXPECT_EQ(AudioManager::MasterVolume(), c.Stored);
        EXPECT_EQ(Platform::AudioListener::Volume(), c.Stored) << "master volume is the listener's";
    }
}

TEST_F(AudioManagerTest, GroupVolumeReachesOnlyTheStreamsOfThatGroup) {
    // All three play the same clip, so only the group can account for different volumes. Two music
    // streams show that a change reaches more than one member.
    AudioStream& music1 = Manager().PlayMusic(TestEffects::Hum, SoundSettings(true, true, 1, 1, 500, nullptr));
    AudioStream& music2 = Manager().PlayMusic(TestEffects::Hum, SoundSettings(true, true, 1, 1, 500, nullptr));
    AudioStream& sound = Manager().PlaySound(TestEffects::Hum, SoundSettings(true, true, 1, 1, 500, nullptr));
    // The streams are already playing, so the new volume has to be pushed to them and not merely
    // read at the next start.
    AudioManager::SetMusicVolume(0.3f);
    EXPECT_FLOAT_EQ(music1.AudioSource()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(music2.AudioSource()->Volume(), 0.3f);
    EXPECT_FLOAT_EQ(sound.AudioSource()->Volume(), 1.f);
    EXPECT_FLOAT_EQ(Manager().Group(SoundType::Music).GroupVolume(), 0.3f);
    // A stream started later plays at the group's current volume.
    AudioStream& music3 = Manager().PlayMusic(TestEffects::Hum);
    EXPECT_FLOAT_EQ(music3.AudioSource()->Volume(), 0.3f);
}

TEST_F(AudioManagerTest, OneShotReturnsItsStreamToThePoolAfterItsCallbacksRanOnce) {
    int completions = 0;
    AudioStream& stream = Manager().PlaySound(TestEffects::Beep).OnComplete([&] { ++completions; });
    // The reference notices if the stream is destroyed, so the reuse check at the end cannot match
    // a stale address.
    Platform::Ref<AudioStream> ref = stream;
    Pool& pool = *Manager().AudioSourcesPool();
    EXPECT_EQ(pool.ActiveItems().Count(), 1u);
    StepFrames(3);  // 0.05 s: still playing
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(stream.IsPlaying());
    // About 3 of the beep's 6 frames remain; the limit of 30 leaves slack without letting a stream
    // that never completes hang the test.
    ASSERT_TRUE(StepUntil([&] { return completions > 0; }, 30));
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(stream.GetObject().ActiveSelf()) << "back at rest in the pool";
    EXPECT_EQ(pool.ActiveItems().Count(), 0u);
    EXPECT_TRUE(Manager().Group(SoundType::Sound).PlayingAudioStreams().empty());
    StepFrames(10);
    EXPECT_EQ(completions, 1) << "callbacks are cleared with the completion";

    AudioStream& again = Manager().PlaySound(TestEffects::Beep);
    EXPECT_EQ(&again, ref.Get()) << "the idle player is reused";
}

TEST_F(AudioManagerTest, StoppingAGroupStopsEveryLoopingStreamInIt) {
    SoundSettings loop(true, true, 1, 1, 500, nullptr);
    AudioStream& a = Manager().PlayMusic(TestEffects::Hum, loop);
    AudioStream& b = Manager().PlayMusic(TestEffects::Hum, loop);
    AudioStream& c = Manager().PlayMusic(TestEffects::Hum, loop);
    AudioStream& s = Manager().PlaySound(TestEffects::Hum, loop);
    // 90 frames are 1.5 s against a 1 s clip, so a one-shot would have finished and left its group
    // by now.
    StepFrames(90);  // loops outlast the clip
    EXPECT_EQ(Manager().Group(SoundType::Music).PlayingAudioStreams().size(), 3u);
    // Three members would expose a stop that skips entries while the list of playing streams
    // shrinks.
    Manager().StopPlayingGroup(SoundType::Music);
    EXPECT_TRUE(Manager().Group(SoundType::Music).PlayingAudioStreams().empty());
    for (AudioStream* m : {&a, &b, &c}) EXPECT_FALSE(m->IsPlaying());
    EXPECT_TRUE(s.IsPlaying());
}

TEST_F(AudioManagerTest, DefaultSettingsGiveA2DOneShotAtNormalPitch) {
    AudioStream& stream = Manager().PlaySound(TestEffects::Hum);
    const Platform::AudioSource& source = *stream.AudioSource();
    EXPECT_EQ(source.SpatialBlend(), 0.f);
    EXPECT_FALSE(source.Loop());
    EXPECT_EQ(source.Pitch(), 1.f);
    EXPECT_EQ(source.MaxDistance(), 500.f);
    // The text carries the namespace and the enum name, the same form that Play accepts as a
    // string.
    EXPECT_EQ(AudioManager::KeyText(TestEffects::Hum), "Core.TestEffects.Hum");
}

TEST_F(AudioManagerTest, PositionalSoundFollowsItsObject) {
    Platform::SceneObject& car = Platform::SceneObject::Create("car");
    car.GetTransform().SetPosition({3, 0, 4});
    // The car is the parent of the stream, which sits at zero offset, so later movement carries
    // the sound along without any copying of positions.
    AudioStream& stream = Manager().PlaySound(TestEffects::Hum, SoundSettings(false, false, 1.5f, 2, 20, car));
    EXPECT_EQ(stream.AudioSource()->SpatialBlend(), 1.f);
    EXPECT_EQ(stream.GetTransform().Parent(), &car.GetTransform());
    EXPECT_EQ(stream.GetTransform().Position(), Platform::Vec3(3, 0, 4));
}

TEST_F(AudioManagerTest, UnknownAndDuplicateKeysAreAuthoringErrors) {
    // The string form is used because the enum cannot name a key that does not exist. The lookup
    // must throw before a stream is taken, or the pool would lose one to each bad key.
    EXPECT_THROW(Manager().Play(SoundType::Sound, "Core.TestEffects.Missing", std::nullopt), std::out_of_range);
    EXPECT_EQ(Manager().AudioSourcesPool()->ActiveItems().Count(), 0u) << "nothing was taken for a bad key";
    Settings::AudioSettingsManager twice;
    // The two entries hold different clips: the repeated key alone is the error, and neither clip
    // silently wins.
    twice.SoundGroupDatas = {{"TestEffects", {{"Beep", _beep}, {"Beep", _hum}}}};
    EXPECT_THROW(Manager().Init(&twice), std::invalid_argument);
}

TEST_F(AudioManagerTest, SecondServiceRemovesItsOwnObject) {
    AudioManager& first = Manager();
    Platform::Ref<Platform::SceneObject> second = Platform::SceneObject::Create("AudioManager2");
    // The component destroys its own object while being added, so the returned component must not
    // be used; the reference reads as empty without a frame being stepped.
    second->AddComponent<AudioManager>();
    EXPECT_FALSE(second) << "destroyed on creation";
    EXPECT_EQ(AudioManager::Instance(), &first);
}

}  // namespace

namespace {

// The authored sound table: every key of the generated enumerations has its clip from content.
class AuthoredSoundsTest : public Testing::EngineTest {
protected:
    // Settings are process-wide, so they are cleared on both sides: nothing set by an earlier test
    // is seen here, and nothing loaded here reaches the next one.
    AuthoredSoundsTest() { Core::Settings::Settings::ResetForTests(); }
    ~AuthoredSoundsTest() override { Core::Settings::Settings::ResetForTests(); }
};

// A clip that starts or ends away from silence clicks when it starts or stops.
void ExpectCleanEdges(const Platform::AudioClip& clip, const std::string& key) {
    const std::vector<float>& s = clip.Data()->Samples;
    const size_t channels = static_cast<size_t>(clip.Channels());
    // Guards the unsigned index arithmetic below and ensures that the first and last sample frames
    // are distinct.
    ASSERT_GE(s.size(), 2 * channels) << key;
    for (size_t c = 0; c < channels; ++c) {
        EXPECT_LE(std::abs(s[c]), 0.01f) << key << " starts with a click";
        // Samples are interleaved, so the last frame fills the final places: with 1000 stereo
        // samples, channel 0 ends at index 998 and channel 1 at 999.
        EXPECT_LE(std::abs(s[s.size() - channels + c]), 0.01f) << key << " ends with a click";
    }
}

// Plays every sound cue of the authored table headless through the null device: each one is short,
// clean at both ends, is heard (the mix is not silent) and completes by itself, back to its pool.
TEST_F(AuthoredSoundsTest, EverySoundCuePlaysThroughTheNullDeviceAndCompletes) {
    // The capturing null device keeps what it mixes, so the test can hear each cue.
    auto& audio = Engine().AddService<Platform::AudioService>(Platform::AudioBackend::Capture);
    // Init is not called here; the service takes up the authored settings by itself.
    auto& manager = Platform::SceneObject::Create("AudioManager").AddComponent<Core::AudioManager>();
    // The null pointer only selects the enum by type. Walking its members means a newly added cue
    // is tested without a change here.
    for (const auto& member : EnumInfoOf(static_cast<Core::Sfx*>(nullptr)).Members()) {
        const auto key = static_cast<Core::Sfx>(member.Value);
        const std::string text = Core::AudioManager::KeyText(key);
        Platform::AudioClip* clip = manager.FindClip(text);
        ASSERT_NE(clip, nullptr) << text;
        EXPECT_GT(clip->Length(), 0.02) << text;
        EXPECT_LE(clip->Length(), 1.0) << text << " is a short cue";
        ExpectCleanEdges(*clip, text);

        Core::AudioStream& stream = manager.PlaySound(key);
        ASSERT_TRUE(stream.AudioSource()->IsPlaying()) << text;
        bool heard = false;
        // The limit of 120 frames is 2 s, twice the longest cue allowed above.
        const bool completed = StepUntil(
            [&] {
                // Output is examined at every step and the result accumulated, because a cue's
                // final buffer may well be silent. Cues play one at a time, so what is heard
                // belongs to this one.
                for (float sample : audio.LastOutput()) heard = heard || sample != 0.f;
                return !stream.IsPlaying();
            },
            120);
        EXPECT_TRUE(completed) << text << " ends by itself";
        EXPECT_TRUE(heard) << text << " reached the mix";
        EXPECT_FALSE(stream.AudioSource()->IsPlaying()) << text;
        EXPECT_FALSE(stream.GetObject().ActiveSelf()) << text << " went back to the pool";
    }
}

// The music loops: clean at both ends, the last sample runs into the first, and a loop keeps playing.
TEST_F(AuthoredSoundsTest, EveryMusicLoopIsSeamlessAndKeepsPlaying) {
    auto& manager = Platform::SceneObject::Create("AudioManager").AddComponent<Core::AudioManager>();
    for (const auto& member : EnumInfoOf(static_cast<Core::Tracks*>(nullptr)).Members()) {
        const auto key = static_cast<Core::Tracks>(member.Value);
        const std::string text = Core::AudioManager::KeyText(key);
        Platform::AudioClip* clip = manager.FindClip(text);
        ASSERT_NE(clip, nullptr) << text;
        EXPECT_GE(clip->Length(), 2.0) << text;
        // With both edges within 0.01 of silence, the jump from the last sample to the first is at
        // most 0.02.
        ExpectCleanEdges(*clip, text);
        Core::AudioStream& music = manager.PlayMusic(key, SoundSettings(true, true, 1, 1, 500, nullptr));
        // Runs half a second beyond the end: a 2 s loop gets 150 frames, or 2.5 s.
        StepFrames(static_cast<int>(clip->Length() * 60) + 30);
        EXPECT_TRUE(music.IsPlaying()) << text << " loops past its end";
        // Loops never complete by themselves, so each is stopped before the next track starts.
        manager.StopPlayingGroup(SoundType::Music);
        EXPECT_FALSE(music.IsPlaying());
    }
}

}  // namespace
