// Bodies under gravity on a mesh ground, velocity changes, rotation locks and transform sync.
#include "platform/nav/NavSurface.h"
#include "platform/physics/PlaneCollider.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace Platform;
using Testing::PhysicsTest;

// Checks the fall in two stages: after 0.1 s only the direction of motion, after 4 s more the
// resting heights. The two bodies start 3 apart on x, so neither touches the other and the
// capsule's x must stay at 0.
TEST_F(PhysicsTest, BodiesFallAndRestOnMeshGround) {
    MakeGround();
    SceneObject& capsule = MakeObject("Capsule", {0, 5, 0});
    auto& cap = capsule.AddComponent<CapsuleCollider>();  // radius 0.5, height 2
    cap.SetCenter({0, 1, 0});                             // pivot at the feet
    capsule.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
    SceneObject& box = MakeObject("Box", {3, 3, 0});
    box.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    auto& boxBody = box.AddComponent<Rigidbody>();

    StepFrames(5, 0.02f);
    EXPECT_LT(capsule.GetTransform().Position().y, 5.f) << "falls under gravity";
    StepFrames(200, 0.02f);
    EXPECT_NEAR(capsule.GetTransform().Position().y, 0.f, 0.05f) << "feet rest on the ground";
    // The transform sits at the box's centre, so a 1 high box at rest reads 0.5. The capsule reads
    // 0 instead, because its centre is raised by 1, which is half its height of 2.
    EXPECT_NEAR(box.GetTransform().Position().y, 0.5f, 0.05f);
    EXPECT_NEAR(glm::length(boxBody.Velocity()), 0.f, 0.05f);
    EXPECT_NEAR(capsule.GetTransform().Position().x, 0.f, 1e-3f);
}

TEST_F(PhysicsTest, VelocityChangeIgnoresMassAndMovesTheBody) {
    World().SetGravity({0, 0, 0});
    SceneObject& heavy = MakeObject("Heavy", {0, 0, 0});
    heavy.AddComponent<SphereCollider>();
    auto& body = heavy.AddComponent<Rigidbody>();
    body.SetMass(50.f);
    // Read back before any step, so the change has to reach the velocity directly and not wait for
    // the simulation. Treated as an impulse, 5 on a mass of 50 would give only 0.1.
    body.AddVelocityChange({0, 0, 5});
    EXPECT_NEAR(body.Velocity().z, 5.f, 1e-4f) << "at once, whatever the mass";
    body.AddVelocityChange({1, 0, 0});
    EXPECT_NEAR(body.Velocity().x, 1.f, 1e-4f);
    // Over one second the distance equals the speed, so z must reach 5 and x 1. The second change
    // therefore has to add to the first and not replace it.
    StepFrames(50, 0.02f);  // one second
    EXPECT_NEAR(heavy.GetTransform().Position().z, 5.f, 0.01f);
    EXPECT_NEAR(heavy.GetTransform().Position().x, 1.f, 0.01f);
}

TEST_F(PhysicsTest, FrozenRotationAxesStayFixed) {
    World().SetGravity({0, 0, 0});
    SceneObject& o = MakeObject("Spinner", {0, 0, 0});
    o.AddComponent<BoxCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.SetFreezeRotation(true, false, true);
    // The spin asks for all three axes, but x and z are locked, and the x part must read 0 even
    // before a step. The free y part turns 2 * 0.4 s = 0.8 radians, which gives forward.x a size
    // of about sin 0.8 = 0.72. The absolute value keeps the check independent of the turning
    // direction.
    body.SetAngularVelocity({3, 2, 3});
    EXPECT_NEAR(body.AngularVelocity().x, 0.f, 1e-6f);
    StepFrames(20, 0.02f);
    Vec3 forward = o.GetTransform().Forward();
    Vec3 up = o.GetTransform().Up();
    EXPECT_NEAR(up.y, 1.f, 1e-3f) << "only yaw is free";
    EXPECT_GT(std::abs(forward.x), 0.3f) << "yaw turned the body";

    // A locked capsule set down tilted on a box edge does not tip over.
    World().SetGravity({0, -9.81f, 0});
    MakeGround();
    SceneObject& edge = MakeObject("Edge", {0, 0.5f, 5});
    edge.AddComponent<BoxCollider>().SetSize({1, 1, 1});
    // The box top is at y 1 and its side at x 0.5, so the capsule's foot starts on the surface
    // only 0.05 from the edge. With all three axes locked, its up vector must not change, whatever
    // the contact does.
    SceneObject& leaner = MakeObject("Leaner", {0.45f, 1.0f, 5});
    leaner.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
    leaner.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
    StepFrames(100, 0.02f);
    EXPECT_NEAR(leaner.GetTransform().Up().y, 1.f, 1e-4f);
}

