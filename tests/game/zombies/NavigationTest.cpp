// Zombie navigation: the destination setter with and without an agent, and the group scatter.
#include "game/zombies/EnemiesGroup.h"
#include "game/zombies/SetBotPath.h"
#include "platform/loop/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using Platform::Vec3;

class NavigationTest : public Testing::EngineTest {};

TEST_F(NavigationTest, TargetReachesTheAgentEveryFrameAndBeforeEachSearch) {
    Platform::SceneObject& o = Platform::SceneObject::Create("Zombie");
    auto& agent = o.AddComponent<Platform::NavAgent>();
    auto& path = o.AddComponent<Crushline::SetBotPath>();
    agent.SetDestination({5, 0, 5});
    StepFrames(1);
    EXPECT_EQ(agent.Destination(), Vec3(5, 0, 5)) << "no target yet: the agent's own destination stays";

    path.SetTarget({1, 0, 2});
    // Raising the event by hand without stepping a frame tests the subscription on its own, apart
    // from the per-frame update checked next.
    agent.OnBeforePathSearch.Raise();  // as the agent does right before a search
    EXPECT_EQ(agent.Destination(), Vec3(1, 0, 2));
    // Whatever else writes to the agent's destination is overruled within one frame once a target
    // is set.
    agent.SetDestination({9, 0, 9});
    StepFrames(1);
    EXPECT_EQ(agent.Destination(), Vec3(1, 0, 2));

    // Disabling has to remove the subscription too. Otherwise the old target (1, 0, 2) would come
    // back at the next search.
    o.GetComponent<Crushline::SetBotPath>()->SetEnabled(false);
    agent.SetDestination({9, 0, 9});
    agent.OnBeforePathSearch.Raise();
    EXPECT_EQ(agent.Destination(), Vec3(9, 0, 9)) << "a disabled setter is no longer subscribed";
}

TEST_F(NavigationTest, WithoutAnAgentASetterDoesNothingAndRaisesNoError) {
    auto& path = Platform::SceneObject::Create("Zombie").AddComponent<Crushline::SetBotPath>();
    // The target is kept by the setter itself, so it can be set and queried even though there is
    // no agent to receive it.
    path.SetTarget({1, 0, 1});
    StepFrames(2);
    EXPECT_TRUE(path.IsHasTarget());
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
}

TEST_F(NavigationTest, GroupScatterStaysInItsSquareAtHeightZeroAndFollowsTheNoise) {
    Platform::SceneObject& group = Platform::SceneObject::Create("Group");
    auto& g = group.AddComponent<Crushline::EnemiesGroup>();
    g.EditorSetup({20, 20}, 10.f);
    g.RandomizePositions();  // no children: nothing to do, nothing thrown

    Platform::SceneObject& only = Platform::SceneObject::Create("Z0", &group.GetTransform());
    // The child starts at height 3 so that a scatter which left y alone would be noticed.
    only.GetTransform().SetLocalPosition({7, 3, 7});
    Platform::Random::Seed(5);
    g.RandomizePositions();
    // Seeding again replays the same two draws, which must be made in this order: first from 0 to
    // 0.1, then from 0 to 10. Drawing them the other way round, or drawing one more number before
    // them, breaks the match.
    Platform::Random::Seed(5);
    const float t = Platform::Random::Range(0.f, 0.1f);
    const float u = Platform::Random::Range(0.f, 10.f);
    EXPECT_EQ(only.GetTransform().LocalPosition(), g.PositionFor(t, u));

    for (int i = 1; i < 30; ++i) Platform::SceneObject::Create("Z" + std::to_string(i), &group.GetTransform());
    g.RandomizePositions();
    for (Platform::Transform* child : group.GetTransform().Children()) {
        const Vec3 p = child->LocalPosition();
        EXPECT_EQ(p.y, 0.f);
        // The scale of 10 is the side of the square, so each child lies within 5 of the group's
        // centre on both axes.
        EXPECT_LE(std::abs(p.x), 5.f);
        EXPECT_LE(std::abs(p.z), 5.f);
    }
}

TEST_F(NavigationTest, NoiseIsSmoothAndCentredOnAHalf) {
    using G = Crushline::EnemiesGroup;
    // Gradient noise is zero at whole-number coordinates, and mapping it to the range 0 to 1 turns
    // that zero into 0.5.
    EXPECT_FLOAT_EQ(G::PerlinNoise(3, 7), 0.5f);
    // The bounds start at the wrong ends, so the samples have to pull them apart; noise that was
    // flat would fail the last check.
    float lo = 1, hi = 0;
    for (int i = 0; i < 400; ++i) {
        const float x = i * 0.173f, y = i * 0.071f;
        const float v = G::PerlinNoise(x, y);
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        EXPECT_NEAR(G::PerlinNoise(x + 0.001f, y), v, 0.01f);
    }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    EXPECT_GT(hi - lo, 0.3f) << "the pattern must vary";
}

}  // namespace
