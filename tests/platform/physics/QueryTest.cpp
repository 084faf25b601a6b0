// Ray casts, sphere casts and overlaps: what each finds, layer masks, the trigger switch and order;
// sphere casts meeting box faces, box edges and planes where the swept sphere first touches.
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PlaneCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <array>
#include <functional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Testing::PhysicsTest;

// A row along X at y = z = 0: Box from -0.5 to 0.5, Sphere from 2.5 to 3.5, Trigger from 5.5 to
// 6.5 and Capsule from 8 to 12. Sphere and Capsule are on the Bot layer, the other two on layer 0.
// The expected lists and distances below follow from these spans. With no gravity, and the one
// body kinematic, nothing drifts.
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        World().SetGravity({0, 0, 0});
        const int bot = Layers::NameToLayer("Bot");
        MakeObject("Box", {0, 0, 0}).AddComponent<BoxCollider>();
        MakeObject("Sphere", {3, 0, 0}, bot).AddComponent<SphereCollider>();
        MakeObject("Trigger", {6, 0, 0}).AddComponent<SphereCollider>().SetTrigger(true);
        // A capsule lying along X from 8 to 12, on a body.
        SceneObject& capsule = MakeObject("Capsule", {10, 0, 0}, bot);
        auto& c = capsule.AddComponent<CapsuleCollider>();
        c.SetAxis(CapsuleAxis::X);
        // The height includes the round caps, so the capsule ends at 10 - 2 and 10 + 2.
        c.SetHeight(4.f);
        capsule.AddComponent<Rigidbody>().SetKinematic(true);
    }

    // Keeps the order of the results, so comparing names also checks the order: by distance for
    // rays, by joining for overlaps.
    static std::vector<std::string> Names(const std::vector<Collider*>& found) {
        std::vector<std::string> out;
        for (Collider* c : found) out.push_back(c->Name());
        return out;
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit>& hits) {
        std::vector<std::string> out;
        for (const RaycastHit& h : hits) out.push_back(h.Collider->Name());
        return out;
    }
};

