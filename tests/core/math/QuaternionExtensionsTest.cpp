// Rotation helpers: look rotations with their fallback, and the damped approach to a target.
#include "core/math/QuaternionExtensions.h"

#include "platform/loop/Engine.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using Core::QuaternionExtensions;
using Platform::Quat;
using Platform::Vec3;
namespace Rotations = Platform::Rotations;

// Checks the look rotation and the two damped approaches to a target. Rotations are compared by
// the angle between them or by the direction they turn forward to, since one rotation can be
// written as two quaternions of opposite sign. The damped helpers move one frame per call and keep
// their speed in a variable of the caller, which must be passed on unchanged between calls.
TEST(QuaternionExtensionsTest, LookTargetFallsBackWhenThePositionsAlmostMeet) {
    const Quat fallback = Rotations::Euler(0, 90, 0);
    struct Case {
        Vec3 from, to;
        bool looks;
    };
    // Distances of 0.001 and below count as meeting and 0.01 counts as apart; the cases leave open
    // where between them the limit lies.
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, false},    {{0, 0, 0}, {0, 0, 0.001f}, false}, {{1, 2, 3}, {1, 2, 3.0005f}, false},
        {{0, 0, 0}, {0, 0, 0.01f}, true}, {{0, 0, 0}, {5, 0, 0}, true},
    };
    for (const Case& c : cases) {
        const Quat full = QuaternionExtensions::LoockTarget(c.from, c.to, Platform::Vectors::Up, fallback);
        const Quat shortForm = QuaternionExtensions::LoockTarget(c.from, c.to);
        if (c.looks) {
            const Vec3 forward = full * Platform::Vectors::Forward;
            const Vec3 wanted = Platform::Normalize(c.to - c.from);
            EXPECT_NEAR(Platform::Dot(forward, wanted), 1.f, 1e-4f);
            EXPECT_NEAR(Rotations::Angle(full, shortForm), 0.f, 0.1f);
        } else {
            EXPECT_NEAR(Rotations::Angle(full, fallback), 0.f, 0.01f);
            // Without a given fallback the short form returns the identity rotation.
            EXPECT_NEAR(Rotations::Angle(shortForm, Rotations::Identity()), 0.f, 0.01f);
            EXPECT_NEAR(Rotations::Angle(QuaternionExtensions::LoockTarget(c.from, c.to, fallback), fallback), 0.f,
                        0.01f);
        }
    }
}

TEST(QuaternionExtensionsTest, SmoothDampAngleTakesTheShortWayAndNeverOvershoots) {
    float velocity = 0.f;
    float angle = 350.f;
    for (int i = 0; i < 600; ++i) {
        // The short way from 350 to 10 is +20, so the target is treated as 370. The result is not
        // wrapped back below 360, which lets the checks compare plain numbers.
        const float next = QuaternionExtensions::SmoothDampAngle(angle, 10.f, velocity, 0.3f, 1.f / 60.f);
        EXPECT_GE(next, angle) << "moves up through 360, not down through 180";
        EXPECT_LE(next, 370.f + 1e-3f);
        angle = next;
    }
    EXPECT_NEAR(angle, 370.f, 0.01f);
    velocity = 5.f;
    // With no time passed the angle must stay put despite the velocity of 5, and the zero delta
    // must not end in a division.
    EXPECT_EQ(QuaternionExtensions::SmoothDampAngle(20.f, 40.f, velocity, 0.3f, 0.f), 20.f) << "a frozen frame";
}

// SmoothDampQuaternion takes no delta time and reads the engine's, so these tests need the engine
// and a StepFrames before each call.
class SmoothDampQuaternionTest : public Testing::EngineTest {};

TEST_F(SmoothDampQuaternionTest, ReachesTheTargetOverFramesAndKeepsTheVelocity) {
    const Quat target = Rotations::Euler(30, 120, 0);
    Quat current = Rotations::Identity();
    Vec3 velocity{0, 0, 0};
    float previous = Rotations::Angle(current, target);
    for (int i = 0; i < 180; ++i) {
        StepFrames(1);  // sets this frame's delta time
        current = QuaternionExtensions::SmoothDampQuaternion(current, target, velocity, 0.2f);
        const float now = Rotations::Angle(current, target);
        // The remaining angle may never grow; the small margin covers float noise only.
        EXPECT_LE(now, previous + 1e-3f);
        previous = now;
    }
    EXPECT_LT(previous, 0.5f);
}

}  // namespace
