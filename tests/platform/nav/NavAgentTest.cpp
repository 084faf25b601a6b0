// Agents over a navigation surface built from the scene: paths around obstacles, the stop and
// enabled flags, the before-path-search event, and a level without a surface.
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <glm/geometric.hpp>

namespace {

using namespace Platform;

class NavAgentTest : public Testing::PhysicsTest {
protected:
    /// Ground 30 x 30 with a wall across the straight line from (-6, 0, 0) to (6, 0, 0).
    void MakeLevel() {
        MakeGround(15.f);
        SceneObject& wall = MakeObject("Wall", {0, 1, 0});
        wall.AddComponent<BoxCollider>().SetSize({2, 2, 10});
        ASSERT_TRUE(NavSurface::Instance().BuildFromScene());
    }

    static NavAgent& MakeAgent(Vec3 at) {
        SceneObject& o = MakeObject("Zombie", at, Layers::NameToLayer("Bot"));
        o.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
        o.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
        return o.AddComponent<NavAgent>();
    }

    static float Flat(Vec3 a, Vec3 b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
};

TEST_F(NavAgentTest, AgentWalksAroundAnObstacleToItsDestination) {
    MakeLevel();
    const std::vector<Vec3> corners = NavSurface::Instance().FindPath({-6, 0, 0}, {6, 0, 0});
    ASSERT_GE(corners.size(), 3u) << "the straight line is blocked";
    NavAgent& agent = MakeAgent({-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    float widest = 0.f;
    Transform& t = agent.GetTransform();
    const bool arrived = StepUntil(
        [&] {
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
    const Vec3 held = t.Position();
    StepFrames(60, 0.02f);
    EXPECT_LT(Flat(t.Position(), held), 0.01f);
    EXPECT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.Destination(), std::optional<Vec3>(Vec3{6, 0, 0}));
    EXPECT_EQ(agent.DesiredVelocity(), Vec3(0));
    const int searches = agent.SearchCount();
    agent.SetStopped(false);
    EXPECT_TRUE(StepUntil([&] { return Flat(t.Position(), {6, 0, 0}) < 0.5f; }, 900, 0.02f));
    EXPECT_EQ(agent.SearchCount(), searches) << "resumed on the kept path";
}

TEST_F(NavAgentTest, BeforePathSearchRunsBeforeEachSearchAndSetsWhatIsSearched) {
    MakeLevel();
    NavAgent& agent = MakeAgent({-6, 0, -10});
    agent.SetRepathInterval(0.5f);
    Vec3 target{-6, 0, 10};
    int raised = 0;
    std::vector<int> countsSeen;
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
        target.x += 0.06f;
        agent.SetDestination(target);
        StepFrames(1, 0.02f);
    }
    EXPECT_EQ(raised, agent.SearchCount());
    EXPECT_GE(raised, 4);
    EXPECT_LE(raised, 6);
    for (size_t i = 0; i < countsSeen.size(); ++i) EXPECT_EQ(countsSeen[i], int(i) + 1);
    Transform& t = agent.GetTransform();
    EXPECT_TRUE(StepUntil([&] { return Flat(t.Position(), target) < 0.6f; }, 900, 0.02f))
        << "went to the handler's destination, at " << t.Position().x << ", " << t.Position().z;
}

TEST_F(NavAgentTest, DisabledAgentDoesNotMove) {
    MakeLevel();
    NavAgent& agent = MakeAgent({-6, 0, 0});
    agent.SetDestination({6, 0, 0});
    agent.SetEnabled(false);
    StepFrames(5, 0.02f);  // settle on the ground
    const Vec3 start = agent.GetTransform().Position();
    StepFrames(100, 0.02f);
    EXPECT_LT(Flat(agent.GetTransform().Position(), start), 1e-3f);
    EXPECT_EQ(agent.SearchCount(), 0);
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
    EXPECT_EQ(Log.Count("no navigation surface"), 1);
    // A surface built later puts the waiting agent to work.
    ASSERT_TRUE(NavSurface::Instance().BuildFromScene());
    EXPECT_TRUE(StepUntil([&] { return Flat(agent.GetTransform().Position(), {6, 0, 0}) < 0.5f; }, 900, 0.02f));
}

TEST_F(NavAgentTest, AgentDroppedFromTheAirJoinsTheSurfaceWhenItLands) {
    MakeLevel();
    NavAgent& agent = MakeAgent({-6, 8, 0});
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
    for (const char* f : {"_speed", "_acceleration", "_radius", "_height", "_repathInterval", "_isStopped"})
        EXPECT_NE(type->FindField(f), nullptr) << f;
}

TEST_F(NavAgentTest, BuildRefusesGeometryWithoutGround) {
    NavGeometry walls;
    walls.AddBox(Mat4(1.f), {0, 1, 0}, {1, 1, 1}, false);
    EXPECT_FALSE(NavSurface::Instance().Build(walls));
    EXPECT_FALSE(NavSurface::Instance().HasSurface());
    EXPECT_TRUE(Log.Contains(LogLevel::Warning, "no walkable triangles"));
    NavGeometry floor;
    floor.AddBox(Mat4(1.f), {0, -0.5f, 0}, {10, 0.5f, 10}, true);
    ASSERT_TRUE(NavSurface::Instance().Build(floor));
    auto p = NavSurface::Instance().NearestPoint({3, 1, 3});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 0.f, 0.25f);
    std::vector<DebugLine> lines;
    NavSurface::Instance().CollectDebugLines(lines);
    EXPECT_FALSE(lines.empty());
}

}  // namespace
