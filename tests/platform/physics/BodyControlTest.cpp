// Driving a body from code: torque and off-centre forces, sweeping of fast bodies, sleep, and
// switching collision detection off and on.
#include "tests/platform/physics/PhysicsFixture.h"

namespace {

using namespace Platform;
using Testing::PhysicsTest;

TEST_F(PhysicsTest, TorqueAndOffCentreForcesTurnTheBodyForOneStep) {
    World().SetGravity({0, 0, 0});
    // A unit sphere of mass 1 and radius 0.5: inertia 2/5 m r^2 = 0.1.
    struct Case {
        const char* Name;
        Vec3 Torque, Force, Offset;
        Vec3 Velocity, Spin;
    };
    // One 0.02 s step with torque 1 on inertia 0.1 gives a spin of 0.2, and force 1 on mass 1
    // gives 0.02 m/s. Off the centre, the offset (0, 0, 0.5) crossed with the force (1, 0, 0) is a
    // torque of 0.5 about Y, hence a spin of 0.1.
    const Case cases[] = {
        {"torque", {0, 1, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0.2f, 0}},
        {"force at the centre", {0, 0, 0}, {1, 0, 0}, {0, 0, 0}, {0.02f, 0, 0}, {0, 0, 0}},
        {"force off the centre", {0, 0, 0}, {1, 0, 0}, {0, 0, 0.5f}, {0.02f, 0, 0}, {0, 0.1f, 0}},
    };
    float x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // The balls of earlier cases stay in the scene, so each new one stands 5 units further
        // along X, clear of them.
        SceneObject& o = MakeObject("Ball", {x += 5, 0, 0});
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        auto& body = o.AddComponent<Rigidbody>();
        // Damping would shrink the spin between the two readings below and blur whether the torque
        // had ended.
        body.SetAngularDrag(0);
        if (c.Torque != Vec3(0)) body.AddTorque(c.Torque);
        if (c.Force != Vec3(0)) body.AddForceAtPosition(c.Force, o.GetTransform().Position() + c.Offset);
        StepFrames(1, 0.02f);
        EXPECT_NEAR(glm::length(body.Velocity() - c.Velocity), 0.f, 1e-4f);
        EXPECT_NEAR(glm::length(body.AngularVelocity() - c.Spin), 0.f, 1e-4f);
        // Nothing is applied before this second step; a torque that lingered would bring the first
        // case to 0.4.
        StepFrames(1, 0.02f);
        EXPECT_NEAR(glm::length(body.AngularVelocity() - c.Spin), 0.f, 1e-4f) << "forces last one step";
    }
}

TEST_F(PhysicsTest, FastBodyPassesThroughAThinWallUnlessSwept) {
    World().SetGravity({0, 0, 0});
    SceneObject& wall = MakeObject("Wall", {10, 0, 0});
    wall.AddComponent<BoxCollider>().SetSize({0.05f, 4, 4});
    for (bool swept : {false, true}) {
        SCOPED_TRACE(swept ? "swept" : "not swept");
        SceneObject& bullet = MakeObject("Bullet", {0, 0, 0});
        bullet.AddComponent<SphereCollider>().SetRadius(0.05f);
        auto& body = bullet.AddComponent<Rigidbody>();
        body.SetContinuousCollision(swept);
        // Unswept, the body stands at 6 after one step and at 12 after the next, so no step finds
        // it overlapping the 0.05 thick wall at 10.
        body.SetVelocity({300, 0, 0});  // 6 m a step
        StepFrames(5, 0.02f);
        if (swept)
            EXPECT_LT(bullet.GetTransform().Position().x, 10.f) << "stopped at the wall";
        else
            EXPECT_GT(bullet.GetTransform().Position().x, 10.f) << "tunnels through";
        Destroy(bullet);
        StepFrames(1, 0.02f);
    }
}

TEST_F(PhysicsTest, RestingBodiesSleepUntilWokenUnlessTheyMayNot) {
    MakeGround();
    auto crate = [&](float x, bool canSleep) -> Rigidbody& {
        SceneObject& o = MakeObject("Crate", {x, 0.5f, 0});
        o.AddComponent<BoxCollider>();
        auto& body = o.AddComponent<Rigidbody>();
        body.SetCanSleep(canSleep);
        return body;
    };
    Rigidbody& sleepy = crate(0, true);
    Rigidbody& awake = crate(3, false);
    EXPECT_FALSE(sleepy.IsSleeping());
    StepFrames(200, 0.02f);  // rested well past Bullet's two seconds
    EXPECT_TRUE(sleepy.IsSleeping());
    EXPECT_FALSE(awake.IsSleeping());
    sleepy.SetVelocity({1, 0, 0});
    EXPECT_FALSE(sleepy.IsSleeping()) << "a velocity wakes it";
    // Friction slows the crate during these 0.1 s, so the check asks for only a fifth of the 0.1 m
    // it would cover freely.
    StepFrames(5, 0.02f);
    EXPECT_GT(sleepy.GetTransform().Position().x, 0.02f);

    // Put to sleep from code, in the air: it stays there until woken.
    Rigidbody& floating = crate(-3, true);
    floating.GetTransform().SetPosition({-3, 4, 0});
    StepFrames(1, 0.02f);
    floating.Sleep();
    EXPECT_TRUE(floating.IsSleeping());
    StepFrames(20, 0.02f);
    EXPECT_NEAR(floating.GetTransform().Position().y, floating.Position().y, 1e-5f);
    const float held = floating.GetTransform().Position().y;
    EXPECT_GT(held, 3.5f);
    floating.WakeUp();
    // Free fall over 0.4 s covers about 0.8 m, which leaves room above the 0.5 m asked for.
    StepFrames(20, 0.02f);
    EXPECT_LT(floating.GetTransform().Position().y, held - 0.5f) << "falls once woken";
    // Sleeping and waking must not turn this body into an ordinary one, so it then rests for 4 s,
    // twice the time after which Bullet would put it to sleep.
    awake.Sleep();
    awake.WakeUp();
    StepFrames(200, 0.02f);
    EXPECT_FALSE(awake.IsSleeping()) << "waking restores the no-sleep setting";
}

TEST_F(PhysicsTest, BodyWithCollisionDetectionOffFallsThroughAndQueriesStillFindIt) {
    MakeGround();
    SceneObject& bone = MakeObject("Bone", {0, 1, 0});
    bone.AddComponent<BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
    auto& body = bone.AddComponent<Rigidbody>();
    body.SetDetectCollisions(false);
    // In 0.6 s the box falls about 1.8 m, from 1 to roughly -0.8; had it landed, it would rest at
    // 0.2.
    StepFrames(30, 0.02f);
    EXPECT_LT(bone.GetTransform().Position().y, -0.5f) << "through the ground";
    // The ground is by now more than 0.3 above the centre, so the single hit has to be the bone
    // itself.
    EXPECT_EQ(World().OverlapSphere(bone.GetTransform().Position(), 0.3f).size(), 1u);

    bone.GetTransform().SetPosition({0, 1, 0});
    // The fall has built up about 6 m/s; clearing it makes the second drop start from rest like
    // the first.
    body.SetVelocity({0, 0, 0});
    body.SetDetectCollisions(true);
    StepFrames(60, 0.02f);
    EXPECT_NEAR(bone.GetTransform().Position().y, 0.2f, 0.05f) << "lands once detection is back";
}

}  // namespace