TEST_F(QueryTest, EachQueryFindsWhatItShould) {
    const uint32_t all = Layers::Everything;
    const uint32_t bot = Layers::GetMask({"Bot"});
    const Quat turned = glm::angleAxis(glm::radians(90.f), Vec3{0, 1, 0});
    struct Case {
        const char* Name;
        std::function<std::vector<std::string>(QueryTest&)> Run;
        std::vector<std::string> Expected;
    };
    auto all_hits = [](Vec3 from, uint32_t mask, QueryTriggers t) {
        // Captures by value, because the returned function runs in the loop at the end, long after
        // the helper's arguments are gone.
        return [=](QueryTest& q) {
            return Names(q.World().RaycastAll(from, {1, 0, 0}, PhysicsWorld::Unlimited, mask, t));
        };
    };
    std::vector<Case> cases = {
        {"ray all, every layer, triggers",
         all_hits({-5, 0, 0}, all, QueryTriggers::Collide),
         {"Box", "Sphere", "Trigger", "Capsule"}},
        {"ray all skips triggers when asked",
         all_hits({-5, 0, 0}, all, QueryTriggers::Ignore),
         {"Box", "Sphere", "Capsule"}},
        {"ray all on Bot only", all_hits({-5, 0, 0}, bot, QueryTriggers::Collide), {"Sphere", "Capsule"}},
        {"ray limited to 5 units",
         [](QueryTest& q) {
             // The ray ends at x = 0, past the box's face at -0.5 but short of the sphere at 2.5.
             return Names(q.World().RaycastAll({-5, 0, 0}, {1, 0, 0}, 5.f));
         },
         {"Box"}},
        {"ray that misses", all_hits({-5, 3, 0}, all, QueryTriggers::Collide), {}},
        {"box overlap along X",
         [&](QueryTest& q) {
             // The second argument holds half extents: the box reaches from -5 to 5 and stops
             // short of the trigger at 5.5.
             return Names(q.World().OverlapBox({0, 0, 0}, {5, 1, 1}));
         },
         {"Box", "Sphere"}},
        {"turned thin box reaches further",
         [&](QueryTest& q) {
             // A quarter turn about Y lays the long local Z side along X, so the box covers -0.6
             // to 6.6: the trigger is in, the capsule at 8 is not.
             return Names(q.World().OverlapBox({3, 0, 0}, {0.2f, 0.2f, 3.6f}, turned));
         },
         {"Box", "Sphere", "Trigger"}},
        {"thin box unturned misses the neighbours",
         [&](QueryTest& q) {
             // Without the turn the box covers only 1.3 to 1.7 in X, the gap between Box and
             // Sphere.
             return Names(q.World().OverlapBox({1.5f, 0, 0}, {0.2f, 0.2f, 3.6f}));
         },
         {}},
        {"box overlap on Bot, no triggers",
         [&](QueryTest& q) {
             // The box from -1 to 11 touches all four. The mask removes Box, while Trigger is
             // ruled out both by its layer and by the switch.
             return Names(q.World().OverlapBox({5, 0, 0}, {6, 1, 1}, Quat{1, 0, 0, 0}, bot, QueryTriggers::Ignore));
         },
         {"Sphere", "Capsule"}},
        {"sphere reaches the capsule's surface, not its centre",
         [](QueryTest& q) {
             // The sphere reaches down to 11.8, just inside the capsule's end at 12, although the
             // capsule's centre is 2.8 away.
             return Names(q.World().OverlapSphere({12.8f, 0, 0}, 1.f));
         },
         {"Capsule"}},
        {"sphere just short of the capsule",
         [](QueryTest& q) {
             return Names(q.World().OverlapSphere({13.6f, 0, 0}, 1.f));
         },
         {}},
        {"sphere overlap without triggers",
         [](QueryTest& q) {
             // The sphere spans 3 to 9, so it overlaps the right half of Sphere and the first unit
             // of Capsule.
             return Names(q.World().OverlapSphere({6, 0, 0}, 3.f, Layers::Everything, QueryTriggers::Ignore));
         },
         {"Sphere", "Capsule"}},
        {"sphere overlap with triggers",
         [](QueryTest& q) {
             return Names(q.World().OverlapSphere({6, 0, 0}, 3.f));
         },
         {"Sphere", "Trigger", "Capsule"}},
    };
    for (const Case& c : cases) EXPECT_EQ(c.Run(*this), c.Expected) << c.Name;
}

TEST_F(QueryTest, FirstHitsReportPointNormalDistanceAndCollider) {
    // The direction has length 2 on purpose. The distance must still be in world units, 4.5 from
    // -5 to -0.5, not the 2.25 that scaling by the direction would give.
    auto hit = World().Raycast({-5, 0, 0}, {2, 0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->Name(), "Box");
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->Point.x, -0.5f, 1e-3f);
    EXPECT_NEAR(hit->Normal.x, -1.f, 1e-3f);

    // The mask lets the ray pass through Box, which is nearer, and stop at Sphere's surface: 2.5 +
    // 5 = 7.5.
    auto bot = World().Raycast({-5, 0, 0}, {1, 0, 0}, PhysicsWorld::Unlimited, Layers::GetMask({"Bot"}));
    ASSERT_TRUE(bot);
    EXPECT_EQ(bot->Collider->Name(), "Sphere");
    EXPECT_NEAR(bot->Distance, 7.5f, 1e-3f);

    auto cast = World().SphereCast({3, 10, 0}, 0.5f, Vectors::Down);
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->Collider->Name(), "Sphere");
    // The distance is how far the centre travels: it stops when the two radii meet, at y = 1, so
    // 10 - 1 = 9. That is also why a limit of 8 finds nothing.
    EXPECT_NEAR(cast->Distance, 9.f, 0.02f);
    EXPECT_NEAR(cast->Normal.y, 1.f, 1e-2f);
    EXPECT_FALSE(World().SphereCast({3, 10, 0}, 0.5f, Vectors::Down, 8.f)) << "too short";
    EXPECT_FALSE(
        World().SphereCast({3, 10, 0}, 0.5f, Vectors::Down, PhysicsWorld::Unlimited, Layers::GetMask({"Ground"})));
}