TEST_F(PhysicsTest, MovingTheTransformTeleportsBodiesAndMovesStaticColliders) {
    MeshCollider& ground = MakeGround();
    SceneObject& o = MakeObject("Body", {0, 0.5f, 0});
    o.AddComponent<BoxCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    // The simulation has already written poses to the transform by the time it is moved by hand.
    // The next step must take the new position as input and not overwrite it with the old
    // simulated one.
    StepFrames(10, 0.02f);
    o.GetTransform().SetPosition({8, 0.5f, 8});
    StepFrames(1, 0.02f);
    EXPECT_NEAR(body.Position().x, 8.f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().Position().z, 8.f, 1e-3f);

    SceneObject& wall = MakeObject("Wall", {0, 1, -5});
    wall.AddComponent<BoxCollider>();
    // Casts again on each call, so the same expression sees the wall first and the ground after
    // the move. The ASSERT_TRUE before each use guards the dereference of an empty result.
    auto down = [&] { return World().Raycast({0, 10, -5}, Vectors::Down); };
    ASSERT_TRUE(down());
    EXPECT_EQ(&down()->Collider->GetObject(), &wall);
    wall.GetTransform().SetPosition({0, 1, -10});
    // No frame runs between the move and the cast, so this call alone brings the static collider's
    // new place into the world.
    World().SyncTransforms();
    ASSERT_TRUE(down());
    EXPECT_EQ(down()->Collider, &ground) << "the ray now reaches the ground";
}

TEST_F(PhysicsTest, KinematicBodyFollowsTransformAndPushesDynamicOnes) {
    World().SetGravity({0, 0, 0});
    SceneObject& pusher = MakeObject("Pusher", {-3, 0, 0});
    pusher.AddComponent<BoxCollider>();
    pusher.AddComponent<Rigidbody>().SetKinematic(true);
    SceneObject& ball = MakeObject("Ball", {0, 0, 0});
    ball.AddComponent<SphereCollider>();
    ball.AddComponent<Rigidbody>();
    // Sixty moves of 0.1 take the pusher from -3 to 3. Each move is followed by a step, so the
    // ball meets a body that advances in small strides. The pusher's front face ends at 3.5, which
    // is why the ball has to be past 3.4.
    for (int i = 0; i < 60; ++i) {
        pusher.GetTransform().Translate({0.1f, 0, 0});
        StepFrames(1, 0.02f);
    }
    EXPECT_NEAR(pusher.GetTransform().Position().x, 3.f, 1e-3f);
    EXPECT_GT(ball.GetTransform().Position().x, 3.4f) << "pushed ahead of the pusher";
}

TEST_F(PhysicsTest, DisabledBodyLeavesTheWorldAndKeepsItsVelocity) {
    World().SetGravity({0, 0, 0});
    SceneObject& o = MakeObject("Body", {0, 0, 0});
    o.AddComponent<SphereCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.SetVelocity({1, 0, 0});
    EXPECT_EQ(World().BodyCount(), 1);
    body.SetEnabled(false);
    EXPECT_EQ(World().BodyCount(), 0);
    // The velocity of 1 would move the object 0.2 in these ten frames if the body were still
    // simulated. The same ten frames after enabling give exactly that 0.2, so time spent disabled
    // is not made up later.
    StepFrames(10, 0.02f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 0.f);
    ASSERT_TRUE(World().Raycast({0, 5, 0}, Vectors::Down)) << "its collider is static now";
    body.SetEnabled(true);
    EXPECT_NEAR(body.Velocity().x, 1.f, 1e-5f);
    StepFrames(10, 0.02f);
    EXPECT_NEAR(o.GetTransform().Position().x, 0.2f, 1e-3f);
}

}  // namespace

