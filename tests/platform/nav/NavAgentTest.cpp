// Agents over a navigation surface built from the scene: paths around obstacles, the stop and
// enabled flags, the before-path-search event, and a level without a surface.
#include "platform/loop/Random.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace {

using namespace Platform;

// The tests here share one pattern: build a level, place an agent, give it a destination, then
// step at 0.02 s and look at where the body went and how often the agent searched. The surface is
// read from the scene, so ground and walls must exist before it is built. Agents may be placed
// before or after that, as one without a surface waits for it. Several tests skip the helpers and
// feed boxes to the surface directly, or make agents without a body.
class NavAgentTest : public Testing::PhysicsTest {
protected:
    /// Ground 30 x 30 with a wall across the straight line from (-6, 0, 0) to (6, 0, 0).
    void MakeLevel() {
        // 15 is half the ground's side. The wall covers x from -1 to 1 and z from -5 to 5, so a
        // way round it has to pass |z| = 5.
        MakeGround(15.f);
        SceneObject& wall = MakeObject("Wall", {0, 1, 0});
        wall.AddComponent<BoxCollider>().SetSize({2, 2, 10});
        // The build comes last because it reads the colliders already in the scene. A fatal
        // failure here leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(NavSurface::Instance().BuildFromScene());
    }

    static NavAgent& MakeAgent(Vec3 at) {
        SceneObject& o = MakeObject("Zombie", at, Layers::NameToLayer("Bot"));
        // The capsule's centre is raised by 1 so that the object's position is at its feet, on the
        // ground. Frozen rotation keeps the body from tipping over.
        o.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
        o.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
        return o.AddComponent<NavAgent>();
    }

