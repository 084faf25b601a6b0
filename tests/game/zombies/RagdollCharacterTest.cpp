// The authored ragdoll test character: animated, its bone bodies are kinematic and touch nothing;
// switched to physical they drop onto the ground and rest on it, take one push together, and
// switched back they follow the animator again.
#include "game/zombies/RagdollController.h"
#include "platform/content/TemplateStore.h"
#include "tests/game/support/ZombieFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class RagdollCharacterTest : public Testing::ZombieTest {};

TEST_F(RagdollCharacterTest, BonesGoPhysicalOntoTheGroundAndBackToTheAnimator) {
    Platform::SceneObject& character =
        Platform::Clone(Platform::TemplateStore::Instance().Load("templates/Test/RagdollCharacter.json"));
    Core::RagdollController& ragdoll = *character.GetComponent<Core::RagdollController>();
    Platform::Animator& animator = *character.GetComponent<Platform::Animator>();
    StepFrames(3);
    const auto& bodies = ragdoll.Rigidbodies();
    ASSERT_EQ(bodies.size(), 7u) << "pelvis, torso, head, two arms, two legs";
    std::vector<float> standing;
    for (const auto& body : bodies) {
        ASSERT_TRUE(body);
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->DetectCollisions());
        standing.push_back(body->Position().y);
    }
    EXPECT_TRUE(animator.Enabled());

    ragdoll.SetActiveRagdoll(true);
    EXPECT_FALSE(animator.Enabled());
    StepFrames(120);
    // Nothing is jointed: the legs stay standing on the ground, everything above them drops.
    size_t top = 0;
    for (size_t i = 0; i < bodies.size(); ++i) {
        EXPECT_FALSE(bodies[i]->IsKinematic());
        EXPECT_TRUE(bodies[i]->DetectCollisions());
        const float y = bodies[i]->Position().y;
        EXPECT_GT(y, -0.05f) << "bone " << i << " rests on the ground";
        EXPECT_LT(y, standing[i] + 0.05f) << "bone " << i;
        if (standing[i] > standing[top]) top = i;
    }
    EXPECT_LT(bodies[top]->Position().y, standing[top] - 0.5f) << "the head came down";

    // The bones may still be settling: the push adds to whatever each one was doing.
    std::vector<float> before;
    for (const auto& body : bodies) before.push_back(body->Velocity().y);
    ragdoll.AddForce({0, 4, 0});
    for (size_t i = 0; i < bodies.size(); ++i) EXPECT_NEAR(bodies[i]->Velocity().y - before[i], 4.f, 1e-3f) << i;

    ragdoll.SetActiveRagdoll(false);
    EXPECT_TRUE(animator.Enabled());
    for (const auto& body : bodies) {
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->DetectCollisions());
    }
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
}

}  // namespace
