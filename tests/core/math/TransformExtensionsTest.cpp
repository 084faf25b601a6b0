// Transform helpers on a real scene object (with a rotated parent), and copying reflected fields.
#include "core/math/ReflectionExtensions.h"
#include "core/math/TransformExtensions.h"

#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using Core::TransformExtensions;
using namespace Platform;

// Runs the transform helpers against one child transform and checks where it ends up in the world.
// The fixture is rebuilt for each test, so the child begins at (1, 2, 3) under a parent that is
// shifted and turned. Helpers then change the child in sequence, and each expected position builds
// on the step before it. The last test leaves the child alone and copies a component between two
// new objects instead. Positions are compared per axis within 1e-4, because the quarter turn
// leaves small rounding errors.
void ExpectNear(Vec3 a, Vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class TransformExtensionsTest : public Testing::EngineTest {
protected:
    TransformExtensionsTest() {
        SceneObject& parent = SceneObject::Create("parent");
        parent.GetTransform().SetPosition({10, 0, 0});
        parent.GetTransform().SetRotation(Rotations::Euler(0, 90, 0));
        Child = &SceneObject::Create("child", &parent.GetTransform()).GetTransform();
        // This is a world position. Under the shifted and turned parent the local position
        // differs, so a helper that wrote local values would miss the expected numbers.
        Child->SetPosition({1, 2, 3});
    }
    Transform* Child = nullptr;
};

TEST_F(TransformExtensionsTest, AxisOperationsWorkOnTheWorldPosition) {
    TransformExtensions::SetPositionY(*Child, 7);
    ExpectNear(Child->Position(), {1, 7, 3});
    // MoveZ hands back the transform it moved, which lets the calls nest: z goes 3 - 3 = 0 first,
    // then x goes 1 + 2 = 3.
    TransformExtensions::MoveX(TransformExtensions::MoveZ(*Child, -3), 2);
    ExpectNear(Child->Position(), {3, 7, 0});
    EXPECT_THROW(TransformExtensions::SetPosition(*Child, 0, 3), std::out_of_range);
    EXPECT_THROW(TransformExtensions::Move(*Child, 0, -1), std::out_of_range);
    // A refused axis index must leave the position exactly as it was before the two throwing
    // calls.
    ExpectNear(Child->Position(), {3, 7, 0});
}

TEST_F(TransformExtensionsTest, DirectionMovesFollowTheObjectsAxes) {
    // Turned 90 degrees about +Y: forward is +X, right is -Z.
    TransformExtensions::MoveDirectionZ(*Child, 2);
    ExpectNear(Child->Position(), {3, 2, 3});
    TransformExtensions::MoveDirectionX(*Child, 1);
    ExpectNear(Child->Position(), {3, 2, 2});
    TransformExtensions::MoveDirectionY(*Child, 1);
    ExpectNear(Child->Position(), {3, 3, 2});
    // The result lies one unit along forward, x 3 + 1 = 4, and the check after it shows that the
    // child itself has not moved.
    ExpectNear(TransformExtensions::ForwardPosition(*Child), {4, 3, 2});
    ExpectNear(Child->Position(), {3, 3, 2});
}

TEST_F(TransformExtensionsTest, ClampUnitSphereKeepsThePositionInTheShell) {
    // The child is 3 away from the centre along z, so a maximum of 1 pulls it in to z = 1. The
    // second call has a minimum of 2, which pushes it back out to z = 2.
    TransformExtensions::ClampUnitSphere(*Child, {1, 2, 0}, 1);
    ExpectNear(Child->Position(), {1, 2, 1});
    TransformExtensions::ClampUnitSphere(*Child, {1, 2, 0}, 2, 4);
    ExpectNear(Child->Position(), {1, 2, 2});
}

class Settings : public Component {
public:
    static void Reflect(TypeBuilder& b) {
        Component::Reflect(b);
        // Only fields registered here are copied. NotReflected is left out, so the copy keeps its
        // initial 0 although the source holds 9.
        b.Field("Speed", &Settings::Speed);
        b.Field("Label", &Settings::Label);
    }
    float Speed = 1;
    std::string Label = "default";
    int NotReflected = 0;
};

TEST_F(TransformExtensionsTest, CopyComponentCopiesReflectedFieldsAddingTheComponentOnce) {
    SceneObject& from = SceneObject::Create("from");
    Settings& source = from.AddComponent<Settings>();
    source.Speed = 4;
    source.Label = "fast";
    source.NotReflected = 9;
    SceneObject& to = SceneObject::Create("to");
    Settings& copy = Core::ReflectionExtensions::CopyComponent(to, source);
    EXPECT_EQ(&copy.GetObject(), &to);
    EXPECT_EQ(copy.Speed, 4);
    EXPECT_EQ(copy.Label, "fast");
    EXPECT_EQ(copy.NotReflected, 0);
    // The source changes after the first copy, so the second call has to write 5 into the
    // component that already exists.
    source.Speed = 5;
    Settings& again = Core::ReflectionExtensions::CopyComponent(to, source);
    EXPECT_EQ(&again, &copy) << "the existing component is reused";
    EXPECT_EQ(copy.Speed, 5);
    EXPECT_EQ(to.ComponentCount(), 1u);
}

}  // namespace