TEST_F(QueryTest, GlobalSettingDecidesTriggersForDefaultQueries) {
    // Leaves the trigger argument at its default, so repeating the same call before and after the
    // switch shows the effect of the global setting. Trigger is the only collider under this ray.
    auto trigger = [&] { return World().Raycast({6, 5, 0}, Vectors::Down); };
    ASSERT_TRUE(trigger());
    EXPECT_EQ(trigger()->Collider->Name(), "Trigger");
    World().SetQueriesHitTriggers(false);
    EXPECT_FALSE(trigger());
    // An explicit choice in the call outranks the global setting.
    EXPECT_TRUE(
        World().Raycast({6, 5, 0}, Vectors::Down, PhysicsWorld::Unlimited, Layers::Everything, QueryTriggers::Collide));
    EXPECT_TRUE(World().OverlapSphere({6, 0, 0}, 0.1f).empty());
}

TEST_F(QueryTest, ObjectWithTwoCollidersGivesOneEntryPerColliderInJoinOrder) {
    // Placed at z = 10, away from the fixture's row, so that only its own two colliders can be
    // found.
    SceneObject& pair = MakeObject("Pair", {0, 0, 10});
    pair.AddComponent<SphereCollider>().SetCenter({-1, 0, 0});
    SceneObject& child = SceneObject::Create("PairChild", &pair.GetTransform());
    child.GetTransform().SetLocalPosition({1, 0, 0});
    child.AddComponent<BoxCollider>();
    // The body on the parent takes in the child's box as well, so both colliders belong to one
    // compound body, yet hits still name the single collider.
    pair.AddComponent<Rigidbody>();
    EXPECT_EQ(Names(World().OverlapBox({0, 0, 10}, {3, 1, 1})), (std::vector<std::string>{"Pair", "PairChild"}));
    auto right = World().Raycast({5, 0, 10}, {-1, 0, 0});
    ASSERT_TRUE(right);
    EXPECT_EQ(right->Collider->Name(), "PairChild") << "the compound child that was hit";
    // Rays order by distance: coming from +X, the ray meets the child's box at 1.5 before the
    // sphere at -0.5, the reverse of the join order above.
    EXPECT_EQ(Names(World().RaycastAll({5, 0, 10}, {-1, 0, 0})), (std::vector<std::string>{"PairChild", "Pair"}));
}

TEST_F(QueryTest, CollisionMatrixKeepsLayersApart) {
    // The fixture switched gravity off; here the two balls have to fall.
    World().SetGravity({0, -9.81f, 0});
    const int bot = Layers::NameToLayer("Bot");
    const int ground = Layers::NameToLayer("Ground");
    MakeGround(20, -5);
    World().SetLayerCollision(bot, ground, false);
    // Asked with the layers swapped, since the setting must hold in both directions.
    EXPECT_FALSE(World().LayersCollide(ground, bot));
    SceneObject& faller = MakeObject("Faller", {0, 0, -5}, bot);
    faller.AddComponent<SphereCollider>();
    faller.AddComponent<Rigidbody>();
    // The control: the same ball on layer 0 lands on the same ground and rests half a unit above
    // it, at -4.5, which shows that only the layer pair lets the other through.
    SceneObject& lander = MakeObject("Lander", {2, 0, -5});
    lander.AddComponent<SphereCollider>();
    lander.AddComponent<Rigidbody>();
    StepFrames(100, 0.02f);
    EXPECT_LT(faller.GetTransform().Position().y, -8.f) << "falls through the ground";
    EXPECT_NEAR(lander.GetTransform().Position().y, -4.5f, 0.05f);
}

}  // namespace