namespace {

using namespace Platform;
using Testing::PhysicsTest;

TEST_F(PhysicsTest, SwappingTheMaterialChangesFrictionAndBounce) {
    MakeGround();
    PhysicsMaterial ice, rubber;
    ice.Friction = 0.f;
    rubber.Bounce = 1.f;
    rubber.Friction = 1.f;

    // Two boxes pushed along the ground: the icy one slides further.
    auto slide = [&](float z) -> SceneObject& {
        SceneObject& o = MakeObject("Slider", {0, 0.5f, z});
        o.AddComponent<BoxCollider>();
        // With rotation locked the boxes can't tip or tumble, so the distance travelled depends on
        // sliding friction alone.
        o.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
        return o;
    };
    SceneObject& icy = slide(0);
    SceneObject& rough = slide(3);
    icy.GetComponent<BoxCollider>()->SetMaterial(&ice);  // swapped after joining the world
    rough.GetComponent<BoxCollider>()->SetMaterial(&rubber);
    // Lets both boxes settle on the ground with their new materials before they are pushed.
    StepFrames(5, 0.02f);
    icy.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    rough.GetComponent<Rigidbody>()->SetVelocity({4, 0, 0});
    StepFrames(100, 0.02f);
    // Without friction, 4 units per second for 2 s is 8, so 6 leaves a margin. For the rough box,
    // a friction coefficient of 1 under 9.81 gravity stops it after about 16 / 19.62 = 0.8. The
    // limit of 2.5 leaves room for a weaker effective friction.
    EXPECT_GT(icy.GetTransform().Position().x, 6.f);
    EXPECT_LT(rough.GetTransform().Position().x, 2.5f);

    // A bouncy ball comes back up; a plain one stays down.
    SceneObject& ball = MakeObject("Ball", {-10, 3, -8});
    ball.AddComponent<SphereCollider>().SetMaterial(&rubber);
    ball.AddComponent<Rigidbody>();
    // lowest is the smallest height so far and afterLow the greatest height since then. Every new
    // low restarts afterLow, so the starting height of 3 can't pass for a bounce. For heights 1.7,
    // 0.5, 0.9, 1.6 the result is lowest 0.5 and afterLow 1.6.
    float lowest = 10.f, afterLow = 0.f;
    // 80 frames are 1.6 s. Falling from 3 to about 0.5 takes roughly 0.7 s, which leaves enough
    // time to climb back above 1.5.
    for (int i = 0; i < 80; ++i) {
        StepFrames(1, 0.02f);
        float y = ball.GetTransform().Position().y;
        if (y < lowest) {
            lowest = y;
            afterLow = y;
        }
        afterLow = std::max(afterLow, y);
    }
    EXPECT_LT(lowest, 0.7f);
    EXPECT_GT(afterLow, 1.5f) << "bounced";
}

TEST_F(PhysicsTest, InterpolatedPosesLieBetweenStepsAndAreRestored) {
    World().SetGravity({0, 0, 0});
    SceneObject& o = MakeObject("Mover", {0, 0, 0});
    o.AddComponent<SphereCollider>();
    auto& body = o.AddComponent<Rigidbody>();
    body.SetInterpolate(true);
    body.SetVelocity({1, 0, 0});
    StepFrames(3, 0.03f);  // 0.09 s: four steps, 0.01 s left over
    const float stepped = o.GetTransform().Position().x;
    EXPECT_NEAR(stepped, 0.08f, 1e-4f);
    // Four steps of 0.02 put the body at 0.08, with the step before at 0.06. The 0.01 s left over
    // is half a step, so the transform shows 0.07 until the matching End call puts the stepped
    // pose back.
    World().BeginInterpolatedPoses();
    EXPECT_NEAR(o.GetTransform().Position().x, 0.07f, 1e-3f) << "half way between the last two steps";
    World().EndInterpolatedPoses();
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, stepped);
    // The 0.01 s left over plus 0.03 makes two more steps, from 0.08 to 0.12. Had the interpolated
    // pose been taken for a move by hand, the body would have restarted from 0.07 and ended at
    // 0.11.
    StepFrames(1, 0.03f);
    EXPECT_NEAR(o.GetTransform().Position().x, 0.12f, 1e-4f) << "drawing did not teleport the body";
}

