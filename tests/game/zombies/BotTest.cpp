// Zombie behaviour: hit points at exactly zero, one counted kill, the blood burst placement by
// kind, push and stand-up timing (also when off the ground), the fall death with its shrink, the
// ground check's material swap and agent stop, chase and return, the car's slow-down, and a
// resistance authored at or below zero.
#include "platform/loop/Time.h"
#include "tests/game/support/ZombieFixture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Core::BotDeathType;
using Core::PoolEnums;
using Core::ZombieType;
using Platform::Vec3;

// The fixture adds nothing itself. It names the suite for the plain tests and is the shared base
// of the two parameterised suites further down.
class BotTest : public Testing::ZombieTest {};

TEST_F(BotTest, HitToExactlyZeroLeavesItAliveAndInvulnerableAndTheNextHitKillsOnce) {
    Crushline::Bot& bot = MakeZombie({0, 0, 0});
    StepFrames(2);
    // This hit uses up the hit points exactly, and 0 left still counts as alive. A kill condition
    // of "0 or less" in place of "below 0" would fail on the next line.
    bot.Damage(100);
    EXPECT_TRUE(bot.IsLive);
    EXPECT_EQ(bot.HpLeft(), 0);
    EXPECT_TRUE(bot.IsInvulnerability);
    ASSERT_NE(OnlyEffect(PoolEnums::FX_Zombies::BloodWeaponCollision), nullptr);
    EXPECT_NEAR(OnlyEffect(PoolEnums::FX_Zombies::BloodWeaponCollision)->GetTransform().Position().y, 0.75f, 0.05f);
    // The second hit must land after the invulnerability has ended, so the test waits for the flag
    // to clear. The wait is bounded, and a flag that stays set fails the test.
    EXPECT_TRUE(StepUntil([&] { return !bot.IsInvulnerability; }, 30));

    bot.Damage(1);
    EXPECT_FALSE(bot.IsLive);
    EXPECT_EQ(bot.DeathType(), BotDeathType::PlayerWeapon);
    // Killing a dead zombie again must change nothing, even with another death type: the kill
    // count stays at 1 and no second burst is taken from the pool.
    bot.Kill(BotDeathType::PlayerWeapon);
    bot.Kill(BotDeathType::Fall);
    EXPECT_EQ(progression->EnemiesKilled(), 1);
    EXPECT_EQ(ActiveEffects(PoolEnums::FX_Zombies::BloodExplosion), 1u);
    EXPECT_FALSE(bot.GetObject().ActiveSelf());
}

// The height is the burst's offset above the body along y, and the scale is a factor on the burst
// template's own scale, not an absolute size.
struct BurstCase {
    ZombieType type;
    float height;
    float scale;
};

class BurstTest : public BotTest, public ::testing::WithParamInterface<BurstCase> {};

TEST_P(BurstTest, RollerKillBurstSitsAboveTheBodyAndOnlyBigIsRaisedAndGrown) {
    Crushline::Bot& bot = MakeZombie({2, 0, 0}, GetParam().type);
    StepFrames(2);
    // The body position is read before the kill and after two frames, so the burst is measured
    // from where the zombie stood when it died.
    const Vec3 body = bot.GetTransform().Position();
    // The expected size is derived from the pool's template, so the test survives a change to the
    // effect's authored scale. With a template scale of 2, Big expects 2.5 and the other kinds
    // expect 2.
    const Vec3 templateScale =
        pools->GetPool(PoolEnums::FX_Zombies::BloodExplosion).PooledTemplate()->GetTransform().LocalScale();
    bot.Kill(BotDeathType::PlayerWeapon);
    Platform::SceneObject* burst = OnlyEffect(PoolEnums::FX_Zombies::BloodExplosion);
    ASSERT_NE(burst, nullptr);
    EXPECT_NEAR(burst->GetTransform().Position().y - body.y, GetParam().height, 1e-4f);
    EXPECT_NEAR(burst->GetTransform().LocalScale().x, templateScale.x * GetParam().scale, 1e-4f);
}

