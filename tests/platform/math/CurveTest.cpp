// Curve evaluation: keys are hit exactly, linear keys make straight segments, smooth keys ease and
// keep the slope continuous, and the ends hold their values.
#include "platform/math/Curve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

using Platform::Curve;
using Platform::CurveKey;
using Platform::CurveTangent;
// Keys written without a tangent are smooth, as the smoothstep row in the table below shows.
constexpr CurveTangent Linear = CurveTangent::Linear;
constexpr CurveTangent Smooth = CurveTangent::Smooth;

TEST(CurveTest, ValuesAtTimes) {
    // Rows can be checked by hand. At 0.5 of a segment from 2 to 6 that lasts 2, a quarter of the
    // way gives 2 + 4 * 0.25 = 3. The smoothstep row is 3 * 0.25² - 2 * 0.25³ = 0.15625.
    struct Case {
        const char* Name;
        std::vector<CurveKey> Keys;
        float Time;
        float Expected;
    } cases[] = {
        {"no keys", {}, 3.f, 0.f},
        {"one key holds everywhere", {{1, 7}}, -5.f, 7.f},
        {"before the first key", {{1, 2}, {3, 6}}, 0.f, 2.f},
        {"after the last key", {{1, 2}, {3, 6}}, 9.f, 6.f},
        {"on an inner key", {{0, 0}, {1, 5}, {2, 0}}, 1.f, 5.f},
        {"linear midpoint", {{0, 2, Linear}, {2, 6, Linear}}, 0.5f, 3.f},
        {"linear then linear across keys", {{0, 0, Linear}, {1, 1, Linear}, {3, 0, Linear}}, 2.f, 0.5f},
        {"smooth two keys: middle", {{0, 0}, {1, 1}}, 0.5f, 0.5f},
        {"smooth two keys ease in (smoothstep)", {{0, 0}, {1, 1}}, 0.25f, 0.15625f},
        {"not a number holds the first value", {{0, 4}, {1, 8}}, std::numeric_limits<float>::quiet_NaN(), 4.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_NEAR(Curve(c.Keys).Evaluate(c.Time), c.Expected, 1e-5f);
    }
}

TEST(CurveTest, SmoothInnerKeyKeepsTheSlopeOfItsNeighbours) {
    // Through (0,0), (1,1), (3,5): the inner key's slope is (5 - 0) / (3 - 0) on both sides.
    Curve c({{0, 0, Smooth}, {1, 1, Smooth}, {3, 5, Smooth}});
    const float h = 1e-3f;
    // The slope is measured from each side separately, since one difference taken across the key
    // would average a kink away.
    const float left = (c.Evaluate(1.f) - c.Evaluate(1.f - h)) / h;
    const float right = (c.Evaluate(1.f + h) - c.Evaluate(1.f)) / h;
    EXPECT_NEAR(left, 5.f / 3.f, 0.01f);
    EXPECT_NEAR(right, 5.f / 3.f, 0.01f);
    // The first and last keys are flat.
    EXPECT_NEAR((c.Evaluate(h) - c.Evaluate(0)) / h, 0.f, 0.01f);
    EXPECT_NEAR((c.Evaluate(3.f) - c.Evaluate(3.f - h)) / h, 0.f, 0.02f);
}

TEST(CurveTest, BadKeysAreRefusedAndTheOldKeysKept) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* Name;
        std::vector<CurveKey> Keys;
        // Index of the first key that breaks a rule, which is the later one of a bad pair: times
        // 0, 2, 1 fail at index 2. Equal times fail too, so times must strictly increase.
        size_t BadKey;
    } cases[] = {
        {"times out of order", {{0, 0}, {2, 1}, {1, 0}}, 2},
        {"two keys at one time", {{0, 0}, {0, 1}}, 1},
        {"value not a number", {{0, 0}, {1, nan}}, 1},
        {"time infinite", {{std::numeric_limits<float>::infinity(), 0}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // 99 is no index in the table, so a call that leaves `bad` unwritten fails the comparison.
        size_t bad = 99;
        EXPECT_FALSE(Curve::Problem(c.Keys, &bad).empty());
        EXPECT_EQ(bad, c.BadKey);
        Curve curve({{0, 1}, {1, 3}});
        EXPECT_THROW(curve.SetKeys(c.Keys), std::invalid_argument);
        EXPECT_EQ(curve.Keys().size(), 2u);
        // Some refused lists also have two keys, so the size alone can't show that the old ones
        // stayed. The old last key gives 3 at time 1.
        EXPECT_FLOAT_EQ(curve.Evaluate(1.f), 3.f);
    }
}

}  // namespace