TEST_F(PhysicsTest, DebugViewDrawsEveryCollider) {
    MakeGround(5);
    MakeObject("Box", {0, 2, 0}).AddComponent<BoxCollider>();
    std::vector<DebugLine> lines;
    World().CollectDebugLines(lines);
    // Two ground triangles (3 edges each) and the box's 12 edges at least.
    EXPECT_GE(lines.size(), 18u);
    bool boxTop = false;
    // A box of height 1 centred at y 2 has its top at 2.5. Both ends must lie at that height, so
    // an upright edge that only touches the top doesn't count.
    for (const DebugLine& l : lines) boxTop |= std::abs(l.From.y - 2.5f) < 1e-3f && std::abs(l.To.y - 2.5f) < 1e-3f;
    EXPECT_TRUE(boxTop);
}

TEST_F(PhysicsTest, ComponentsAreKnownByNameWithTheirFields) {
    struct Case {
        const char* Type;
        std::vector<const char*> Fields;
    };
    // These strings are looked up exactly as written, so renaming a type or a field listed here
    // fails the test. The field lists are only a selection for some types: MeshCollider, for one,
    // is checked for its two lists alone.
    const std::vector<Case> cases = {
        {"Platform::Rigidbody", {"_mass", "_isKinematic", "_drag", "_freezeRotationY", "_interpolate"}},
        {"Platform::BoxCollider", {"_center", "_isTrigger", "_material", "_size"}},
        {"Platform::SphereCollider", {"_center", "_radius"}},
        {"Platform::CapsuleCollider", {"_radius", "_height", "_axis"}},
        {"Platform::MeshCollider", {"_vertices", "_indices"}},
        {"Platform::PhysicsMaterial", {"Friction", "Bounce"}},
    };
    for (const Case& c : cases) {
        const TypeInfo* type = TypeRegistry::Find(c.Type);
        // Stops the test at an unknown type, since the lines below dereference the pointer. A
        // missing field is only recorded, so the remaining ones are still checked.
        ASSERT_NE(type, nullptr) << c.Type;
        EXPECT_TRUE(type->IsCreatable()) << c.Type;
        for (const char* f : c.Fields) EXPECT_NE(type->FindField(f), nullptr) << c.Type << "." << f;
    }
}

}  // namespace

namespace {

using namespace Platform;
using Testing::PhysicsTest;

TEST_F(PhysicsTest, AddingAndRemovingABodyMovesItsCollidersBetweenStaticAndDynamic) {
    MakeGround();
    SceneObject& o = MakeObject("Crate", {0, 3, 0});
    o.AddComponent<BoxCollider>();
    SceneObject& lid = SceneObject::Create("Lid", &o.GetTransform());
    // 0.75 is the crate's half height of 0.5 plus the lid's 0.25, so the lid lies flush on top.
    // The same offset explains the later height of 1.25 with the crate at 0.5.
    lid.GetTransform().SetLocalPosition({0, 0.75f, 0});
    lid.AddComponent<BoxCollider>().SetSize({1, 0.5f, 1});
    StepFrames(10, 0.02f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 3.f) << "static without a body";
    auto& body = o.AddComponent<Rigidbody>();
    EXPECT_EQ(World().BodyCount(), 1);
    EXPECT_EQ(body.GetObject().GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
    // The lid has no body of its own, so its collider must attach to the one on its parent. It was
    // there before the body was added, which means adding a body has to gather existing child
    // colliders too.
    EXPECT_EQ(lid.GetComponent<BoxCollider>()->AttachedRigidbody(), &body);
    StepFrames(150, 0.02f);
    EXPECT_NEAR(o.GetTransform().Position().y, 0.5f, 0.05f) << "both boxes fell as one";
    EXPECT_NEAR(lid.GetTransform().Position().y, 1.25f, 0.05f);
    Destroy(body);
    // The count is read only after a frame has passed since Destroy, so the test doesn't require
    // the body to vanish at once.
    StepFrames(1, 0.02f);
    EXPECT_EQ(World().BodyCount(), 0);
    o.GetTransform().SetPosition({0, 5, 0});
    StepFrames(10, 0.02f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().y, 5.f) << "static again";
    auto top = World().Raycast({0, 10, 0}, Vectors::Down);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->Collider->Name(), "Lid");
    // Crate at 5, lid centre 0.75 higher, half a lid of 0.25 on top: 6. The child collider has
    // followed its parent's transform although no body links them any more.
    EXPECT_NEAR(top->Point.y, 6.f, 1e-3f);
}

}  // namespace

