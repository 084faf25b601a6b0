// The game's sound cues: a roller kill crunches, a burst of loot landing plays only a handful of
// sounds, every button click clicks, and the music follows the level group.
#include "core/audio/AudioManager.h"
#include "core/audio/AudioStream.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/LevelsTreeManager.h"
#include "game/feedback/GameSounds.h"
#include "game/loot/MoneyCollectable.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/game/support/ZombieFixture.h"
#include "tests/support/FrameworkStatics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Core::AudioManager;
using Crushline::GameSounds;

// Adds the two sound components to the zombie fixture. Tests observe the cues through the streams
// playing in a group, not through calls.
class GameSoundsTest : public Testing::ZombieTest {
protected:
    // Statics are reset before the components are created, so an earlier test's instances are not
    // picked up. Both objects belong to the scene, and the fixture keeps only bare pointers.
    GameSoundsTest() {
        Testing::ResetFrameworkStatics();
        audio = &Platform::SceneObject::Create("AudioManager").AddComponent<AudioManager>();
        sounds = &Platform::SceneObject::Create("GameSounds").AddComponent<GameSounds>();
    }
    ~GameSoundsTest() override { Testing::ResetFrameworkStatics(); }

    /// The key texts of the clips playing in a group now.
    std::vector<std::string> Playing(Core::SoundType type) const {
        std::vector<std::string> keys;
        // Streams carry a clip but no cue name, so each playing clip is compared with the clip of
        // every Sfx member. A cue playing on two streams is listed twice, which is what the
        // landing count relies on.
        for (Core::AudioStream* s : audio->Group(type).PlayingAudioStreams())
            for (const auto& member : EnumInfoOf(static_cast<Core::Sfx*>(nullptr)).Members())
                if (s->AudioSource()->Clip().Get() ==
                    audio->FindClip(AudioManager::KeyText(static_cast<Core::Sfx>(member.Value))))
                    keys.push_back(member.Name);
        return keys;
    }

    AudioManager* audio = nullptr;
    GameSounds* sounds = nullptr;
};

// Both zombies die, but through different ways: one is killed with the fall type, the other by
// damage. The fall comes first, so the group is still silent when it is checked.
TEST_F(GameSoundsTest, ARollerKillCrunchesAndAFallDoesNot) {
    Crushline::Bot& crushed = MakeZombie({0, 0, 0});
    Crushline::Bot& fallen = MakeZombie({3, 0, 0});
    StepFrames(2);
    // Stops whatever the first frames started, so the group holds only what the two deaths play.
    audio->StopPlayingGroup(Core::SoundType::Sound);
    fallen.Kill(Core::BotDeathType::Fall);
    EXPECT_TRUE(Playing(Core::SoundType::Sound).empty());
    // One more than the full health, so a single hit is sure to kill.
    crushed.Damage(data.HP + 1);
    EXPECT_EQ(Playing(Core::SoundType::Sound), std::vector<std::string>{"ZombieCrushed"});
}

// Counts the landing cue in two ways: how often it was played in all, and how many copies sounded
// together in any one frame.
TEST_F(GameSoundsTest, FiftyLandingsInOneSecondPlayAHandful) {
    Platform::SceneObject& cargo = Platform::SceneObject::Create("Cargo");
    std::vector<Crushline::MoneyCollectable*> pickups;
    for (int i = 0; i < 50; ++i) {
        auto& pickup = Platform::SceneObject::Create("Bone").AddComponent<Crushline::MoneyCollectable>();
        pickup.Init();
        pickups.push_back(&pickup);
    }
    StepFrames(1);
    int landed = 0;
    size_t mostAtOnce = 0;
    // Fifty pickups hop into the cargo over one second, some in the same frame.
    for (int frame = 0, next = 0; frame < 90; ++frame) {
        // Frames send 2, 1, 1 pickups in turn. Twelve such rounds send 48, and frame 36 sends the
        // last two; the frames left up to 90 let the final hops finish.
        for (int k = 0; k < (frame % 3 == 0 ? 2 : 1) && next < 50 && frame < 60; ++k)
            pickups[static_cast<size_t>(next++)]->Collect(cargo.GetTransform(), 0.8f, {0, 0, 0},
                                                          [&](Crushline::ICollectable&) { ++landed; });
        StepFrames(1);
        // Sampled after every frame, because landings that overlap for only a few frames would be
        // missed by a single look at the end.
        size_t landings = 0;
        for (const std::string& key : Playing(Core::SoundType::Sound)) landings += key == "LootLanded";
        mostAtOnce = std::max(mostAtOnce, landings);
    }
    // Without this, a low number of cues could simply mean that few pickups landed.
    ASSERT_EQ(landed, 50) << "every pickup arrived";
    EXPECT_GE(sounds->PlayedCount(Core::Sfx::LootLanded), 2) << "a burst is still heard";
    // The two bounds together demand that cues are dropped in a burst, but not all of them.
    EXPECT_LE(sounds->PlayedCount(Core::Sfx::LootLanded), 6) << "a handful, not fifty";
    EXPECT_LE(mostAtOnce, 2u) << "landings never stack up";
    // Other cues are not held back by the landings.
    EXPECT_TRUE(GameSounds::Play(Core::Sfx::Purchase));
}