// SuperBig expects the same values as Simple, so the raise belongs to the Big kind alone. A rule
// that grew the burst with the zombie's size would fail the third case.
INSTANTIATE_TEST_SUITE_P(Kinds, BurstTest,
                         ::testing::Values(BurstCase{ZombieType::Simple, 1.f, 1.f},
                                           BurstCase{ZombieType::Big, 1.25f, 1.25f},
                                           BurstCase{ZombieType::SuperBig, 1.f, 1.f}));

TEST_F(BotTest, PushKnocksOverOnceAndStandsUpAfterOneAndAHalfSeconds) {
    Crushline::Bot& bot = MakeZombie({0, 0, 0});
    StepFrames(2);
    Platform::Animator& animator = *bot.GetComponent<Platform::Animator>();
    // A push without a velocity still knocks the zombie over and stops its agent. The stand-up
    // timing counts from this call, at 60 frames a second.
    bot.Push(std::nullopt);
    EXPECT_TRUE(bot.IsFallen());
    EXPECT_TRUE(animator.GetBool("Fallen"));
    EXPECT_TRUE(bot.GetComponent<Platform::NavAgent>()->IsStopped());
    StepFrames(18);           // 0.3 s
    // If this push restarted the timing, StandUp would come at about 1.3 s, and the check after 61
    // frames (1.02 s) would fail.
    bot.Push(Vec3(0, 2, 0));  // only the velocity: the stand-up keeps its first timing
    StepFrames(40);           // 0.97 s after the first push
    EXPECT_FALSE(animator.GetBool("StandUp"));
    StepFrames(3);  // past 1 s
    EXPECT_TRUE(animator.GetBool("StandUp"));
    EXPECT_TRUE(bot.IsFallen());
    // Standing up has two stages: the StandUp flag at 1 s starts the animation, but the zombie
    // counts as fallen until 1.5 s. The checks at 88 frames (1.47 s) and 92 frames (1.53 s)
    // bracket that end.
    StepFrames(27);  // 1.47 s
    EXPECT_TRUE(bot.IsFallen());
    StepFrames(4);  // past 1.5 s
    EXPECT_FALSE(bot.IsFallen());
    EXPECT_FALSE(animator.GetBool("Fallen"));
    EXPECT_FALSE(animator.GetBool("StandUp"));
    EXPECT_FALSE(bot.GetComponent<Platform::NavAgent>()->IsStopped());
}

TEST_F(BotTest, AZombieOffTheGroundWhenItShouldStandUpStaysFallenForGood) {
    Crushline::Bot& bot = MakeZombie({0, 0, 100}, ZombieType::Simple, false);  // nothing below, floating
    StepFrames(2);
    EXPECT_FALSE(bot.IsOnGround());
    // The material is compared by address, so the collider must hold the fixture's own ice object
    // and not an equal copy.
    EXPECT_EQ(bot.GetComponent<Platform::CapsuleCollider>()->Material().Get(), &ice);
    EXPECT_FALSE(bot.GetComponent<Platform::Animator>()->GetBool("OnGround"));
    bot.Push(std::nullopt);
    // 120 frames are 2 s, well past the 1.5 s at which a zombie on the ground is up again.
    StepFrames(120);
    EXPECT_TRUE(bot.IsFallen());
    // The bot's state and the animator's flag part here: the bot stays fallen while the animator's
    // Fallen flag is cleared. Code that needs to know whether the zombie is down must therefore
    // ask the bot.
    EXPECT_FALSE(bot.GetComponent<Platform::Animator>()->GetBool("Fallen"));
    bot.Push(std::nullopt);  // cannot be knocked over again: no new stand-up
    StepFrames(120);
    EXPECT_TRUE(bot.IsFallen());
    // Off the ground the agent is disabled altogether, whereas a push on the ground only stops it.
    EXPECT_FALSE(bot.GetComponent<Platform::NavAgent>()->Enabled());
}

