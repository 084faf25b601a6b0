// The game's sound cues: a roller kill crunches, a burst of loot landing plays only a handful of
// sounds, every button click clicks, and the music follows the level group.
#include "core/audio/AudioManager.h"
#include "core/audio/AudioStream.h"
#include "core/runtime/boot/Settings.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/LevelsTreeManager.h"
#include "game/feedback/GameSounds.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "tests/game/support/ZombieFixture.h"
#include "tests/support/FrameworkStatics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Core::AudioManager;
using Crushline::GameSounds;

class GameSoundsTest : public Testing::ZombieTest {
protected:
    GameSoundsTest() {
        Testing::ResetFrameworkStatics();
        audio = &Platform::SceneObject::Create("AudioManager").AddComponent<AudioManager>();
        sounds = &Platform::SceneObject::Create("GameSounds").AddComponent<GameSounds>();
    }
    ~GameSoundsTest() override { Testing::ResetFrameworkStatics(); }

    /// The key texts of the clips playing in a group now.
    std::vector<std::string> Playing(Core::SoundType type) const {
        std::vector<std::string> keys;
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

TEST_F(GameSoundsTest, ARollerKillCrunchesAndAFallDoesNot) {
    Crushline::Bot& crushed = MakeZombie({0, 0, 0});
    Crushline::Bot& fallen = MakeZombie({3, 0, 0});
    StepFrames(2);
    audio->StopPlayingGroup(Core::SoundType::Sound);
    fallen.Kill(Core::BotDeathType::Fall);
    EXPECT_TRUE(Playing(Core::SoundType::Sound).empty());
    crushed.Damage(data.HP + 1);
    EXPECT_EQ(Playing(Core::SoundType::Sound), std::vector<std::string>{"ZombieCrushed"});
}

TEST_F(GameSoundsTest, FiftyLandingsInOneSecondPlayAHandful) {
    StepFrames(1);
    int played = 0;
    size_t mostAtOnce = 0;
    for (int i = 0; i < 50; ++i) {
        // Landings spread over one second, some in the same frame.
        if (GameSounds::Play(Core::Sfx::LootLanded)) ++played;
        mostAtOnce = std::max(mostAtOnce, audio->Group(Core::SoundType::Sound).PlayingAudioStreams().size());
        if (i % 5 != 4) StepFrames(1, 1.f / 40.f);
    }
    EXPECT_GE(played, 2) << "a burst is still heard";
    EXPECT_LE(played, 6);
    EXPECT_LE(mostAtOnce, 2u) << "landings never stack up";
    // Other cues are not held back by the landings.
    EXPECT_TRUE(GameSounds::Play(Core::Sfx::Purchase));
}

TEST_F(GameSoundsTest, EveryInteractableButtonClickClicks) {
    StepFrames(1);
    auto& on = Platform::SceneObject::Create("On").AddComponent<Platform::Button>();
    auto& off = Platform::SceneObject::Create("Off").AddComponent<Platform::Button>();
    off.SetInteractable(false);
    int clicks = 0;
    (void)on.OnClick.Subscribe([&] { ++clicks; });
    off.OnPointerClick({});
    EXPECT_TRUE(Playing(Core::SoundType::Sound).empty());
    on.OnPointerClick({});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(Playing(Core::SoundType::Sound), std::vector<std::string>{"UiClick"});
}

TEST_F(GameSoundsTest, TheMusicFollowsTheLevelGroup) {
    auto* treeAsset = Core::Settings::Settings::GetSettingsObject<Core::Settings::LevelsTreeManager>();
    ASSERT_NE(treeAsset, nullptr);
    Core::PrefsContainer::SetLevel(5);  // the first level of the loop
    auto& tree = Platform::SceneObject::Create("LevelsTreeController").AddComponent<Core::LevelsTreeController>();
    tree.Init(treeAsset->LevelsTree());
    StepFrames(1);
    ASSERT_EQ(sounds->CurrentTrack(), Core::Tracks::StartLevels) << "the start screen plays the start music";
    auto music = audio->Group(Core::SoundType::Music).PlayingAudioStreams();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_TRUE(music.front()->AudioSource()->Loop());

    ASSERT_FALSE(tree.LoopNodes().empty());
    for (int step = 0; step < 8 && tree.CurrentLevelNode() != tree.LoopNodes().front().Get(); ++step)
        tree.SetNextNode();
    ASSERT_EQ(tree.CurrentLevelNode(), tree.LoopNodes().front().Get());
    StepFrames(1);
    EXPECT_EQ(sounds->CurrentTrack(), Core::Tracks::LoopLevels);
    music = audio->Group(Core::SoundType::Music).PlayingAudioStreams();
    ASSERT_EQ(music.size(), 1u) << "one loop at a time";
    EXPECT_EQ(music.front()->AudioSource()->Clip().Get(),
              audio->FindClip(AudioManager::KeyText(Core::Tracks::LoopLevels)));
}

}  // namespace
