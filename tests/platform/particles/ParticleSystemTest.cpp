// Emission, lifetime, looping and the stopped notification of the headless particle simulation.
#include "platform/particles/ParticleSystem.h"

#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

namespace {

using namespace Platform;

class ParticleSystemTest : public Testing::EngineTest {
protected:
    /// A system that does not start by itself, so each test drives Play and Simulate.
    ParticleSystem& Make() {
        SceneObject& o = SceneObject::Create("fx");
        o.SetActive(false);
        ParticleSystem& ps = o.AddComponent<ParticleSystem>();
        ps.SetPlayOnEnable(false);
        ps.OnStopped.Subscribe([this] { ++stopped; });
        return ps;
    }
    int stopped = 0;
};

TEST_F(ParticleSystemTest, BurstLivesItsLifetimeThenStopsOnce) {
    ParticleSystem& ps = Make();
    ps.SetDuration(0.2f);
    ps.SetStartLifetime(0.5f);
    ps.SetBursts({{0.f, 7}});
    ps.Play();
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 7);
    ps.Simulate(0.1f);  // emission window closes here; particles still alive
    EXPECT_FALSE(ps.IsEmitting());
    EXPECT_TRUE(ps.IsPlaying());
    ps.Simulate(0.25f);
    EXPECT_EQ(ps.ParticleCount(), 7);
    EXPECT_EQ(stopped, 0);
    ps.Simulate(0.1f);  // emitted at the end of the first step: age 0.45
    EXPECT_EQ(ps.ParticleCount(), 7);
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_EQ(stopped, 1);
    EXPECT_FALSE(ps.IsPlaying());
    ps.Simulate(1.f);
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleSystemTest, RateEmitsPerSecondAndCapsAtMaximum) {
    ParticleSystem& ps = Make();
    ps.SetDuration(1.f);
    ps.SetEmissionRate(100.f);
    ps.SetStartLifetime(10.f);
    ps.Play();
    for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);
    EXPECT_NEAR(ps.ParticleCount(), 50, 1);
    ps.SetMaxParticles(60);
    for (int i = 0; i < 5; ++i) ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 60);
}

TEST_F(ParticleSystemTest, LoopingFiresBurstsEveryCycleAndStopsOnlyWhenStopped) {
    ParticleSystem& ps = Make();
    ps.SetLooping(true);
    ps.SetDuration(0.5f);
    ps.SetStartLifetime(0.1f);
    ps.SetBursts({{0.f, 3}, {0.5f, 100}});  // a burst at the cycle end belongs to no cycle when looping
    ps.Play();
    ps.Simulate(0.05f);
    EXPECT_EQ(ps.ParticleCount(), 3);
    ps.Simulate(0.1f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Simulate(0.4f);  // crosses into the second cycle at 0.5 s
    EXPECT_EQ(ps.ParticleCount(), 3);
    EXPECT_EQ(stopped, 0);
    ps.Stop();
    EXPECT_EQ(stopped, 0);
    ps.Simulate(0.2f);
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleSystemTest, BurstAtTheDurationFiresWhenNotLooping) {
    ParticleSystem& ps = Make();
    ps.SetDuration(0.5f);
    ps.SetStartLifetime(1.f);
    ps.SetBursts({{0.5f, 4}});
    ps.Play();
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.ParticleCount(), 0);
    ps.Simulate(0.3f);
    EXPECT_EQ(ps.ParticleCount(), 4);
}

TEST_F(ParticleSystemTest, StopWithClearNotifiesAtOnceButDeactivationDoesNot) {
    ParticleSystem& ps = Make();
    ps.SetBursts({{0.f, 5}});
    ps.Play();
    ps.Simulate(0.01f);
    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_EQ(stopped, 1);

    ps.GetObject().SetActive(true);
    ps.Play();
    ps.Simulate(0.01f);
    ps.GetObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    EXPECT_EQ(stopped, 1);
}

TEST_F(ParticleSystemTest, PlaysOnEnableAndRunsOnGameTimeInTheFrame) {
    SceneObject& o = SceneObject::Create("fx");
    o.SetActive(false);
    ParticleSystem& ps = o.AddComponent<ParticleSystem>();
    ps.SetDuration(0.1f);
    ps.SetStartLifetime(0.2f);
    ps.SetStartSpeed(2.f);
    ps.SetBursts({{0.f, 2}});
    ps.OnStopped.Subscribe([this] { ++stopped; });
    o.SetActive(true);
    EXPECT_TRUE(ps.IsPlaying());
    StepFrames(2, 0.05f);
    ASSERT_EQ(ps.ParticleCount(), 2);
    for (const Particle& p : ps.Particles()) EXPECT_NEAR(glm::length(p.Position), 0.1f, 1e-4f);  // speed 2 for 0.05 s
    EXPECT_TRUE(StepUntil([&] { return stopped == 1; }, 10, 0.05f));
    EXPECT_EQ(ps.ParticleCount(), 0);
}

}  // namespace
