// The hand-over between transforms and bodies around each step: moves asked for from code, what
// the step writes back, a layer changed after joining, and colliders of one size that each keep
// their own shape.
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using namespace Platform;
using Testing::PhysicsTest;

// Each test builds a small scene, runs frames of 0.02 s, changes a transform, body, layer or scale
// from code between frames, and checks the outcome after further frames. Results are read from the
// transform's pose and change stamp, from the body's own rotation, and from raycasts into the
// world. The order matters: a change made from code is checked only once at least one more frame
// has run.
TEST_F(PhysicsTest, MovesAskedFromCodeReachTheTransformOfALockedBody) {
    MakeGround();
    const Quat turned = Rotations::Euler({0, 90, 0});
    struct Case {
        const char* Name;
        bool AskedBeforeJoining;
    };
    const Case cases[] = {{"asked in the world", false}, {"asked before joining", true}};
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The assignment inside the braces gives each case its own spot, x = 4 and then x = 8,
        // because the first case's object still stands there when the second runs.
        SceneObject& o = MakeObject("Zombie", {x += 4, 0, 0});
        o.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
        auto& body = o.AddComponent<Rigidbody>();
        body.SetFreezeRotation(true, true, true);
        StepFrames(10, 0.02f);  // standing, its pose written back step after step
        const Vec3 target{x, 0, 3};
        // While the object is inactive both requests have to be kept, and they must take effect
        // once it is active again.
        if (c.AskedBeforeJoining) o.SetActive(false);
        body.MovePosition(target);
        body.MoveRotation(turned);
        if (c.AskedBeforeJoining) o.SetActive(true);
        StepFrames(3, 0.02f);
        const Transform& t = o.GetTransform();
        EXPECT_NEAR(glm::length(t.Position() - target), 0.f, 0.02f);
        // A quaternion and its negative are the same turn, hence the absolute value. Had the
        // object stayed unturned, the dot product would be cos 45° = 0.707, far outside the
        // tolerance.
        EXPECT_NEAR(std::abs(glm::dot(t.Rotation(), turned)), 1.f, 1e-5f) << "the locked body shows the new turn";
        EXPECT_NEAR(std::abs(glm::dot(body.Rotation(), turned)), 1.f, 1e-5f);
    }
}

TEST_F(PhysicsTest, AnAwakeBodyAtRestIsNotWrittenAgainWhileAMovingOneIs) {
    World().SetGravity({0, 0, 0});
    auto make = [&](const char* name, Vec3 at, Vec3 velocity) -> Transform& {
        SceneObject& o = MakeObject(name, at);
        o.AddComponent<SphereCollider>();
        auto& body = o.AddComponent<Rigidbody>();
        // Kept awake, so that an unchanged stamp cannot be put down to the body having fallen
        // asleep.
        body.SetCanSleep(false);
        body.SetVelocity(velocity);
        return o.GetTransform();
    };
    Transform& still = make("Still", {0, 0, 0}, {0, 0, 0});
    Transform& moving = make("Moving", {5, 0, 0}, {1, 0, 0});
    StepFrames(2, 0.02f);
    const uint64_t stillStamp = still.ChangeStamp(), movingStamp = moving.ChangeStamp();
    const Vec3 movingAt = moving.Position();
    StepFrames(2, 0.02f);
    EXPECT_EQ(still.ChangeStamp(), stillStamp) << "nothing moved, nothing changed for its children and renderers";
    EXPECT_NE(moving.ChangeStamp(), movingStamp);
    // Two frames of 0.02 s at 1 unit per second give 0.04.
    EXPECT_NEAR(moving.Position().x - movingAt.x, 0.04f, 1e-4f);

    // Set from code, the resting body is teleported and written again once it moves.
    still.SetPosition({0, 2, 0});
    StepFrames(1, 0.02f);
    EXPECT_EQ(still.Position(), Vec3(0, 2, 0));
    still.GetObject().GetComponent<Rigidbody>()->SetVelocity({0, 1, 0});
    StepFrames(1, 0.02f);
    EXPECT_NEAR(still.Position().y, 2.02f, 1e-4f);
}

// Pairs already touching follow a new filter too: by the object's layer, or by the matrix.
TEST_F(PhysicsTest, BodiesRestingOnTheGroundFallThroughOnceTheirLayersStopMeetingIt) {
    MakeGround();
    const int bot = Layers::NameToLayer("Bot"), ground = Layers::NameToLayer("Ground");
    const int other = Layers::NameToLayer("Collectable");
    ASSERT_GE(other, 0);
    // Switched off before either body exists, so for the first body only the later SetLayer can
    // change anything.
    World().SetLayerCollision(bot, ground, false);
    SceneObject& moved = MakeObject("Moved to Bot", {0, 0.5f, 0});
    SceneObject& ruled = MakeObject("Collectable by rule", {3, 0.5f, 0}, other);
    for (SceneObject* o : {&moved, &ruled}) {
        o->AddComponent<BoxCollider>();
        o->AddComponent<Rigidbody>();
    }
    StepFrames(25, 0.02f);
    EXPECT_NEAR(moved.GetTransform().Position().y, 0.5f, 0.05f) << "rests on the ground";
    EXPECT_NEAR(ruled.GetTransform().Position().y, 0.5f, 0.05f);
    moved.SetLayer(bot);
    World().SetLayerCollision(other, ground, false);
    // 25 frames are 0.5 s. To pass, a body has to drop by more than one unit, from 0.5 to below
    // -0.5.
    StepFrames(25, 0.02f);
    EXPECT_LT(moved.GetTransform().Position().y, -0.5f) << "its new layer ignores the ground";
    EXPECT_LT(ruled.GetTransform().Position().y, -0.5f) << "its layer and the ground no longer meet";
}

TEST_F(PhysicsTest, CollidersOfOneSizeKeepTheirOwnSizeWhenOneIsRescaledOrGoes) {
    // Height of the first surface under x, seen from y = 10. -100 stands for no hit and is far
    // from the real tops, so it can be compared exactly.
    auto topAt = [&](float x) {
        const auto hit = World().Raycast({x, 10, 0}, {0, -1, 0});
        return hit ? hit->Point.y : -100.f;
    };
    SceneObject& a = MakeObject("A", {0, 0, 0});
    a.AddComponent<BoxCollider>();
    SceneObject& b = MakeObject("B", {5, 0, 0});
    b.AddComponent<BoxCollider>();
    SceneObject& c = MakeObject("C", {10, 0, 0});
    c.AddComponent<BoxCollider>();
    StepFrames(1, 0.02f);
    // A unit box scaled by 4 in height reaches 2 above its centre, while its unscaled neighbours
    // stay at 0.5.
    a.GetTransform().SetLocalScale({1, 4, 1});
    StepFrames(1, 0.02f);
    EXPECT_NEAR(topAt(0), 2.f, 0.05f);
    EXPECT_NEAR(topAt(5), 0.5f, 0.05f) << "the box of the same size before is not rescaled with it";
    Destroy(b);
    StepFrames(1, 0.02f);
    EXPECT_EQ(topAt(5), -100.f);
    EXPECT_NEAR(topAt(10), 0.5f, 0.05f) << "the other box of that size still stands";
    a.GetTransform().SetLocalScale({1, 1, 1});
    StepFrames(1, 0.02f);
    EXPECT_NEAR(topAt(0), 0.5f, 0.05f);
}

}  // namespace
