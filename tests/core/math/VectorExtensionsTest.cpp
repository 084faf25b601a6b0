// Vector helpers: clamping rules of the two forms, axis setting, path length, circle and sphere clamps
// and random points.
#include "core/math/Vector2Extensions.h"
#include "core/math/Vector3Extensions.h"

#include "platform/loop/Random.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

using Core::Vector2Extensions;
using Core::Vector3Extensions;
using Platform::Vec2;
using Platform::Vec3;

// Feeds fixed values to the static vector helpers and compares the results with numbers worked out
// by hand. No engine fixture is needed, as the helpers take plain values and only the random test
// touches shared state, the generator it seeds. Results that come out exact are compared with
// EXPECT_EQ, while those that pass through a square root or a division get a tolerance. The sphere
// and circle clamps share one table, with the circle working on the x and z of each case.
void ExpectNear(Vec3 a, Vec3 b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST(VectorExtensionsTest, Vector2ClampDoesNotSortTheBordersVector3ClampDoes) {
    struct Case {
        Vec2 value, topRight, bottomLeft, expected2;
    };
    // On x the borders are swapped (bottom-left 10 above top-right 0).
    const Case cases[] = {
        {{-5, 0.5f}, {0, 1}, {10, 0}, {10, 0.5f}},  // below bottom-left: bottom-left
        {{5, 2}, {0, 1}, {10, 0}, {10, 1}},         // 5 is below the bottom-left 10
        {{20, -1}, {0, 1}, {10, 0}, {0, 0}},        // not below 10, above 0: top-right
        {{0.5f, 0.5f}, {1, 1}, {0, 0}, {0.5f, 0.5f}},
    };
    // The bottom-left border is tested first and the values are not reordered. With x borders of
    // 10 and 0, an input below 10 becomes 10 and one above it becomes 0, so x is never returned
    // unchanged. The y borders are in order and clamp normally, such as 2 to 1 and -1 to 0.
    for (const Case& c : cases) {
        const Vec2 r = Vector2Extensions::Clamp(c.value, c.topRight, c.bottomLeft);
        EXPECT_EQ(r, c.expected2) << c.value.x << "," << c.value.y;
    }
    const Vec3 tr{0, 1, 5}, bl{10, 0, -5};
    for (Vec3 v : {Vec3(-5, 2, 0), Vec3(5, -1, 9), Vec3(20, 0.5f, -9)}) {
        // Sorting the borders on each axis makes the two corner arguments interchangeable, even
        // when only x is swapped as it is here.
        EXPECT_EQ(Vector3Extensions::Clamp(v, tr, bl), Vector3Extensions::Clamp(v, bl, tr));
    }
    // The sorted ranges are 0 to 10, 0 to 1 and -5 to 5, so -5 rises to 0, 2 drops to 1 and 9
    // drops to 5.
    EXPECT_EQ(Vector3Extensions::Clamp({-5, 2, 9}, tr, bl), Vec3(0, 1, 5));
    EXPECT_EQ(Vector2Extensions::Clamp01({-1, 2}), Vec2(0, 1));
}

TEST(VectorExtensionsTest, SetReplacesOneAxisAndRefusesOthers) {
    // The arguments are the vector, the new value and the axis index, so index 1 replaces y.
    EXPECT_EQ(Vector2Extensions::Set({1, 2}, 9, 1), Vec2(1, 9));
    EXPECT_EQ(Vector2Extensions::SetX({1, 2}, 9), Vec2(9, 2));
    EXPECT_EQ(Vector3Extensions::SetZ({1, 2, 3}, 9), Vec3(1, 2, 9));
    EXPECT_EQ(Vector3Extensions::SetY({1, 2, 3}, 9), Vec3(1, 9, 3));
    // The indices tried are the nearest ones outside the valid range, which is 0 to 1 here and 0
    // to 2 for the three-axis form.
    for (int bad : {-1, 2}) EXPECT_THROW((void)Vector2Extensions::Set({}, 0, bad), std::out_of_range) << bad;
    for (int bad : {-1, 3}) EXPECT_THROW((void)Vector3Extensions::Set({}, 0, bad), std::out_of_range) << bad;
}

TEST(VectorExtensionsTest, PathLength) {
    EXPECT_EQ(Vector2Extensions::PathLenght(std::vector<Vec2>{}), 0.f);
    EXPECT_EQ(Vector2Extensions::PathLenght(std::vector<Vec2>{{3, 4}}), 0.f);
    // The legs are 5 and 4. The path is left open: a closing leg back to the start would add 3
    // more.
    EXPECT_FLOAT_EQ(Vector2Extensions::PathLenght(std::vector<Vec2>{{0, 0}, {3, 4}, {3, 0}}), 9.f);
    EXPECT_EQ(Vector3Extensions::PathLenght(std::vector<Vec3>{{1, 1, 1}}), 0.f);
    EXPECT_FLOAT_EQ(Vector3Extensions::PathLenght(std::vector<Vec3>{{0, 0, 0}, {0, 0, 2}, {0, 3, 2}}), 5.f);
}

TEST(VectorExtensionsTest, CircleAndSphereClamps) {
    struct Case {
        Vec3 point, center;
        float minRadius, maxRadius;
        Vec3 expected;
        const char* what;
    };
    const Case cases[] = {
        {{1, 1, 1}, {1, 1, 1}, 2, 5, {1, 1, 1}, "on the center stays there, even with minRadius > 0"},
        {{10, 0, 0}, {0, 0, 0}, 0, 5, {5, 0, 0}, "beyond the sphere: on it, same direction"},
        {{0, 1, 0}, {0, 0, 0}, 2, 5, {0, 2, 0}, "inside minRadius: pushed out"},
        {{0, 0, 3}, {0, 0, 0}, 2, 5, {0, 0, 3}, "between: unchanged"},
    };
    for (const Case& c : cases) {
        ExpectNear(Vector3Extensions::ClampInsideSphere(c.point, c.center, c.minRadius, c.maxRadius), c.expected,
                   c.what);
        // Dropping y changes what the third case tests. Its point (0, 1, 0) falls onto the centre
        // in the plane, so the circle leaves it there, while the sphere pushes it out to 2.
        const Vec2 p2 = Vector2Extensions::ClampInsideCircle({c.point.x, c.point.z}, Vec2(c.center.x, c.center.z),
                                                             c.minRadius, c.maxRadius);
        ExpectNear({p2.x, 0, p2.y}, {c.expected.x, 0, c.expected.z}, c.what);
    }
    // The short circle form ignores the center's z.
    EXPECT_EQ(Vector2Extensions::ClampInsideCircle({0, 10}, Vec3(0, 0, 99), 4), Vec2(0, 4));
}

TEST(VectorExtensionsTest, RandomPointsLieBetweenTheRadii) {
    // A fixed seed makes all 300 draws the same in each run, so a failure can be repeated.
    Platform::Random::Seed(9);
    for (int i = 0; i < 300; ++i) {
        const Vec2 p = Vector2Extensions::RandomPointInsideCircle({5, 5}, 1, 2);
        const float d2 = Platform::Length(p - Vec2(5, 5));
        EXPECT_TRUE(d2 >= 1.f - 1e-4f && d2 <= 2.f + 1e-4f) << d2;
        const Vec3 q = Vector3Extensions::RandomPointInsideSphere({0, 1, 0}, 3);
        EXPECT_LE(Platform::Length(q - Vec3(0, 1, 0)), 3.f + 1e-4f);
    }
    // The second component moves to z and y becomes 0.
    EXPECT_EQ(Vector2Extensions::ConvertToVector3XZ({2, 3}), Vec3(2, 0, 3));
}

}  // namespace
