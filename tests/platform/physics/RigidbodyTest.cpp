// Bodies under gravity on a mesh ground, velocity changes, rotation locks and transform sync.
#include "tests/platform/physics/PhysicsFixture.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using namespace Platform;
using Testing::PhysicsTest;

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
    body.AddVelocityChange({0, 0, 5});
    EXPECT_NEAR(body.Velocity().z, 5.f, 1e-4f) << "at once, whatever the mass";
    body.AddVelocityChange({1, 0, 0});
    EXPECT_NEAR(body.Velocity().x, 1.f, 1e-4f);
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
    StepFrames(10, 0.02f);
    o.GetTransform().SetPosition({8, 0.5f, 8});
    StepFrames(1, 0.02f);
    EXPECT_NEAR(body.Position().x, 8.f, 1e-3f);
    EXPECT_NEAR(o.GetTransform().Position().z, 8.f, 1e-3f);

    SceneObject& wall = MakeObject("Wall", {0, 1, -5});
    wall.AddComponent<BoxCollider>();
    auto down = [&] { return World().Raycast({0, 10, -5}, Vectors::Down); };
    ASSERT_TRUE(down());
    EXPECT_EQ(&down()->Collider->GetObject(), &wall);
    wall.GetTransform().SetPosition({0, 1, -10});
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
    StepFrames(10, 0.02f);
    EXPECT_FLOAT_EQ(o.GetTransform().Position().x, 0.f);
    ASSERT_TRUE(World().Raycast({0, 5, 0}, Vectors::Down)) << "its collider is static now";
    body.SetEnabled(true);
    EXPECT_NEAR(body.Velocity().x, 1.f, 1e-5f);
    StepFrames(10, 0.02f);
    EXPECT_NEAR(o.GetTransform().Position().x, 0.2f, 1e-3f);
}

}  // namespace
