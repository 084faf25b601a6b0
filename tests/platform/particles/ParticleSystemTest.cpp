// Emission, lifetime, looping and the stopped notification of the headless particle simulation.
#include "platform/particles/ParticleSystem.h"

#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <algorithm>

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

TEST_F(ParticleSystemTest, StartColourIsPickedBetweenTwoColoursAndFadesToTheEndColour) {
    ParticleSystem& ps = Make();
    ps.SetStartLifetime(1.f);
    ps.SetBursts({{0.f, 200}});
    ps.SetColors(Rgba::White(), Rgba(0, 1, 0, 0));
    ps.SetStartColorBetween(Rgba(1, 0, 0, 1), Rgba(0, 0, 1, 1));
    ps.Play();
    ps.Simulate(0.001f);
    ASSERT_EQ(ps.ParticleCount(), 200);
    float lowest = 1.f, highest = 0.f;
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.StartColor.r + p.StartColor.b, 1.f, 1e-5f) << "on the line between the two colours";
        EXPECT_FLOAT_EQ(p.StartColor.g, 0.f);
        lowest = std::min(lowest, p.StartColor.r);
        highest = std::max(highest, p.StartColor.r);
    }
    EXPECT_LT(lowest, 0.2f);
    EXPECT_GT(highest, 0.8f);

    ps.Simulate(0.499f);  // half of each particle's life
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.Color.r, p.StartColor.r * 0.5f, 1e-3f);
        EXPECT_NEAR(p.Color.g, 0.5f, 1e-3f);
        EXPECT_NEAR(p.Color.a, 0.5f, 1e-3f);
    }

    ps.SetStartColor(Rgba(1, 1, 0, 1));  // back to one colour for new particles
    ps.Stop(true);
    ps.Play();
    ps.Simulate(0.001f);
    for (const Particle& p : ps.Particles()) EXPECT_EQ(p.StartColor, Rgba(1, 1, 0, 1));
}

TEST_F(ParticleSystemTest, SizeAndColourFollowTheAgeOfTheLastStepEvenWhenTheEndValuesChangeAfterIt) {
    ParticleSystem& ps = Make();
    ps.SetStartLifetime(1.f);
    ps.SetStartSize(1.f);
    ps.SetEndSize(3.f);
    ps.SetColors(Rgba(1, 1, 1, 1), Rgba(0, 0, 0, 0));
    ps.SetBursts({{0.f, 3}, {0.75f, 1}});
    ps.Play();
    ps.Simulate(0.001f);  // emitted at the end of this step: age 0
    ps.Simulate(0.5f);
    // Changed after the step: the particles keep the look the step gave them until the next one.
    ps.SetEndSize(5.f);
    ps.SetColors(Rgba(1, 1, 1, 1), Rgba(1, 0, 0, 1));
    ASSERT_EQ(ps.ParticleCount(), 3);
    for (const Particle& p : ps.Particles()) {
        EXPECT_FLOAT_EQ(p.Size, 2.f);
        EXPECT_FLOAT_EQ(p.Color.g, 0.5f);
    }
    for (const ParticleQuad& q : ps.DrawParticles()) EXPECT_FLOAT_EQ(q.Size, 2.f);
    // The second burst comes after this step's aging and lives 0 s: until the next step it shows
    // the start look.
    ps.SetStartLifetime(0.f);
    ps.Simulate(0.25f);  // age 0.75 with the new end values
    const std::span<const Particle> particles = ps.Particles();
    ASSERT_EQ(particles.size(), 4u);
    for (const Particle& p : particles.first(3)) {
        EXPECT_FLOAT_EQ(p.Size, 4.f);
        EXPECT_FLOAT_EQ(p.Color.r, 1.f);
        EXPECT_FLOAT_EQ(p.Color.g, 0.25f);
    }
    EXPECT_FLOAT_EQ(particles[3].Size, 1.f);
    EXPECT_FLOAT_EQ(particles[3].Color.g, 1.f);
    ps.Simulate(0.01f);
    EXPECT_EQ(ps.ParticleCount(), 3);
}

}  // namespace