namespace {

using namespace Platform;
using Testing::PhysicsTest;

TEST_F(PhysicsTest, MeshWithIndicesOutsideItsVerticesIsRefusedOrTrimmed) {
    SceneObject& o = SceneObject::Create("BadMesh");
    // Kept inactive while the mesh data is put in place, so that the collider is first built on
    // activation, from the lists written below.
    o.SetActive(false);
    auto& mesh = o.AddComponent<MeshCollider>();
    const std::array<Vec3, 3> v{Vec3{-5, 0, -5}, Vec3{5, 0, -5}, Vec3{0, 0, 5}};
    // Two triangles over three vertices: 0, 2, 1 is valid and its winding faces up, while 0, 1, 7
    // names a vertex that doesn't exist. SetMesh rejects the whole list because of it.
    const std::array<int32_t, 6> bad{0, 2, 1, 0, 1, 7};
    EXPECT_THROW(mesh.SetMesh(v, bad), std::invalid_argument);
    // Content writes the lists directly: the bad triangle is left out and reported.
    const TypeInfo& type = mesh.Type();
    *static_cast<std::vector<Vec3>*>(type.FindField("_vertices")->Access(&mesh)) = {v.begin(), v.end()};
    *static_cast<std::vector<int32_t>*>(type.FindField("_indices")->Access(&mesh)) = {bad.begin(), bad.end()};
    o.SetActive(true);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "BadMesh"));
    // The point x 0, z 0 lies inside the valid triangle, so the ray can only hit if that triangle
    // survived.
    EXPECT_TRUE(World().Raycast({0, 3, 0}, Vectors::Down)) << "the good triangle still collides";
}

}  // namespace