TEST_F(BotTest, FallingOffTheLevelKillsOnceDropsOnTheGroundAndShrinksAway) {
    Crushline::Bot& bot = MakeZombie({0, 0, 0});
    StepFrames(2);
    // The last ground position has to be recorded while the ground is still there, because the
    // drop target at the end is computed from it.
    ASSERT_TRUE(bot.LastGroundPosition().has_value());
    groundObject->SetActive(false);
    bot.GetTransform().SetPosition({0, -5.5f, 0});
    ASSERT_TRUE(StepUntil([&] { return bot.IsDisappearing(); }, 5));  // killed, then shrinking from the next step
    EXPECT_FALSE(bot.IsLive);
    EXPECT_EQ(bot.DeathType(), BotDeathType::Fall);
    EXPECT_EQ(progression->EnemiesKilled(), 1);
    // A fall pays out with the money effect and shows no blood burst, the opposite choice to a
    // weapon kill.
    EXPECT_EQ(ActiveEffects(PoolEnums::FX_Zombies::DropMoney), 1u);
    EXPECT_EQ(ActiveEffects(PoolEnums::FX_Zombies::BloodExplosion), 0u);
    StepFrames(60);  // one of the two seconds
    EXPECT_TRUE(bot.GetObject().ActiveSelf());
    EXPECT_GT(bot.GetTransform().LocalScale().x, 0.f);
    EXPECT_LT(bot.GetTransform().LocalScale().x, 1.f);
    // The shrink lasts 2 s, or 120 frames. After 116 frames the object must still be active and
    // after 124 it must be gone, which leaves about four frames of tolerance on each side.
    StepFrames(56);
    EXPECT_TRUE(bot.GetObject().ActiveSelf());
    StepFrames(8);
    EXPECT_FALSE(bot.GetObject().ActiveSelf());
    EXPECT_EQ(progression->EnemiesKilled(), 1);
    // The body is drawn to a point 3 units from the last ground position along the stored ground
    // direction, not straight down from where it died.
    EXPECT_EQ(bot.DropTarget(), *bot.LastGroundPosition() + bot.GroundDiraction() * 3.f);
}

TEST_F(BotTest, ChasesWithinTheRadiusAndWalksHomeBeyondIt) {
    Crushline::Bot& bot = MakeZombie({0, 0, 0});
    // The platform is put on the -Z side because an unrotated zombie looks along +Z, so only a
    // real half turn can pass the check below.
    platform->GetTransform().SetPosition({0, 0, -10});
    StepFrames(2);
    // Facing the platform: forward (+Z) turned towards -Z.
    EXPECT_NEAR((bot.GetTransform().Rotation() * Vec3(0, 0, 1)).z, -1.f, 1e-3f);
    Crushline::SetBotPath& path = *bot.GetComponent<Crushline::SetBotPath>();
    // A zombie that has not chased anything has no target at all. After a chase it does have one,
    // its start position, so a set target does not mean that it is following the player.
    EXPECT_FALSE(path.IsHasTarget());
    EXPECT_FALSE(bot.IsMovement());

    player->GetTransform().SetPosition({3, 0, 0});
    StepFrames(2);
    EXPECT_TRUE(bot.IsFollowThePlayer());
    ASSERT_TRUE(path.IsHasTarget());
    EXPECT_EQ(*path.Target(), Vec3(3, 0, 0));
    EXPECT_TRUE(bot.IsMovement());
    EXPECT_TRUE(bot.GetComponent<Platform::Animator>()->GetBool("Movement"));

    // 9 m is beyond the 5 m radius and 3 m was within it. Leaving the radius does not clear the
    // path; it replaces the target with the start position.
    player->GetTransform().SetPosition({9, 0, 0});
    StepFrames(2);
    EXPECT_FALSE(bot.IsFollowThePlayer());
    EXPECT_NEAR(glm::distance(*path.Target(), bot.StartPosition()), 0.f, 1e-5f);
}

