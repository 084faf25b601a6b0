// Transform conventions, world/local conversion and re-parenting.
#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using namespace Platform;

// Compares each axis on its own, so a failure names the axis that is off.
void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

struct EulerCase {
    Vec3 Euler;
    Vec3 Forward;
    Vec3 Up;
};

// For {0, 90, 90}, the roll first turns up to -X, then the yaw carries -X to +Z, so up ends as (0,
// 0, 1). Applying the yaw first would leave up at -X.
TEST(Rotations, EulerAnglesFollowTheConventions) {
    // z first, then x, then y: yaw 90 turns forward to +X; pitch 90 tips forward down to -Y.
    const EulerCase cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}},   {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}},  {{90, 0, 0}, {0, -1, 0}, {0, 0, 1}},
        {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}}, {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}}, {{90, 90, 0}, {0, -1, 0}, {1, 0, 0}},
    };
    for (const EulerCase& c : cases) {
        SCOPED_TRACE(ToString(c.Euler));
        Quat q = Rotations::Euler(c.Euler);
        // Forward alone would miss a roll about that axis; checking up as well pins the whole
        // rotation.
        ExpectNear(q * Vectors::Forward, c.Forward);
        ExpectNear(q * Vectors::Up, c.Up);
    }
}

TEST(Rotations, ToEulerRoundTrips) {
    const Vec3 angles[] = {{10, 20, 30}, {-45, 170, 5}, {80, 300, 270}, {0, 359, 0}, {30, 0, 0}};
    for (Vec3 a : angles) {
        SCOPED_TRACE(ToString(a));
        Quat q = Rotations::Euler(a);
        // Rotations are compared and not angles, since one rotation has several spellings: -45 and
        // 315 are the same pitch.
        Quat back = Rotations::Euler(Rotations::ToEuler(q));
        EXPECT_LT(Rotations::Angle(q, back), 0.01f);
    }
    // Shows the range of the result: a pitch of -90 comes back as 270. Straight up, yaw and roll
    // turn about the same axis, and both are expected as 0.
    ExpectNear(Rotations::ToEuler(Rotations::Euler(-90, 0, 0)), {270, 0, 0}, 1e-3f);
}

using TransformTest = Testing::EngineTest;

TEST_F(TransformTest, WorldPlacementComposesThroughParents) {
    SceneObject& parent = SceneObject::Create("p");
    SceneObject& child = SceneObject::Create("c", &parent.GetTransform());
    parent.GetTransform().SetPosition({10, 0, 0});
    parent.GetTransform().SetEulerAngles({0, 90, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({0, 0, 1});
    // Scale, then rotation, then position: (0, 0, 1) doubles to (0, 0, 2), yaw 90 turns it to (2,
    // 0, 0), and adding (10, 0, 0) gives (12, 0, 0).
    ExpectNear(child.GetTransform().Position(), {12, 0, 0});
    ExpectNear(child.GetTransform().Forward(), {1, 0, 0});
    ExpectNear(child.GetTransform().LossyScale(), {2, 2, 2});
    ExpectNear(child.GetTransform().InverseTransformPoint({12, 0, 0}), {0, 0, 0});

    child.GetTransform().SetPosition({10, 4, 0});
    // The way back: (10, 4, 0) less the parent's position is (0, 4, 0), the yaw leaves it alone,
    // and halving for the scale gives (0, 2, 0).
    ExpectNear(child.GetTransform().LocalPosition(), {0, 2, 0});
}

TEST_F(TransformTest, WorldToLocalFollowsEveryMoveAboveIt) {
    SceneObject& grand = SceneObject::Create("g");
    SceneObject& parent = SceneObject::Create("p", &grand.GetTransform());
    SceneObject& child = SceneObject::Create("c", &parent.GetTransform());
    Transform& t = child.GetTransform();
    t.SetPosition({1, 2, 3});  // the parent's inverse is made here
    // Each move of the parent or the one above it must be seen by the next world-space write.
    const std::function<void()> moves[] = {
        [&] {
            parent.GetTransform().SetLocalPosition({4, 0, 0});
        },
        [&] {
            parent.GetTransform().SetLocalEulerAngles({0, 90, 0});
        },
        [&] {
            // Scales the object two levels up, so the change has to pass through the parent to
            // reach the child.
            grand.GetTransform().SetLocalScale({2, 1, 1});
        },
        [&] {
            grand.GetTransform().SetPosition({0, -3, 7});
        },
        [&] { parent.GetTransform().SetParent(nullptr, false); },
    };
    // The moves add up, each starting from what the earlier ones left behind.
    for (const auto& move : moves) {
        move();
        // A world-space write goes through the parent's inverse. If that were stale, the stored
        // local position would be wrong and reading it back would miss (1, 2, 3).
        t.SetPosition({1, 2, 3});
        ExpectNear(t.Position(), {1, 2, 3});
        // Going out and back must cancel, which fails if the matrix and its inverse come from
        // different moments.
        ExpectNear(parent.GetTransform().InverseTransformPoint(parent.GetTransform().TransformPoint({5, 6, 7})),
                   {5, 6, 7});
    }
}

TEST_F(TransformTest, ReparentKeepsWorldOrLocalPlacementOnRequest) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b");
    SceneObject& c = SceneObject::Create("c");
    b.GetTransform().SetPosition({5, 0, 0});
    b.GetTransform().SetEulerAngles({0, 180, 0});
    c.GetTransform().SetPosition({1, 1, 1});

    c.GetTransform().SetParent(&b.GetTransform(), true);
    ExpectNear(c.GetTransform().Position(), {1, 1, 1});
    // The offset from b is (-4, 1, 1); undoing the yaw of 180 flips x and z, which gives (4, 1,
    // -1).
    ExpectNear(c.GetTransform().LocalPosition(), {4, 1, -1});

    // With false the local values stay and the world position jumps. As a sits unturned at the
    // origin, both are now (4, 1, -1).
    c.GetTransform().SetParent(&a.GetTransform(), false);
    ExpectNear(c.GetTransform().LocalPosition(), {4, 1, -1});
    ExpectNear(c.GetTransform().Position(), {4, 1, -1});

    c.GetTransform().SetParent(nullptr);
    EXPECT_EQ(c.GetTransform().Parent(), nullptr);
    // Without a parent the object is still in the active scene, now as a root.
    EXPECT_EQ(c.GetScene(), &Engine().ActiveScene());
}

TEST_F(TransformTest, ChildrenKeepOrderAndMoveLast) {
    SceneObject& p = SceneObject::Create("p");
    for (const char* n : {"x", "y", "z"}) SceneObject::Create(n, &p.GetTransform());
    p.GetTransform().Child(0).SetAsLastSibling();
    std::vector<std::string> names;
    for (Transform* t : p.GetTransform().Children()) names.push_back(t->GetObject().Name());
    EXPECT_THAT(names, ::testing::ElementsAre("y", "z", "x"));
    // With x moved to the end the order is y, z, x, so z slides from index 2 to 1.
    EXPECT_EQ(p.GetTransform().Find("z")->SiblingIndex(), 1);
}

TEST_F(TransformTest, RefusesToParentUnderOwnDescendant) {
    SceneObject& a = SceneObject::Create("a");
    SceneObject& b = SceneObject::Create("b", &a.GetTransform());
    // b is already below a, so this would close a loop in the hierarchy. The call is refused with
    // a logged error, and a stays a root.
    a.GetTransform().SetParent(&b.GetTransform());
    EXPECT_EQ(a.GetTransform().Parent(), nullptr);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "own descendant"));
}

}  // namespace