namespace {

TEST_F(QueryTest, AuthoredSettingsSetGravityMatrixAndTriggerDefault) {
    PhysicsSettings settings;
    settings.SetName("Physics");
    settings.Gravity = {0, -20, 0};
    settings.QueriesHitTriggers = false;
    settings.IgnoredLayerPairs = {{"Bot", "Ground"}};
    settings.SolverIterations = 4;
    World().SetLayerCollision(0, 1, false);  // not listed: collides again after Apply
    // Read before Apply, so that the 4 afterwards is known to come from the settings and not from
    // the default.
    EXPECT_EQ(World().SolverIterations(), 10);
    World().Apply(settings);
    EXPECT_EQ(World().SolverIterations(), 4);
    const int bot = Layers::NameToLayer("Bot"), ground = Layers::NameToLayer("Ground");
    EXPECT_FALSE(World().LayersCollide(ground, bot));
    EXPECT_TRUE(World().LayersCollide(0, 1));
    // Listing Bot with Ground affects that pair alone; Bot still collides with itself.
    EXPECT_TRUE(World().LayersCollide(bot, bot));
    EXPECT_EQ(World().Gravity(), Vec3(0, -20, 0));
    EXPECT_FALSE(World().QueriesHitTriggers());

    PhysicsSettings wrong;
    wrong.SetName("Wrong");
    // A gravity unlike the current one, so that a partly applied asset would show: the unknown
    // layer name must be noticed before anything is changed.
    wrong.Gravity = {0, 5, 0};
    wrong.IgnoredLayerPairs = {{"Bot", "Nowhere"}};
    try {
        World().Apply(wrong);
        ADD_FAILURE() << "an unknown layer must throw";
    } catch (const std::invalid_argument& e) {
        EXPECT_THAT(std::string(e.what()), ::testing::HasSubstr("Nowhere"));
    }
    EXPECT_EQ(World().Gravity(), Vec3(0, -20, 0)) << "kept";
    // Values below one iteration are raised to one.
    World().SetSolverIterations(0);
    EXPECT_EQ(World().SolverIterations(), 1);
}

}  // namespace

