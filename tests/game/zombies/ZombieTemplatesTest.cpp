// The authored zombies: each template runs with its kind's data and size, starts in a random idle
// variant, walks when it moves and falls when pushed, with no error on the way.
#include "platform/content/TemplateStore.h"
#include "tests/game/support/ZombieFixture.h"

#include <gtest/gtest.h>

namespace {

// These numbers repeat what the content files hold, so rebalancing a zombie means changing its row
// here as well.
struct KindCase {
    const char* file;
    Core::ZombieType type;
    int hp;
    float resist;
    float scale;
};

class ZombieTemplatesTest : public Testing::ZombieTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(ZombieTemplatesTest, RunsWithItsDataIdlesWalksAndFalls) {
    const KindCase& k = GetParam();
    Platform::SceneObject& t = Platform::TemplateStore::Instance().Load(k.file);
    Platform::SceneObject& zombie = Platform::Clone(t);
    zombie.GetTransform().SetPosition({0, 0, 0});
    Crushline::Bot& bot = *zombie.GetComponent<Crushline::Bot>();
    // A cloned template knows nothing of the scene, so the fixture's player, platform, progression
    // and materials are handed over before the first frame runs.
    bot.SetWorld({player, platform, progression, materials});
    StepFrames(3);

    EXPECT_EQ(bot.ZombieType(), k.type);
    EXPECT_EQ(bot.HpLeft(), k.hp);
    EXPECT_FLOAT_EQ(bot.Resist(), k.resist);
    EXPECT_FLOAT_EQ(zombie.GetTransform().LocalScale().x, k.scale);
    EXPECT_TRUE(bot.IsOnGround());
    Platform::Animator& animator = *zombie.GetComponent<Platform::Animator>();
    // The idle variant is drawn at random, so either name is accepted.
    const std::string idle = animator.CurrentStateName();
    EXPECT_TRUE(idle == "IdleA" || idle == "IdleB") << idle;

    // The player is moved close enough to be chased, which is what takes the animator from idle to
    // Walk.
    player->GetTransform().SetPosition({2, 0, 0});
    StepFrames(10);
    EXPECT_TRUE(bot.IsMovement());
    EXPECT_EQ(animator.CurrentStateName(), "Walk");
    bot.Push(std::nullopt);
    StepFrames(5);
    EXPECT_EQ(animator.CurrentStateName(), "Fallen");
    // Together with the five frames before, this is 1.75 s after the push, time enough to be on
    // its feet again. The state after that is left open, since only Fallen is ruled out.
    StepFrames(100);
    EXPECT_FALSE(bot.IsFallen());
    EXPECT_NE(animator.CurrentStateName(), "Fallen");
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Warning, "Animator"));
}

// Simple's resistance of 0.001 is tiny but must stay above 0, because a value of 0 or less would
// be replaced with a warning.
INSTANTIATE_TEST_SUITE_P(
    Kinds, ZombieTemplatesTest,
    ::testing::Values(KindCase{"templates/Zombies/SimpleZombie.json", Core::ZombieType::Simple, 15, 0.001f, 1.f},
                      KindCase{"templates/Zombies/BigZombie.json", Core::ZombieType::Big, 60, 1.f, 1.4f},
                      KindCase{"templates/Zombies/SuperBigZombie.json", Core::ZombieType::SuperBig, 200, 2.5f, 2.f}));

}  // namespace