    // Height is left out, so a body resting slightly above or below the destination still counts
    // as there.
    static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(NavAgentTest, AgentWalksAroundAnObstacleToItsDestination) {
    MakeLevel();
    const std::vector<Vec3> corners = NavSurface::Instance().FindPath({-6, 0, 0}, {6, 0, 0});
    // A free line would give just its start and end, so a third corner proves a bend.
    ASSERT_GE(corners.size(), 3u) << "the straight line is blocked";
    NavAgent& agent = MakeAgent({-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    float widest = 0.f;
    Transform& t = agent.GetTransform();
    const bool arrived = StepUntil(
        [&] {
            // The condition also records the farthest sideways position, because the end position
            // alone would not tell a way round the wall from a way through it.
            widest = std::max(widest, std::fabs(t.Position().z));
            return Flat(t.Position(), {6, 0, 0}) < 0.5f;
        },
        900, 0.02f);
    EXPECT_TRUE(arrived) << "stopped at " << t.Position().x << ", " << t.Position().z;
    EXPECT_GT(widest, 5.f) << "went round the wall's end";
    EXPECT_NEAR(t.Position().y, 0.f, 0.1f) << "stayed on the ground";
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavAgentTest, StoppedAgentKeepsItsPathAndResumes) {
    MakeLevel();
    NavAgent& agent = MakeAgent({-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    StepFrames(40, 0.02f);
    Transform& t = agent.GetTransform();
    ASSERT_GT(Flat(t.Position(), {-6, 0, 0}), 1.f) << "under way";
    agent.SetStopped(true);
    StepFrames(60, 0.02f);  // friction brings the body to rest
    // The reference is taken after braking, so the distance the body slides to a halt doesn't
    // count as movement.
    const Vec3 held = t.Position();
    StepFrames(60, 0.02f);
    EXPECT_LT(Flat(t.Position(), held), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), std::optional<Vec3>(Vec3{6, 0, 0}));
    EXPECT_EQ(agent.DesiredVelocity(), Vec3(0));
    const int searches = agent.SearchCount();
    agent.SetStopped(false);
    EXPECT_TRUE(StepUntil([&] { return Flat(t.Position(), {6, 0, 0}) < 0.5f; }, 900, 0.02f));
    // An unchanged count means that the agent went on along the old path; a path dropped on
    // stopping would need another search.
    EXPECT_EQ(agent.SearchCount(), searches) << "resumed on the kept path";
}

TEST_F(NavAgentTest, BeforePathSearchRunsBeforeEachSearchAndSetsWhatIsSearched) {
    MakeLevel();
    NavAgent& agent = MakeAgent({-6, 0, -10});
    agent.SetRepathInterval(0.5f);
    Vec3 target{-6, 0, 10};
    int raised = 0;
    std::vector<int> countsSeen;
    // The handler changes the destination from inside the event, and the search that follows must
    // use the new one. It holds the test's locals by reference, so it may run only while they
    // exist.
    agent.OnBeforePathSearch.Subscribe([&] {
        ++raised;
        countsSeen.push_back(agent.SearchCount());
        agent.SetDestination(target);
    });
    agent.SetDestination({12, 0, 12});  // replaced by the handler before the first search
    StepFrames(1, 0.02f);
    EXPECT_EQ(raised, 1);
    // A target moving every step is searched again only once per repath interval.
    for (int i = 0; i < 100; ++i) {
        // The target moves 0.06 per 0.02 s step, or 3 units per second, and reaches x = 0 after
        // 100 steps.
        target.x += 0.06f;
        agent.SetDestination(target);
        StepFrames(1, 0.02f);
    }
    EXPECT_EQ(raised, agent.SearchCount());
    // 101 steps are 2.02 s, so with 0.5 s between searches about five are due. The bounds leave
    // one either way for rounding to whole steps.
    EXPECT_GE(raised, 4);
    EXPECT_LE(raised, 6);
    // The search is counted before its event is raised, so the first handler call already sees 1.
    for (size_t i = 0; i < countsSeen.size(); ++i) EXPECT_EQ(countsSeen[i], int(i) + 1);
    Transform& t = agent.GetTransform();
    EXPECT_TRUE(StepUntil([&] { return Flat(t.Position(), target) < 0.6f; }, 900, 0.02f))
        << "went to the handler's destination, at " << t.Position().x << ", " << t.Position().z;
}

TEST_F(NavAgentTest, DisabledAgentDoesNotMove) {
    MakeLevel();
    NavAgent& agent = MakeAgent({-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    // Disabling comes before the first step, so the destination is stored but no search has run
    // yet.
    agent.SetEnabled(false);
    StepFrames(5, 0.02f);  // settle on the ground
    const Vec3 start = agent.GetTransform().Position();
    StepFrames(100, 0.02f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), start), 1e-3f);
    EXPECT_EQ(agent.SearchCount(), 0);
    // The destination is not set again, so movement after this shows that it was kept while the
    // agent was disabled.
    agent.SetEnabled(true);
    StepFrames(50, 0.02f);
    EXPECT_GT(Flat(agent.GetTransform().Position(), start), 1.f) << "moves once enabled";
}

TEST_F(NavAgentTest, WithoutASurfaceAgentsStandAndItIsLoggedOnce) {
    MakeGround(15.f);
    NavAgent& agent = MakeAgent({-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    StepFrames(5, 0.02f);
    const Vec3 start = agent.GetTransform().Position();
    StepFrames(50, 0.02f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), start), 1e-3f);
    // The agent had 55 steps without a surface, yet the message must come once and not on every
    // step.
    EXPECT_EQ(Log.Count("no navigation surface"), 1);
    // A surface built later puts the waiting agent to work.
    ASSERT_TRUE(NavSurface::Instance().BuildFromScene());
    // No new destination is given: the one set before the surface existed must still be pending.
    EXPECT_TRUE(StepUntil([&] { return Flat(agent.GetTransform().Position(), {6, 0, 0}) < 0.5f; }, 900, 0.02f));
}

TEST_F(NavAgentTest, AgentDroppedFromTheAirJoinsTheSurfaceWhenItLands) {
    MakeLevel();
    NavAgent& agent = MakeAgent({-6, 8, 0});
    // The destination is given in mid-air, 8 units up, and must survive the fall until the agent
    // can join the surface.
    agent.SetDestination({-6, 0, 8});
    Transform& t = agent.GetTransform();
    EXPECT_TRUE(StepUntil(
        [&] {
            return Flat(t.Position(), {-6, 0, 8}) < 0.5f;
        },
        900, 0.02f))
        << "at " << t.Position().x << ", " << t.Position().y << ", " << t.Position().z;
}

TEST_F(NavAgentTest, AgentIsKnownByNameWithItsFields) {
    const TypeInfo* type = TypeRegistry::Find("Platform::NavAgent");
    ASSERT_NE(type, nullptr);
    // The fields are looked up by string, so renaming one in the class breaks this test and not
    // the build.
    for (const char* f : {"_speed", "_acceleration", "_radius", "_height", "_repathInterval", "_isStopped"})
        EXPECT_NE(type->FindField(f), nullptr) << f;
}

TEST_F(NavAgentTest, BuildRefusesGeometryWithoutGround) {
    NavGeometry walls;
    // AddBox takes a transform, a centre, half sizes and whether the box is walkable. With only an
    // unwalkable box there is nothing to stand on.
    walls.AddBox(Mat4(1.f), {0, 1, 0}, {1, 1, 1}, false);
    EXPECT_FALSE(NavSurface::Instance().Build(walls));
    EXPECT_FALSE(NavSurface::Instance().HasSurface());
    EXPECT_TRUE(Log.Contains(LogLevel::Warning, "no walkable triangles"));
    NavGeometry floor;
    floor.AddBox(Mat4(1.f), {0, -0.5f, 0}, {10, 0.5f, 10}, true);
    ASSERT_TRUE(NavSurface::Instance().Build(floor));
    // The point lies 1 above the floor, whose top is at y = 0, and must be brought down to it.
    auto p = NavSurface::Instance().NearestPoint({3, 1, 3});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 0.f, 0.25f);
    std::vector<DebugLine> lines;
    NavSurface::Instance().CollectDebugLines(lines);
    EXPECT_FALSE(lines.empty());
}

TEST_F(NavAgentTest, PathStatusTellsCompletePartialAndFailedPaths) {
    // Two patches of ground with a gap between them: the far one cannot be reached from the near one.
    NavGeometry g;
    // This patch spans x from -14 to -2 and the next one from 7 to 13, leaving a gap of 9 units.
    g.AddBox(Mat4(1.f), {-8, -0.5f, 0}, {6, 0.5f, 6}, true);
    g.AddBox(Mat4(1.f), {10, -0.5f, 0}, {3, 0.5f, 3}, true);
    ASSERT_TRUE(NavSurface::Instance().Build(g));
    struct Case {
        const char* Name;
        std::optional<Vec3> Destination;
        NavPathStatus Expected;
    };
    const Case cases[] = {
        {"no destination", std::nullopt, NavPathStatus::None},
        {"reachable", Vec3{-4, 0, 3}, NavPathStatus::Complete},
        {"other patch", Vec3{10, 0, 0}, NavPathStatus::Partial},
        {"off the surface", Vec3{40, 0, 40}, NavPathStatus::Failed},
    };
    // Entry i belongs to row i of the table, and the checks below rely on that order.
    std::vector<NavAgent*> agents;
    for (const Case& c : cases) {
        SceneObject& o = MakeObject(c.Name, {-8, 0.05f, 0});
        agents.push_back(&o.AddComponent<NavAgent>());
        if (c.Destination) agents.back()->SetDestination(*c.Destination);
    }
    EXPECT_EQ(agents[1]->PathStatus(), NavPathStatus::Pending) << "a destination waits for its first search";
    StepFrames(6, 0.02f);
    for (size_t i = 0; i < agents.size(); ++i) EXPECT_EQ(agents[i]->PathStatus(), cases[i].Expected) << cases[i].Name;
    // This is the agent whose destination lay off the surface; a failed search must not keep it
    // from searching again.
    agents[3]->SetDestination({-6, 0, -3});
    StepFrames(30, 0.02f);  // past the repath interval
    EXPECT_EQ(agents[3]->PathStatus(), NavPathStatus::Complete) << "a new reachable destination clears the failure";
}

TEST_F(NavAgentTest, SizeSpeedAndAccelerationReachTheCrowd) {
    MakeLevel();
    // Without a body the agent follows the crowd exactly, so its first steps show the acceleration.
    auto walker = [&](const char* name, float z) -> NavAgent& {
        SceneObject& o = MakeObject(name, {-12, 0.05f, z});
        NavAgent& a = o.AddComponent<NavAgent>();
        // The routes at z = -8 and z = 8 run clear of the wall and stop short of it at x = -2, so
        // no turn disturbs the speeds.
        a.SetDestination({-2, 0, z});
        return a;
    };
    NavAgent& slow = walker("slow", -8);
    NavAgent& quick = walker("quick", 8);
    slow.SetAcceleration(1.f);
    quick.SetAcceleration(50.f);
    quick.SetMaxSpeed(6.f);
    quick.SetRadius(0.3f);
    quick.SetHeight(1.5f);
    StepFrames(10, 0.02f);
    EXPECT_NEAR(glm::length(slow.DesiredVelocity()), 0.2f, 0.05f) << "1 unit/s² for 0.2 s";
    // 50 units/s² for 0.2 s would give 10, so the maximum speed of 6 is what limits it.
    EXPECT_NEAR(glm::length(quick.DesiredVelocity()), 6.f, 0.1f) << "at its top speed at once";
    EXPECT_FLOAT_EQ(quick.Radius(), 0.3f);
    EXPECT_FLOAT_EQ(quick.Height(), 1.5f);
    quick.SetRadius(-1.f);
    EXPECT_GT(quick.Radius(), 0.f) << "a radius stays positive";
}

TEST_F(NavAgentTest, CrowdAtItsOwnRateCarriesVelocitiesBetweenUpdates) {
    MakeLevel();
    NavSurface& surface = NavSurface::Instance();
    NavCrowdSettings settings;
    // With an interval of 3 the crowd updates on steps 1, 4, 7 and so on.
    settings.StepInterval = 3;
    surface.SetCrowdSettings(settings);
    NavAgent& agent = MakeAgent({-6, 0, -10});
    agent.SetDestination({6, 0, -10});
    StepFrames(1, 0.02f);
    // The crowd moved once (over one step); the next two steps carry that velocity on.
    const Vec3 first = agent.DesiredVelocity();
    StepFrames(2, 0.02f);
    // The comparison is exact because the velocity is carried over unchanged, not computed again.
    EXPECT_EQ(agent.DesiredVelocity(), first) << "no crowd update between its steps";
    StepFrames(1, 0.02f);
    EXPECT_GT(glm::length(agent.DesiredVelocity()), glm::length(first)) << "the fourth step updates over three steps";
    Transform& t = agent.GetTransform();
    EXPECT_TRUE(StepUntil([&] { return Flat(t.Position(), {6, 0, -10}) < 0.5f; }, 900, 0.02f));
}

TEST_F(NavAgentTest, CrowdSettingsRefuseBadValuesAndKeepTheOld) {
    NavSurface& surface = NavSurface::Instance();
    NavCrowdSettings good;
    good.StepInterval = 2;
    good.MaxAgentRadius = 0.8f;
    surface.SetCrowdSettings(good);
    for (auto bad :
         {NavCrowdSettings{0.f}, NavCrowdSettings{-1.f},
          NavCrowdSettings{1.f, NavAvoidance::Low, NavAvoidance::Low, 0.f, 0},
          NavCrowdSettings{1.f, NavAvoidance::Low, NavAvoidance::Low, -5.f, 1},
          NavCrowdSettings{1.f, NavAvoidance::Low, NavAvoidance::Low, 0.f, 1, NavCrowdUpdate::Inline, 1.5f}}) {
        surface.SetCrowdSettings(bad);
        EXPECT_EQ(surface.CrowdSettings().StepInterval, 2);
        EXPECT_FLOAT_EQ(surface.CrowdSettings().MaxAgentRadius, 0.8f);
    }
    // Each of the five refused settings is reported, unlike the missing surface, which is logged
    // once.
    EXPECT_EQ(Log.Count("SetCrowdSettings: refused"), 5);
}

TEST_F(NavAgentTest, FarAgentsWithoutAvoidanceStillArriveAndAgentsMayLeaveDuringTheStep) {
    MakeLevel();
    NavSurface& surface = NavSurface::Instance();
    NavCrowdSettings settings;
    settings.Avoidance = NavAvoidance::Good;
    settings.FarAvoidance = NavAvoidance::None;
    settings.FarDistance = 4.f;
    settings.FarQueryRadii = 2.f;  // the shortest look
    surface.SetCrowdSettings(settings);
    // The focus is at the destination, 12 units from the starting line. Agents therefore begin
    // beyond the far distance of 4 and come within it as they arrive.
    surface.SetFocusPoint(Vec3{6, 0, -10});
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 4; ++i) {
        agents.push_back(&MakeAgent({-6, 0, -12.f + 1.5f * float(i)}));
        agents.back()->SetDestination({6, 0, -10});
    }
    // The first agent's search takes the second one out of the crowd and destroys the third.
    agents[0]->OnBeforePathSearch.Subscribe([&] {
        agents[1]->SetEnabled(false);
        // The event comes again with every later search of the first agent, so the pointer is
        // cleared after destruction and tested here to avoid destroying the object twice.
        if (agents[2]) Destroy(agents[2]->GetObject());
        agents[2] = nullptr;
    });
    StepFrames(1, 0.02f);
    // Of four agents, one was disabled and one destroyed; both have left the crowd by the end of
    // the same step.
    EXPECT_EQ(surface.AgentCount(), 2);
    EXPECT_EQ(agents[3]->SearchCount(), 1) << "the agent after the removed ones still searched";
    for (NavAgent* a : {agents[0], agents[3]}) {
        Transform& t = a->GetTransform();
        // Two bodies can't stand on the same point, so the arrival distance is wider than in the
        // tests with one agent.
        EXPECT_TRUE(StepUntil([&] { return Flat(t.Position(), {6, 0, -10}) < 1.5f; }, 900, 0.02f)) << a->Path();
    }
}

// A replay of the same chase with the crowd's update deferred on this thread and on a worker:
// the hand-over at the step boundary makes both end in the same state, bit for bit.
std::vector<Vec3> ReplayChase(NavCrowdUpdate update) {
    // Seeding comes first so that both runs draw the same random numbers from the start.
    Random::Seed(12345);
    // Each run has its own engine, which ends with this function, so the second run starts from a
    // new scene. That is also why the level is built by hand here and not by the fixture.
    Engine engine;
    SceneObject& ground = SceneObject::Create("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
    SceneObject& wall = SceneObject::Create("Wall");
    wall.GetTransform().SetPosition({0, 1, 0});
    wall.AddComponent<BoxCollider>().SetSize({2, 2, 10});
    NavSurface& surface = NavSurface::Instance();
    EXPECT_TRUE(surface.BuildFromScene());
    NavCrowdSettings settings;
    settings.StepInterval = 2;
    // This is the only setting that differs between the runs, so a difference in the results comes
    // from how the update is run.
    settings.Update = update;
    surface.SetCrowdSettings(settings);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 24; ++i) {
        SceneObject& o = SceneObject::Create("Zombie");
        o.SetLayer(Layers::NameToLayer("Bot"));
        // The agents stand in four rows of six: i % 6 gives x from -12 to -7, and the whole-number
        // i / 6 gives z from -6 to 0.
        o.GetTransform().SetPosition({-12.f + float(i % 6), 0, -6.f + 2.f * float(i / 6)});
        o.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
        o.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
        agents.push_back(&o.AddComponent<NavAgent>());
    }
    for (int frame = 0; frame < 240; ++frame) {
        // The target depends on the frame number alone and circles at radius 10 by 0.02 radians a
        // frame, so both runs chase the same points.
        const Vec3 target{10.f * std::cos(float(frame) * 0.02f), 0, 10.f * std::sin(float(frame) * 0.02f)};
        for (NavAgent* a : agents) a->SetDestination(target);
        if (frame == 120) agents[5]->SetEnabled(false);  // leaving while an update may be running
        // A fixed step is passed in place of measured time, which would differ from run to run.
        engine.RunFrame(1.f / 60.f);
    }
    std::vector<Vec3> out;
    for (NavAgent* a : agents) {
        // Each agent adds its position and then its velocity, so 24 agents give 48 values and
        // entry 0 is the first agent's position.
        out.push_back(a->GetTransform().Position());
        out.push_back(a->DesiredVelocity());
    }
    return out;
}

TEST(NavCrowdReplayTest, DeferredUpdateOnOneAndOnTwoCoresEndsInTheSameState) {
    const std::vector<Vec3> one = ReplayChase(NavCrowdUpdate::Deferred);
    const std::vector<Vec3> two = ReplayChase(NavCrowdUpdate::Worker);
    ASSERT_EQ(one.size(), two.size());
    // There is no tolerance, because a small difference would already mean that thread timing had
    // reached the simulation.
    for (size_t i = 0; i < one.size(); ++i) EXPECT_EQ(one[i], two[i]) << "value " << i;
    // The chase went somewhere: the agents are no longer where they started.
    EXPECT_GT(glm::length(one[0] - Vec3(-12, 0, -6)), 1.f);
}

}  // namespace
