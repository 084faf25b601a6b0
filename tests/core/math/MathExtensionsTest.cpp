// Angle and range helpers, and the shared clamp rule (lower bound first), as tables of cases.
#include "core/math/MathExtensions.h"

#include <gtest/gtest.h>

namespace {

using Core::MathExtensions;

TEST(MathExtensionsTest, ClampAngle) {
    struct Case {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {270, -90, 90, 90},  // 360 - 270 = 90
        {180, -90, 90, 90},  // 180 counts as the far side: 360 - 180
        {179, -90, 90, 90}, {45, -90, 90, 45}, {-120, -90, 90, -90},
        {350, -90, 90, 10}, {10, 20, 5, 20},  // lo > hi: the lower bound wins when below it
        {30, 20, 5, 5},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathExtensions::ClampAngle(c.angle, c.min, c.max), c.expected) << c.angle;
}

TEST(MathExtensionsTest, GetCorrectAngle) {
    struct Case {
        float angle, expected;
    };
    const Case cases[] = {{10, -170}, {-10, -10}, {0, -180}, {180, -180}, {-180, -180}, {190, -170}, {-200, -20}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(MathExtensions::GetCorrectAngle(c.angle), c.expected) << c.angle;
}

TEST(MathExtensionsTest, ModularClamp) {
    struct Case {
        float val, min, max, rangemin, rangemax, expected;
    };
    const Case cases[] = {
        {-30, 0, 360, 0, 360, 330},   {370, 0, 360, 0, 360, 10},
        {720, 0, 360, 0, 360, 0},     {-30, 0, 360, 360, 0, 330},  // range given high to low
        {50, 0, 30, 0, 360, 30},                                   // wrapped, then clamped
        {5, -10, 10, -180, 180, -10},                              // min(rangemin, rangemax) + r = -175, clamped to -10
        {42, 0, 360, 90, 90, 90},                                  // an empty range wraps to its one value (no NaN)
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(MathExtensions::ModularClamp(c.val, c.min, c.max, c.rangemin, c.rangemax), c.expected)
            << c.val << " in " << c.rangemin << ".." << c.rangemax;
}

}  // namespace