TEST_F(BotTest, SleepsAtHomeBeyondItsRadiusAndWakesWhenPushedOrWhenTheVehicleComes) {
    Crushline::Bot& bot = MakeZombie({0, 0, 0});
    Platform::Rigidbody& body = *bot.GetComponent<Platform::Rigidbody>();
    StepFrames(3);
    EXPECT_TRUE(body.IsSleeping()) << "the vehicle is 30 m off, beyond the 5 m radius";

    // A push with a velocity wakes it and it stays awake while it lies fallen and slides.
    bot.Push(Vec3(0, 0, 4));
    // A sleeping body must not swallow the push: three frames later it is awake and still has some
    // of the 4 m/s it was given.
    StepFrames(3);
    EXPECT_FALSE(body.IsSleeping());
    EXPECT_GT(glm::length(body.Velocity()), 0.1f);

    // Up again and home (stand-up after 1.5 s, then the walk back): asleep once more.
    StepFrames(240);
    EXPECT_FALSE(bot.IsFallen());
    EXPECT_FALSE(bot.IsMovement());
    EXPECT_TRUE(body.IsSleeping());

    // The vehicle comes within the radius: the zombie wakes and sets off towards it.
    player->GetTransform().SetPosition({3, 0, 0});
    StepFrames(30);
    EXPECT_TRUE(bot.IsFollowThePlayer());
    EXPECT_TRUE(bot.IsMovement());
    EXPECT_FALSE(body.IsSleeping());
}

// The first value is the strength set against the zombie's resistance, the second the multiplier
// expected for it.
struct SlowCase {
    float breakResist;
    float expected;
};

class SlowDownTest : public BotTest, public ::testing::WithParamInterface<SlowCase> {};

// The multiplier runs from 0.6 down to 0.2 with the ratio of strength to resistance. With a
// resistance of 1, a strength of 0.25 gives 0.6 - 0.4 * 0.25 = 0.5.
TEST_P(SlowDownTest, InterpolatesFromMaxAtNoStrengthToMinAtTheResistance) {
    Crushline::Bot& bot = MakeZombie({0, 0, 0});  // range (0.2, 0.6), Resist 1
    EXPECT_NEAR(bot.GetSlowDownMultiplierByResist(GetParam().breakResist), GetParam().expected, 1e-5f);
}

// The last two cases pin the clamping: a strength of 3 stays at the minimum of 0.2 and does not go
// negative, and -1 stays at the maximum of 0.6.
INSTANTIATE_TEST_SUITE_P(Strengths, SlowDownTest,
                         ::testing::Values(SlowCase{0.f, 0.6f}, SlowCase{0.25f, 0.5f}, SlowCase{0.5f, 0.4f},
                                           SlowCase{1.f, 0.2f}, SlowCase{3.f, 0.2f}, SlowCase{-1.f, 0.6f}));

TEST_F(BotTest, ResistAtOrBelowZeroIsReadAsTheSmallestResistanceWithAWarning) {
    for (float authored : {0.f, -2.f}) {
        // The value is changed before the zombie is made, so each round's zombie starts out with
        // the bad resistance.
        data.Resist = authored;
        Crushline::Bot& bot = MakeZombie({0, 0, 0});
        StepFrames(1);
        EXPECT_FLOAT_EQ(bot.Resist(), Crushline::ZombieData::MinResist);
        // With an unguarded resistance of 0, a strength of 0 would divide 0 by 0 and give NaN,
        // which the finite check catches.
        EXPECT_TRUE(std::isfinite(bot.GetSlowDownMultiplierByResist(0.f)));
        EXPECT_FLOAT_EQ(bot.GetSlowDownMultiplierByResist(0.001f), 0.2f);
    }
    // Two zombies give two warnings although each resistance is used several times, so the warning
    // comes once per zombie and not on every read.
    EXPECT_EQ(Log.Count("is not above 0"), 2);
}

}  // namespace
