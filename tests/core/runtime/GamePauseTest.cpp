/*
 * Drives the pause service through queued focus and key events and checks what happens to game
 * time, captured sound, saved preferences and held keys. The fixture opens the preferences in a
 * temporary folder and adds an audio service that captures its output, then the pause service. A
 * queued event takes effect only when a frame is stepped, so every check of the pause follows a
 * StepFrames call. The time scale is the shared state: a pause sets it to 0 and resuming puts the
 * earlier value back.
 */
#include "core/runtime/pause/GamePause.h"

#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSource.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "tests/platform/prefs/TempFolder.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

namespace {

using Platform::Time;

class GamePauseTest : public Testing::EngineTest {
protected:
    GamePauseTest()
        : Audio(Engine().AddService<Platform::AudioService>(Platform::AudioBackend::Capture)),
          Pause(Engine().AddService<Core::GamePause>()) {
        Platform::Prefs::Open(Folder.Path());
    }
    // Closes the preferences while Folder still exists, as members are destroyed only after this
    // body has run.
    ~GamePauseTest() override { Platform::Prefs::Close(); }

    // Reads the file and not Prefs, so a value that is still only in memory is not found. A file
    // that does not exist gives an empty string.
    std::string SavedText() const {
        std::ifstream in(Folder.Path() / "prefs.json");
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // The constant level of 0.5 makes silence in the output unmistakable, since a playing tone has
    // no zero samples of its own.
    Platform::AudioSource& Playing(double seconds) {
        std::vector<float> samples(size_t(seconds * Audio.SampleRate()), 0.5f);
        auto clip = Audio.AddClip(Platform::AudioClip::FromSamples("tone", std::move(samples), 1, Audio.SampleRate()));
        auto& s = Platform::SceneObject::Create("Speaker").AddComponent<Platform::AudioSource>();
        s.SetClip(clip);
        s.Play();
        return s;
    }

    // Members are built in this order, so the audio service is added before the pause service, and
    // the folder exists before the constructor body opens it.
    Testing::TempFolder Folder;
    Platform::AudioService& Audio;
    Core::GamePause& Pause;
};

TEST_F(GamePauseTest, FocusLossHoldsTimeAndSoundSavesAndFocusReturnResumes) {
    // Two seconds far exceed the frames that run with sound on, so the clip cannot end by itself
    // and pass for a pause.
    Platform::AudioSource& sound = Playing(2.0);
    StepFrames(6);
    Platform::Prefs::SetInt("money", 120);
    Engine().Input().QueueFocus(false);
    StepFrames(1);  // the frame that samples the loss still ran at the old scale
    ASSERT_TRUE(Pause.IsPaused());
    EXPECT_NE(SavedText().find("120"), std::string::npos) << "the progress reaches the file on focus loss";
    const double gameTime = Time::GameTime();
    const double soundTime = sound.PlaybackTime();
    StepFrames(30);
    // Exact equality is intended: a held clock adds nothing, not even a rounding error.
    EXPECT_EQ(Time::GameTime(), gameTime);
    EXPECT_EQ(sound.PlaybackTime(), soundTime);
    // The source still counts as playing; only its position is held, so it carries on from there.
    EXPECT_TRUE(sound.IsPlaying());
    for (float sample : Audio.LastOutput()) ASSERT_EQ(sample, 0.f);

    Engine().Input().QueueFocus(true);
    StepFrames(1);
    EXPECT_FALSE(Pause.IsPaused());
    StepFrames(6);
    // The frame that sampled the return still ran at scale 0, so only the six frames after it
    // count: 6 / 60 = 0.1 seconds.
    EXPECT_NEAR(Time::GameTime(), gameTime + 6.0 / 60.0, 1e-6);
    EXPECT_GT(sound.PlaybackTime(), soundTime);
    EXPECT_EQ(Time::TimeScale(), 1.f);
}

TEST_F(GamePauseTest, PKeyTogglesAndFocusReturnKeepsThePlayersPause) {
    // A scale other than 1 shows that the old value is restored and not just reset to normal
    // speed.
    Time::SetTimeScale(0.5f);
    Engine().Input().QueueKeyDown("P");
    StepFrames(1);
    EXPECT_TRUE(Pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.f);
    // Away and back while paused by the player: still paused.
    Engine().Input().QueueFocus(false);
    StepFrames(1);
    Engine().Input().QueueFocus(true);
    StepFrames(1);
    EXPECT_TRUE(Pause.IsPaused());
    Engine().Input().QueueKeyDown("P");
    StepFrames(1);
    EXPECT_FALSE(Pause.IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.5f) << "the scale from before the pause comes back";
}

TEST_F(GamePauseTest, KeysHeldWhenFocusGoesAreLetGo) {
    Engine().Input().QueueKeyDown("Up");
    StepFrames(1);
    ASSERT_TRUE(Engine().Input().KeyHeld("Up"));
    Engine().Input().QueueFocus(false);
    // No key-up is queued, so the release can come only from the loss of focus.
    StepFrames(1);
    EXPECT_FALSE(Engine().Input().KeyHeld("Up"));
    EXPECT_TRUE(Engine().Input().FocusLost());
    StepFrames(1);
    EXPECT_FALSE(Engine().Input().FocusLost()) << "the loss is reported for one frame";
    EXPECT_FALSE(Engine().Input().HasFocus());
}

}  // namespace