// The simulation owns a free body's world pose: a moving parent carries kinematic children and
// plain transforms along, never a dynamic body.
TEST_F(PhysicsTest, MovingParentCarriesKinematicChildrenAndTransformsButNotFreeBodies) {
    World().SetGravity({0, 0, 0});
    // Runs the same scene under both kinds of parent, since a parent's motion reaches the children
    // either from a plain transform or from one that also drives a body.
    for (bool parentIsBody : {false, true}) {
        SCOPED_TRACE(parentIsBody ? "kinematic parent body" : "plain parent");
        SceneObject& root = MakeObject("Root", {0, 0, 0});
        if (parentIsBody) {
            root.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
            root.AddComponent<Rigidbody>().SetKinematic(true);
        }
        auto child = [&](const char* name, Vec3 at) -> SceneObject& {
            SceneObject& o = MakeObject(name, at);
            // The root is still at the origin here, so a child's local and world positions are the
            // same numbers.
            o.GetTransform().SetParent(&root.GetTransform());
            return o;
        };
        SceneObject& free = child("Free", {0, 5, 0});
        free.AddComponent<SphereCollider>().SetRadius(0.25f);
        free.AddComponent<Rigidbody>();
        SceneObject& carried = child("Carried", {0, -5, 0});
        carried.AddComponent<SphereCollider>().SetRadius(0.25f);
        carried.AddComponent<Rigidbody>().SetKinematic(true);
        SceneObject& plain = child("Plain", {0, 10, 0});
        StepFrames(1, 0.02f);
        for (int i = 0; i < 50; ++i) {
            root.GetTransform().Translate({0.1f, 0, 0});
            StepFrames(1, 0.02f);
        }
        EXPECT_NEAR(root.GetTransform().Position().x, 5.f, 1e-3f);
        // To stay at world x 0 under a root at 5, the free body's local x has to become -5.
        // Transform and body are checked separately, as either could drift from the other.
        EXPECT_NEAR(free.GetTransform().Position().x, 0.f, 1e-3f) << "not dragged along";
        EXPECT_NEAR(free.GetComponent<Rigidbody>()->Position().x, 0.f, 1e-3f);
        EXPECT_NEAR(carried.GetTransform().Position().x, 5.f, 1e-3f);
        EXPECT_NEAR(carried.GetComponent<Rigidbody>()->Position().x, 5.f, 1e-3f);
        EXPECT_NEAR(plain.GetTransform().Position().x, 5.f, 1e-3f);
        // Its own transform set under the moved parent still teleports it.
        free.GetTransform().SetLocalPosition({1, 5, 0});
        // Local x 1 under the root at 5 is world x 6. The step must accept this as a new pose,
        // though it ignored the parent's motion before.
        StepFrames(1, 0.02f);
        EXPECT_NEAR(free.GetTransform().Position().x, 6.f, 1e-3f);
        // Clears this pass's objects, and the extra frame lets the removal finish, before the next
        // pass builds the same names at the same places.
        Destroy(root);
        StepFrames(1, 0.02f);
    }
}

// Flat ground as a plane: bodies rest on it beyond its authored extent, a Rigidbody above it does
// not carry it, casts over it stay finite, and navigation builds its ground on the extent.
TEST_F(PhysicsTest, PlaneGroundHoldsBodiesEverywhereAndNavigationWalksItsExtent) {
    SceneObject& ground = MakeObject("Ground", {0, 0, 0}, Layers::NameToLayer("Ground"));
    auto& plane = ground.AddComponent<PlaneCollider>();
    plane.SetSize({20, 20});
    ground.AddComponent<Rigidbody>().SetKinematic(true);  // does not carry it: a plane is always static
    EXPECT_EQ(plane.AttachedRigidbody(), nullptr);
    SceneObject& near = MakeObject("Near", {0, 3, 0});
    near.AddComponent<SphereCollider>().SetRadius(0.5f);
    near.AddComponent<Rigidbody>();
    // The 20 by 20 extent reaches 10 from the centre on each side, so this sphere comes down far
    // outside it and must still rest at its radius of 0.5.
    SceneObject& far = MakeObject("Far", {500, 3, -800});
    far.AddComponent<SphereCollider>().SetRadius(0.5f);
    far.AddComponent<Rigidbody>();
    StepFrames(100, 0.02f);
    EXPECT_NEAR(near.GetTransform().Position().y, 0.5f, 0.02f);
    EXPECT_NEAR(far.GetTransform().Position().y, 0.5f, 0.02f) << "no edge to fall off";
    EXPECT_NEAR(ground.GetTransform().Position().y, 0.f, 1e-6f);

    // Cast at x 3, z 3 to miss the sphere resting at the origin, so the first thing below is the
    // plane, 10 away.
    auto hit = World().Raycast({3, 10, 3}, {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider, &plane);
    EXPECT_NEAR(hit->Distance, 10.f, 1e-3f);
    EXPECT_FALSE(World().Raycast({3, 10, 3}, {0, 1, 0})) << "an unlimited cast away from it ends";

    ASSERT_TRUE(NavSurface::Instance().BuildFromScene());
    // 8 lies within the extent's reach of 10 and 30 well beyond it. The second lookup must come
    // back empty and not snap to the distant edge, even though the plane collides out there.
    auto onGround = NavSurface::Instance().NearestPoint({8, 0, 8});
    ASSERT_TRUE(onGround);
    EXPECT_NEAR(onGround->y, 0.f, 0.2f);
    EXPECT_FALSE(NavSurface::Instance().NearestPoint({30, 0, 30})) << "outside the extent";
}
