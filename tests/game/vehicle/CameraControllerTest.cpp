// Follow camera: the point sits on the idle vehicle, shifts along the push in world axes whatever
// the vehicle's heading, closes most of a jump in one step, and the view trigger reaches the rig.
#include "game/vehicle/CameraController.h"
#include "game/vehicle/Joystick.h"
#include "game/world/WorldManager.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using namespace Platform;
using namespace Crushline;

// The fixture wires a camera rig to a plain vehicle object, a follow point and a joystick through
// EditorSetup. Tests move the vehicle or tilt the stick, step frames, then read where the
// controller has put the point.
class CameraControllerTest : public Testing::EngineTest {
protected:
    CameraControllerTest() {
        Time::SetFixedDeltaTime(0.02f);
        joystick = &SceneObject::Create("Joystick").AddComponent<Joystick>();
        vehicle = &SceneObject::Create("Vehicle");
        point = &SceneObject::Create("FollowPoint");
        controller = &SceneObject::Create("CameraRig").AddComponent<CameraController>();
        controller->EditorSetup(*vehicle, *point, joystick);
    }
    // Inverts the 0.2 dead zone so the joystick reads the given value: a length of 0.5 is queued
    // as 0.2 + 0.8 * 0.5 = 0.6, and 1 stays 1. Zero is queued as it is, since dividing by its
    // length would fail. The value is just queued here; the next StepFrames applies it.
    void Stick(Vec2 value) {
        const float length = Length(value);
        Engine().Input().QueueGamepadStick(length > 0.f ? value / length * (0.2f + 0.8f * length) : Vec2{0, 0});
    }
    Vec3 Point() const { return point->GetTransform().Position(); }

    Joystick* joystick = nullptr;
    SceneObject* vehicle = nullptr;
    SceneObject* point = nullptr;
    CameraController* controller = nullptr;
};

TEST_F(CameraControllerTest, IdleThePointSitsOnTheVehicleAndItClosesMostOfAJumpInOneStep) {
    vehicle->GetTransform().SetPosition({10, 0, 0});
    StepFrames(1, 0.02f);
    EXPECT_NEAR(Distance(Point(), {10, 0, 0}), 0.f, 2.f) << "over 80% of the 10 m gap in the first step";
    StepFrames(3, 0.02f);
    // If each step leaves the same fraction r of the gap, four steps need 10 * r^4 < 0.01, so r
    // must be below about 0.178. This is a little stricter than the first check.
    EXPECT_NEAR(Distance(Point(), {10, 0, 0}), 0.f, 0.01f);
}

TEST_F(CameraControllerTest, FullPushRightSettlesTheSideShiftAlongWorldXWhateverTheHeading) {
    // The 135 degree heading matters: a shift along the vehicle's own right would miss (5, 0, 4),
    // the spot two units along world X.
    vehicle->GetTransform().SetPositionAndRotation({3, 0, 4}, Rotations::Euler(0, 135, 0));
    Stick({1, 0});
    StepFrames(20, 0.02f);
    EXPECT_NEAR(Distance(Point(), Vec3{3 + 2, 0, 4}), 0.f, 1e-3f);
    Stick({0, 0});
    StepFrames(20, 0.02f);
    EXPECT_NEAR(Distance(Point(), Vec3{3, 0, 4}), 0.f, 1e-3f);
}

TEST_F(CameraControllerTest, ALevelChangePutsTheFollowPointAtTheOrigin) {
    auto& world = SceneObject::Create("World").AddComponent<WorldManager>();
    world.SetEnabled(false);  // only the source of level changes
    vehicle->GetTransform().SetPosition({10, 0, 5});
    StepFrames(10, 0.02f);
    // The point must first be well away from the origin, or the check below would pass for a point
    // that never moved.
    ASSERT_GT(Length(Point()), 5.f);
    world.OnChangedLevel();
    // No frame runs between the event and this check, so the point has to move inside the event
    // itself. A further step would let it follow the vehicle, which is still at (10, 0, 5).
    EXPECT_EQ(Point(), Vec3(0.f));
}

TEST_F(CameraControllerTest, TheViewStateRaisesItsTriggerOnTheRig) {
    auto machine = std::make_unique<AnimationStateMachine>();
    machine->Parameters = {{"GameplayView", AnimatorParameterType::Trigger},
                           {"PlayerUpgradeView", AnimatorParameterType::Trigger}};
    machine->States.resize(2);
    machine->States[0].Name = "GameplayView";
    machine->States[1].Name = "PlayerUpgradeView";
    AnimatorTransition toUpgrade;
    toUpgrade.FromAnyState = true;
    toUpgrade.To = "PlayerUpgradeView";
    toUpgrade.Conditions = {{"PlayerUpgradeView"}};
    machine->Transitions = {toUpgrade};
    auto& animator = controller->GetObject().AddComponent<Animator>();
    animator.SetStateMachine(*machine);
    *static_cast<Ref<Animator>*>(
        TypeRegistry::Of<CameraController>().FindField("_cameraStateAnimator")->Access(controller)) = animator;
    // One frame puts the machine in its first state before the trigger is raised, so the later
    // change can come from nothing but SetCameraState.
    StepFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "GameplayView");
    controller->SetCameraState(CameraState::PlayerUpgradeView);
    StepFrames(1);
    EXPECT_EQ(animator.CurrentStateName(), "PlayerUpgradeView");
}

}  // namespace
