// Easing curves: exact end points, known midpoints and the overshoot of the back curves.
#include "platform/tween/Ease.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;

struct Case {
    const char* Name;
    float Mid;  // value at t = 0.5
};

TEST(EaseTest, EveryNamedCurveStartsAtZeroEndsAtOneAndHasItsStandardMidpoint) {
    const Case cases[] = {
        {"Linear", 0.5f},        {"InSine", 0.2928932f},  {"OutSine", 0.7071068f}, {"InOutSine", 0.5f},
        {"InBack", -0.0876975f}, {"OutBack", 1.0876975f}, {"InOutQuint", 0.5f},    {"OutQuad", 0.75f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        std::optional<Ease> e = Easing::Parse(c.Name);
        ASSERT_TRUE(e.has_value());
        EXPECT_EQ(Easing::Evaluate(*e, 0.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(*e, 1.f), 1.f);
        EXPECT_NEAR(Easing::Evaluate(*e, 0.5f), c.Mid, 1e-5f);
        // Progress outside 0..1 is clamped to the ends.
        EXPECT_EQ(Easing::Evaluate(*e, -2.f), 0.f);
        EXPECT_EQ(Easing::Evaluate(*e, 3.f), 1.f);
    }
}

TEST(EaseTest, QuintCurveIsSlowAtTheEndsAndDefaultIsOutQuad) {
    EXPECT_LT(Easing::Evaluate(Ease::InOutQuint, 0.1f), 0.001f);
    EXPECT_GT(Easing::Evaluate(Ease::InOutQuint, 0.9f), 0.999f);
    EXPECT_EQ(Easing::Default, Ease::OutQuad);
    EXPECT_FALSE(Easing::Parse("OutBounce").has_value());
}

}  // namespace