namespace {

// The buffer forms give what the list forms give, cut to the buffer.
TEST_F(QueryTest, BufferQueriesWriteTheListsFirstEntriesAndTheirCount) {
    // One pair of buffers serves all cases and is never cleared, so entries past a returned count
    // may be left over from an earlier query; the helpers read only the first count entries.
    std::vector<Collider*> colliders(8);
    std::vector<RaycastHit> hits(8);
    struct Case {
        const char* Name;
        std::function<std::vector<std::string>()> List;
        std::function<std::vector<std::string>(size_t)> Buffer;  // with room for n
    };
    auto names = [&](int count, size_t room) {
        // A count larger than the room would mean that the query reported entries it could not
        // write.
        EXPECT_LE(size_t(count), room);
        return Names(std::vector<Collider*>(colliders.begin(), colliders.begin() + count));
    };
    const std::vector<Case> cases = {
        {"ray all",
         [&] {
             return Names(World().RaycastAll({-5, 0, 0}, {1, 0, 0}));
         },
         [&](size_t n) {
             const int count = World().RaycastAll({-5, 0, 0}, {1, 0, 0}, std::span(hits.data(), n));
             EXPECT_LE(size_t(count), n);
             return Names(std::vector<RaycastHit>(hits.begin(), hits.begin() + count));
         }},
        {"box overlap",
         [&] {
             // The box runs from -3 to 13 and so takes in the whole row.
             return Names(World().OverlapBox({5, 0, 0}, {8, 1, 1}));
         },
         [&](size_t n) {
             return names(World().OverlapBox({5, 0, 0}, {8, 1, 1}, Quat{1, 0, 0, 0}, std::span(colliders.data(), n)),
                          n);
         }},
        {"sphere overlap",
         [&] {
             return Names(World().OverlapSphere({6, 0, 0}, 3.f));
         },
         [&](size_t n) {
             return names(World().OverlapSphere({6, 0, 0}, 3.f, std::span(colliders.data(), n)), n);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const std::vector<std::string> all = c.List();
        // At least three entries are needed for the room of two below to really cut the list.
        ASSERT_GE(all.size(), 3u);
        EXPECT_EQ(c.Buffer(8), all);
        EXPECT_EQ(c.Buffer(2), std::vector<std::string>(all.begin(), all.begin() + 2));
        // With no room the query must write nothing and return zero.
        EXPECT_TRUE(c.Buffer(0).empty());
    }
}

TEST_F(QueryTest, SphereCastsStopWhereTheSweptSphereFirstTouchesBoxFacesEdgesAndPlanes) {
    const int groundLayer = Layers::NameToLayer("Ground");
    // The slab and the floor are on the Ground layer and the casts use this mask, so the fixture's
    // row cannot get in the way.
    const uint32_t ground = Layers::GetMask({"Ground"});
    const Quat turn = glm::angleAxis(glm::radians(30.f), Vec3{0, 1, 0});
    const Vec3 centre{20, 0, 0};
    SceneObject& slab = MakeObject("Slab", centre, groundLayer);  // 4 x 1 x 4, turned 30 degrees
    slab.GetTransform().SetRotation(turn);
    slab.AddComponent<BoxCollider>().SetSize({4, 1, 4});
    MakeObject("Floor", {0, -3, 0}, groundLayer).AddComponent<PlaneCollider>();
    // Turns a point given in the slab's own axes into world space, so the cases can be written as
    // if the slab were not turned.
    auto at = [&](Vec3 local) { return centre + turn * local; };
    struct Case {
        const char* Name;
        Vec3 From, Direction;
        const char* Expected;
        float Distance;
        Vec3 Normal;
        float Tolerance;
    };
    const float radius = 0.5f;
    // At the edge the sphere (0.3 beyond the top face's side) meets the box's rounded edge, whose
    // rounding is Bullet's margin (0.04): centre 0.54 from the rounding's axis.
    const float edgeRise = 0.46f + std::sqrt(0.54f * 0.54f - 0.34f * 0.34f);
    // Distances are those of the sphere's centre. Onto the top face it stops at y = 0.5 + 0.5, so
    // 5 - 1 = 4; onto the side at 2 + 0.5, so 6 - 2.5 = 3.5. On the edge, the rounding's axis is
    // 2.3 - 1.96 = 0.34 to the side, so edgeRise is about 0.88 and the distance 4.12. At 2.6 the
    // sphere clears the slab by 0.1 and reaches the floor at -3, stopping at -2.5.
    const std::vector<Case> cases = {
        {"down onto the top face", at({0.5f, 5, 1}), Vectors::Down, "Slab", 4.f, {0, 1, 0}, 1e-3f},
        {"along the turned box onto its side face", at({6, 0, 0.5f}), turn * Vec3{-1, 0, 0}, "Slab", 3.5f,
         turn * Vec3{1, 0, 0}, 1e-3f},
        {"down past the side onto its edge", at({2.3f, 5, 0}), Vectors::Down, "Slab", 5.f - edgeRise,
         glm::normalize(turn * Vec3{0.34f, edgeRise - 0.46f, 0}), 0.02f},
        {"down beside the box onto the floor", at({2.6f, 5, 0}), Vectors::Down, "Floor", 7.5f, {0, 1, 0}, 1e-3f},
        {"down onto the floor far out", {40, 10, 40}, Vectors::Down, "Floor", 12.5f, {0, 1, 0}, 1e-3f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        auto hit = World().SphereCast(c.From, radius, c.Direction, PhysicsWorld::Unlimited, ground);
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->Collider->Name(), c.Expected);
        EXPECT_NEAR(hit->Distance, c.Distance, c.Tolerance);
        EXPECT_NEAR(glm::dot(hit->Normal, c.Normal), 1.f, 10 * c.Tolerance);
        // Each direction in the table has unit length, so the distance leads straight to the
        // centre at the moment of contact.
        const Vec3 centreThen = c.From + c.Direction * hit->Distance;
        EXPECT_NEAR(glm::distance(hit->Point, centreThen), radius, 10 * c.Tolerance) << "the point is on the sphere";
    }
    EXPECT_FALSE(World().SphereCast(at({0, 5, 0}), radius, Vectors::Up, PhysicsWorld::Unlimited, ground))
        << "moving away from everything";
}

// Overlaps against many shapes placed at random, checked against the shapes' exact geometry.
// Shapes within a tenth of a unit of touching are left out: Bullet rounds box edges by its margin.
TEST_F(PhysicsTest, OverlapsAgreeWithTheExactShapesWhereverTheyAreClearlyInOrOut) {
    World().SetGravity({0, 0, 0});
    enum class Kind { Sphere, Box, Capsule };
    // What the test remembers of each collider, so that the expected answer can be worked out
    // without asking the physics world. The name links it to the query's results and must be
    // unique.
    struct Solid {
        std::string Name;
        Kind Shape;
        Vec3 Centre;
        Quat Rotation;
        Vec3 Half;  // box half extents; x is the radius of a sphere or capsule, y a capsule's half segment
    };
    // A fixed seed repeats the same scene and queries on each run, so a failure can be reproduced
    // from the printed query number and name.
    std::mt19937 random(12345);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    auto anyRotation = [&] {
        return glm::normalize(Quat{uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1)});
    };
    auto anywhere = [&] { return Vec3{uniform(-8, 8), uniform(-8, 8), uniform(-8, 8)}; };
    std::vector<Solid> solids;
    for (int i = 0; i < 36; ++i) {
        // The kinds take turns, which gives twelve of each among the 36.
        Solid s{"S" + std::to_string(i), Kind(i % 3), anywhere(), anyRotation(), {}};
        SceneObject& o = MakeObject(s.Name, s.Centre);
        o.GetTransform().SetRotation(s.Rotation);
        if (s.Shape == Kind::Sphere) {
            s.Half = Vec3{uniform(0.2f, 1.5f), 0, 0};
            o.AddComponent<SphereCollider>().SetRadius(s.Half.x);
        } else if (s.Shape == Kind::Box) {
            s.Half = Vec3{uniform(0.2f, 2), uniform(0.2f, 2), uniform(0.2f, 2)};
            o.AddComponent<BoxCollider>().SetSize(s.Half * 2.f);
        } else {
            s.Half = Vec3{uniform(0.2f, 0.8f), uniform(0.2f, 1.5f), 0};
            auto& capsule = o.AddComponent<CapsuleCollider>();
            capsule.SetRadius(s.Half.x);
            // The collider's height includes both caps while Half.y covers only half the straight
            // part: radius 0.5 and half segment 1 make a height of 3.
            capsule.SetHeight(2 * (s.Half.x + s.Half.y));
        }
        // Nine of the solids, three of each kind, get a body; the rest stay static, so both sorts
        // are queried.
        if (i % 4 == 1) o.AddComponent<Rigidbody>().SetKinematic(true);  // a body of one collider
        solids.push_back(s);
    }
    // Two bodies of two boxes each (compound shapes).
    for (int i = 0; i < 2; ++i) {
        SceneObject& body = MakeObject("K" + std::to_string(i), anywhere());
        body.GetTransform().SetRotation(anyRotation());
        for (const char* part : {"a", "b"}) {
            SceneObject& child = SceneObject::Create(body.Name() + part, &body.GetTransform());
            child.GetTransform().SetLocalPosition({uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f), uniform(-1.5f, 1.5f)});
            child.GetTransform().SetLocalRotation(anyRotation());
            const Vec3 half{uniform(0.3f, 1.2f), uniform(0.3f, 1.2f), uniform(0.3f, 1.2f)};
            child.AddComponent<BoxCollider>().SetSize(half * 2.f);
            solids.push_back(
                {child.Name(), Kind::Box, child.GetTransform().Position(), child.GetTransform().Rotation(), half});
        }
        body.AddComponent<Rigidbody>().SetKinematic(true);
    }
    // Without gravity and with each body kinematic, this step moves nothing, so the remembered
    // poses stay exact.
    StepFrames(1, 0.02f);

    // Signed distance from a point to a box (negative inside).
    auto toBox = [](Vec3 p, Vec3 centre, Quat rotation, Vec3 half) {
        // Undoing the rotation puts the point in the box's own axes, where the box is symmetric
        // about zero and one corner stands for all. With half extents of 1, (2, 0.5, 0) gives 1,
        // while (0.7, 0, 0) lies inside and gives -0.3, the way to the nearest face.
        const Vec3 local = glm::inverse(rotation) * (p - centre);
        const Vec3 out = glm::max(glm::abs(local) - half, Vec3(0));
        if (out != Vec3(0)) return glm::length(out);
        const Vec3 in = half - glm::abs(local);
        return -std::min(in.x, std::min(in.y, in.z));
    };
    // Largest separation of two boxes over the separating axes (at most 0 when they overlap).
    auto boxesApart = [](Vec3 ca, Quat ra, Vec3 ha, Vec3 cb, Quat rb, Vec3 hb) {
        const std::array<Vec3, 3> a{ra * Vec3{1, 0, 0}, ra * Vec3{0, 1, 0}, ra * Vec3{0, 0, 1}};
        const std::array<Vec3, 3> b{rb * Vec3{1, 0, 0}, rb * Vec3{0, 1, 0}, rb * Vec3{0, 0, 1}};
        // Up to 15 candidate axes: three face normals of each box and the nine cross products of
        // their edges. Nearly parallel edges are left out, as their product has no usable
        // direction and the face normals already cover that case.
        std::vector<Vec3> axes(a.begin(), a.end());
        axes.insert(axes.end(), b.begin(), b.end());
        for (const Vec3& x : a)
            for (const Vec3& y : b)
                if (glm::length(glm::cross(x, y)) > 1e-3f) axes.push_back(glm::normalize(glm::cross(x, y)));
        float apart = -1e9f;
        for (const Vec3& axis : axes) {
            float reach = 0;
            for (int i = 0; i < 3; ++i)
                reach +=
                    ha[i] * std::abs(glm::dot(a[size_t(i)], axis)) + hb[i] * std::abs(glm::dot(b[size_t(i)], axis));
            // The distance of the centres along the axis, less both boxes' reach along it. A
            // single positive axis proves the boxes apart, hence the maximum. The sign is exact,
            // but for separate boxes the value can be less than the true distance, which only
            // makes the test skip more pairs.
            apart = std::max(apart, std::abs(glm::dot(cb - ca, axis)) - reach);
        }
        return apart;
    };
    // Walks the capsule's core line, from one end at t = -1 through the centre at 0 to the other
    // end at 1.
    auto segment = [](const Solid& s, float t) { return s.Centre + s.Rotation * Vec3{0, s.Half.y * t, 0}; };
    // How far a solid is from a query sphere or box (negative when they overlap).
    auto gapToSphere = [&](const Solid& s, Vec3 c, float r) {
        if (s.Shape == Kind::Box) return toBox(c, s.Centre, s.Rotation, s.Half) - r;
        if (s.Shape == Kind::Sphere) return glm::distance(c, s.Centre) - s.Half.x - r;
        const Vec3 a = segment(s, -1), b = segment(s, 1);
        // Projects the centre onto the core line and clamps to its ends. The half segment is at
        // least 0.2, so the divisor is never zero.
        const float t = std::clamp(glm::dot(c - a, b - a) / glm::dot(b - a, b - a), 0.f, 1.f);
        return glm::distance(c, a + (b - a) * t) - s.Half.x - r;
    };
    auto gapToBox = [&](const Solid& s, Vec3 c, Quat q, Vec3 h) {
        if (s.Shape == Kind::Box) return boxesApart(s.Centre, s.Rotation, s.Half, c, q, h);
        if (s.Shape == Kind::Sphere) return toBox(s.Centre, c, q, h) - s.Half.x;
        float nearest = 1e9f;  // the signed distance is convex along the segment: fine samples suffice
        // The 401 samples of a core line at most 3 long lie at most 0.0075 apart, so the error
        // stays far below the 0.1 that is skipped anyway.
        for (int i = 0; i <= 400; ++i) nearest = std::min(nearest, toBox(segment(s, i / 200.f - 1), c, q, h));
        return nearest - s.Half.x;
    };

    int checked = 0, found = 0;
    for (int q = 0; q < 300; ++q) {
        // Even queries are boxes and odd ones spheres; a sphere takes only the first half extent
        // as its radius.
        const bool box = q % 2 == 0;
        const Vec3 c = anywhere();
        const Quat rotation = anyRotation();
        const Vec3 half{uniform(0.2f, 4), uniform(0.2f, 4), uniform(0.2f, 4)};
        const std::vector<Collider*> hits =
            box ? World().OverlapBox(c, half, rotation) : World().OverlapSphere(c, half.x);
        for (const Solid& s : solids) {
            const float gap = box ? gapToBox(s, c, rotation, half) : gapToSphere(s, c, half.x);
            if (std::abs(gap) < 0.1f) continue;
            const bool hit = std::any_of(hits.begin(), hits.end(), [&](Collider* h) { return h->Name() == s.Name; });
            EXPECT_EQ(hit, gap < 0) << (box ? "box " : "sphere ") << q << " and " << s.Name << ", gap " << gap;
            ++checked;
            found += hit;
        }
    }
    // There are 300 queries against 40 solids, 12000 pairs. These two limits keep the test from
    // passing because nearly all pairs were skipped or nothing was ever hit.
    EXPECT_GT(checked, 9000);
    EXPECT_GT(found, 300) << "the queries meet many of the shapes";
}

TEST_F(PhysicsTest, BoxOverlapMeetsACapsuleNearerInItsMiddleThanAtItsEnds) {
    // A capsule lying across a box's edge, from (3, 1.2) to (1.2, 3): its middle passes 1.56 from
    // the box (1.61 from the box's core inside its rounded edges), its ends 2 away.
    SceneObject& o = MakeObject("Across", {2.1f, 2.1f, 0});
    o.GetTransform().SetRotation(glm::angleAxis(glm::radians(45.f), Vec3{0, 0, 1}));
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetRadius(1.7f);
    // The half segment 1.2728 is 0.9 times the square root of 2, which puts the ends 0.9 to each
    // side of the centre in X and Y. With a radius of 1.7 the middle reaches the box at 1.56, but
    // the ends, 2 away, do not, so testing the ends alone would miss it.
    capsule.SetHeight(2 * (1.7f + 1.2728f));
    EXPECT_EQ(World().OverlapBox({0, 0, 0}, {1, 1, 1}).size(), 1u);
    // Here the rounding decides: the sharp edge would be 1.697 away, just within the radius of
    // 1.7, but the rounded one is 1.754 - 0.04 = 1.714 away, just outside it.
    EXPECT_TRUE(World().OverlapBox({-0.1f, -0.1f, 0}, {1, 1, 1}).empty()) << "0.14 farther off";
}

}  // namespace