// Compares three buttons: a working one, one switched off by itself, and one that also sits in a
// blocked group.
TEST_F(GameSoundsTest, EveryInteractableButtonClickClicksAndASwitchedOffOneRefuses) {
    StepFrames(1);
    auto& on = Platform::SceneObject::Create("On").AddComponent<Platform::Button>();
    auto& off = Platform::SceneObject::Create("Off").AddComponent<Platform::Button>();
    off.SetInteractable(false);
    auto& held = Platform::SceneObject::Create("Held").AddComponent<Platform::Button>();
    held.SetInteractable(false);
    // The button's own flag is off as well, so the group alone makes the difference: it silences
    // the refusal that the other button reports.
    held.GetObject().AddComponent<Platform::CanvasGroup>().SetInteractable(false);
    int clicks = 0, refused = 0;
    (void)on.OnClick.Subscribe([&] { ++clicks; });
    (void)off.OnRefusedClick.Subscribe([&] { ++refused; });
    (void)held.OnRefusedClick.Subscribe([&] { ++refused; });
    // A pointer click runs the button's own checks first, which raising OnClick directly would
    // skip.
    off.OnPointerClick({});
    held.OnPointerClick({});
    // Checked before the working button is pressed, so a click sound made by a refused tap cannot
    // hide behind the real one.
    EXPECT_TRUE(Playing(Core::SoundType::Sound).empty());
    EXPECT_EQ(refused, 1) << "a switched-off button refuses the tap; one in a blocked group hears nothing";
    on.OnPointerClick({});
    EXPECT_EQ(clicks, 1);
    // The test connects nothing between this button and the sounds, so the cue has to reach
    // buttons created at run time.
    EXPECT_EQ(Playing(Core::SoundType::Sound), std::vector<std::string>{"UiClick"});
}

// Walks the level tree from its start into the loop and checks that the track changes and the old
// one stops.
TEST_F(GameSoundsTest, TheMusicFollowsTheLevelGroup) {
    auto* treeAsset = Core::Settings::Settings::GetSettingsObject<Core::Settings::LevelsTreeManager>();
    ASSERT_NE(treeAsset, nullptr);
    Core::PrefsContainer::SetLevel(5);  // the first level of the loop
    auto& tree = Platform::SceneObject::Create("LevelsTreeController").AddComponent<Core::LevelsTreeController>();
    tree.Init(treeAsset->LevelsTree());
    // The track is read only after a frame has passed since the tree was set up, and again after
    // it moves on.
    StepFrames(1);
    ASSERT_EQ(sounds->CurrentTrack(), Core::Tracks::StartLevels) << "the start screen plays the start music";
    auto music = audio->Group(Core::SoundType::Music).PlayingAudioStreams();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music.front()->AudioSource()->Loop());

    ASSERT_FALSE(tree.LoopNodes().empty());
    // Steps on until the first loop node is current. The limit of 8 keeps a tree that never gets
    // there from hanging the test; the assertion after it then reports the failure.
    for (int step = 0; step < 8 && tree.CurrentLevelNode() != tree.LoopNodes().front().Get(); ++step)
        tree.SetNextNode();
    ASSERT_EQ(tree.CurrentLevelNode(), tree.LoopNodes().front().Get());
    StepFrames(1);
    EXPECT_EQ(sounds->CurrentTrack(), Core::Tracks::LoopLevels);
    // Fetched again because the earlier list describes the streams before the change. One entry
    // now means the start music has stopped.
    music = audio->Group(Core::SoundType::Music).PlayingAudioStreams();
    ASSERT_EQ(music.size(), 1u) << "one loop at a time";
    EXPECT_EQ(music.front()->AudioSource()->Clip().Get(),
              audio->FindClip(AudioManager::KeyText(Core::Tracks::LoopLevels)));
}

}  // namespace
