// Smoothing towards a point and gradient noise.
#include "platform/math/MathTypes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using namespace Platform;

// Steps a spring at 60 frames per second until `seconds` have passed.
Vec3 Settle(Vec3 from, Vec3 to, Vec3& velocity, float smoothTime, float seconds, float maxSpeed, float* peakSpeed) {
    const float dt = 1.f / 60.f;
    Vec3 p = from;
    for (float t = 0.f; t < seconds; t += dt) {
        // The velocity is the spring's memory between steps: each call reads it and writes it
        // back, so the caller must pass the same variable throughout one run.
        const Vec3 next = SmoothDamp(p, to, velocity, smoothTime, dt, maxSpeed);
        if (peakSpeed) *peakSpeed = std::max(*peakSpeed, Length(next - p) / dt);
        // The product turns negative once the point passes the target along the line of travel:
        // from 0 to 10, a step to 10.1 gives 10 * -0.1 = -1. This is an EXPECT because a fatal
        // assertion can't be used in a function that returns a value.
        EXPECT_GE(Dot(to - from, to - next), -1e-4f) << "overshot at t=" << t;
        p = next;
    }
    return p;
}

TEST(SmoothDampTest, PointReachesTheTargetWithoutOvershootAndRespectsTheSpeedCap) {
    Vec3 velocity{0.f};
    const Vec3 end =
        Settle({0, 0, 0}, {10, 0, 5}, velocity, 0.3f, 3.f, std::numeric_limits<float>::infinity(), nullptr);
    EXPECT_LT(Distance(end, {10, 0, 5}), 0.01f);
    EXPECT_LT(Length(velocity), 0.1f);

    // After a third of a second the spring has covered most but not all of the way.
    velocity = Vec3(0.f);
    const Vec3 early =
        Settle({0, 0, 0}, {10, 0, 0}, velocity, 0.3f, 1.f / 3.f, std::numeric_limits<float>::infinity(), nullptr);
    EXPECT_GT(early.x, 4.f);
    EXPECT_LT(early.x, 9.f);

    velocity = Vec3(0.f);
    float peak = 0.f;
    (void)Settle({0, 0, 0}, {100, 0, 0}, velocity, 0.3f, 0.5f, 5.f, &peak);
    // The peak comes from the distance really moved per step, not from the reported velocity, and
    // may pass the cap by 5 percent, up to 5.25.
    EXPECT_LE(peak, 5.f * 1.05f);
}

TEST(SmoothDampTest, ZeroStepOrTinySmoothTimeStaysFinite) {
    Vec3 velocity{1.f, 2.f, 3.f};
    // With no time passed, both position and velocity must come back exactly, with no division by
    // the step.
    EXPECT_EQ(SmoothDamp(Vec3(1.f), Vec3(5.f), velocity, 0.2f, 0.f), Vec3(1.f));
    EXPECT_EQ(velocity, Vec3(1.f, 2.f, 3.f));
    velocity = Vec3(0.f);
    const Vec3 p = SmoothDamp(Vec3(0.f), Vec3(1.f), velocity, 0.f, 1.f / 60.f);
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(velocity.x));
    EXPECT_LE(p.x, 1.f);
    float v = 0.f;
    EXPECT_FLOAT_EQ(SmoothDamp(3.f, 3.f, v, 0.5f, 1.f / 60.f), 3.f);
}

TEST(PerlinNoiseTest, SmoothBoundedAndHalfOnTheLattice) {
    EXPECT_FLOAT_EQ(PerlinNoise(0.f, 0.f), 0.5f);
    EXPECT_FLOAT_EQ(PerlinNoise(3.f, -7.f), 0.5f);
    // 1.25 + 256 is exact in a float, so the shift itself adds no error.
    EXPECT_NEAR(PerlinNoise(1.25f, 2.75f), PerlinNoise(1.25f + 256.f, 2.75f), 1e-6f) << "repeats every 256 units";
    float lo = 1.f, hi = 0.f, biggestStep = 0.f;
    for (int i = 0; i < 200; ++i)
        for (int j = 0; j < 200; ++j) {
            // The grid runs from -3 to 6.95 in x, so it covers negative coordinates and lattice
            // crossings.
            const float x = i * 0.05f - 3.f, y = j * 0.05f + 11.f;
            const float n = PerlinNoise(x, y);
            lo = std::min(lo, n);
            hi = std::max(hi, n);
            biggestStep = std::max(biggestStep, std::fabs(PerlinNoise(x + 0.001f, y) - n));
        }
    EXPECT_GE(lo, 0.f);
    EXPECT_LE(hi, 1.f);
    EXPECT_GT(hi - lo, 0.4f) << "not flat";
    EXPECT_LT(biggestStep, 0.01f) << "continuous";
    EXPECT_FLOAT_EQ(PerlinNoise(NAN, 1.f), 0.5f);
}

}  // namespace
