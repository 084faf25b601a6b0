// Car movement: the turn's sign (180 degrees turns positive), a tiny push that moves without
// turning, the car's own gravity, release stopping at once, the slow-down floor and load, the
// parking at the upgrade house, and the wheel set of the speed level.
#include "game/vehicle/CarMover.h"
#include "game/vehicle/ExhaustSmoke.h"
#include "game/vehicle/IWheels.h"
#include "game/vehicle/Joystick.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/Shaker.h"
#include "game/vehicle/SimpleWheels.h"
#include "platform/loop/Time.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/Rigidbody.h"
#include "tests/game/vehicle/VehicleFixture.h"

#include <gmock/gmock.h>

#include <cmath>
#include <vector>

namespace {

using namespace Platform;
using namespace Crushline;
using Testing::FixedSlowBot;

constexpr float Step = 0.02f;

// Reaches a component's field through its registered name. The cast from a raw address is
// unchecked, so T must be exactly the field's type, and the name must be registered because the
// lookup result is dereferenced straight away.
template <class T, class C>
T& FieldOf(C& component, const char* name) {
    return *static_cast<T*>(TypeRegistry::Of<C>().FindField(name)->Access(&component));
}

// The fixture builds a complete car on a ground: body, shaker, smoke, weapon and six wheel sets.
// Tests steer it through Push or place bots in the weapon's box, then compare the mover's values
// with what the body really does.
class CarMoverTest : public Testing::VehicleTest {
protected:
    CarMoverTest() {
        Time::SetFixedDeltaTime(Step);
        MakeGround();
        joystick = &SceneObject::Create("Joystick").AddComponent<Joystick>();

        car = &SceneObject::Create("Car");
        car->SetLayer(Layers::NameToLayer("Player"));
        body = &car->AddComponent<Rigidbody>();
        // The mover sets the fall speed itself. Engine gravity on top would accelerate the body
        // past the constant 9.81 that the falling test expects.
        body->SetUseGravity(false);
        body->SetFreezeRotation(true, true, true);  // the car turns only by its own rotation moves
        auto& box = car->AddComponent<BoxCollider>();
        box.SetSize({2, 1, 3});
        box.SetCenter({0, 0.5f, 0});
        slippery.Friction = 0.f;  // the car slides at the speed it sets; friction would eat it
        box.SetMaterial(slippery);
        SceneObject& shakerObject = SceneObject::Create("Body", &car->GetTransform());
        shaker = &shakerObject.AddComponent<Shaker>();
        smoke = &SceneObject::Create("Smoke", &car->GetTransform()).AddComponent<ExhaustSmoke>();
        weapon = &SceneObject::Create("Roller", &car->GetTransform()).AddComponent<PlayerWeapon>();
        weapon->DamageDetector().Setup(*car, {0, 0.5f, 3}, {3, 1.5f, 1.6f}, {"Bot"});
        mover = &car->AddComponent<CarMover>();
        // One set for each speed level from 0 to 5. The wheel is the set's first child, which is
        // where WheelTurn looks for it.
        for (int i = 0; i < 6; ++i) {
            SceneObject& set = SceneObject::Create("Wheels" + std::to_string(i), &car->GetTransform());
            auto& w = set.AddComponent<SimpleWheels>();
            SceneObject& wheel = SceneObject::Create("Wheel", &set.GetTransform());
            FieldOf<std::vector<Ref<SceneObject>>>(w, "_wheels") = {wheel};
            sets.push_back(&set);
        }
        FieldOf<Ref<PlayerWeapon>>(*mover, "_weapon") = *weapon;
        FieldOf<Ref<Shaker>>(*mover, "_shaker") = *shaker;
        FieldOf<Ref<ExhaustSmoke>>(*mover, "_exhaustSmoke") = *smoke;
        // With this gain a step turns 6 * 0.02 = 12% of the remaining angle, so 180 degrees gives
        // 21.6 in one step and 90 gives 10.8.
        FieldOf<float>(*mover, "_rotationSpeed") = 6.f;
        auto& wheelSets = FieldOf<std::vector<Ref<SceneObject>>>(*mover, "_upgradeWheels");
        for (SceneObject* s : sets) wheelSets.emplace_back(*s);
        mover->SetJoystick(joystick);
        mover->Init(*body);
        StepFrames(1, Step);
    }

    /// Tilts the controller's stick so that the joystick reads `value` (the stick's dead zone of
    /// 0.2 is rescaled away), and runs the frame in which the joystick takes it up.
    void Push(Vec2 value) {
        const float length = Length(value);
        Engine().Input().QueueGamepadStick(length > 0.f ? value / length * (0.2f + 0.8f * length) : Vec2{0, 0});
        StepFrames(1, Step);
        // A failed ASSERT leaves just this helper, not the calling test, so later failures in the
        // same test may stem from a push that was not read correctly.
        ASSERT_NEAR(Length(joystick->InputValue()), length, 1e-3f);
    }
    float Yaw() const { return Rotations::ToEuler(body->Rotation()).y; }
    // Gives the unsigned angle from the unturned pose, at most 180 degrees. It shows whether a
    // wheel has moved, not which way or how many times round.
    float WheelTurn(int set) const {
        return Rotations::Angle(Rotations::Identity(), sets[set]->GetTransform().Child(0).LocalRotation());
    }

    PhysicsMaterial slippery;
    Joystick* joystick = nullptr;
    SceneObject* car = nullptr;
    Rigidbody* body = nullptr;
    Shaker* shaker = nullptr;
    ExhaustSmoke* smoke = nullptr;
    PlayerWeapon* weapon = nullptr;
    CarMover* mover = nullptr;
    std::vector<SceneObject*> sets;
};

TEST_F(CarMoverTest, TurnsBySignedAngleTimesGainPerStepAndStraightBehindTurnsPositive) {
    struct Case {
        Vec2 Stick;
        float Degrees;
    };
    const Case cases[] = {
        {{0, -1}, 180.f * 6 * Step},  // cross(forward, dir).y is 0: the positive way
        {{1, 0}, 90.f * 6 * Step},
        {{-1, 0}, -90.f * 6 * Step},
        {{0, 1}, 0.f},
    };
    for (const Case& c : cases) {
        body->GetTransform().SetRotation(Rotations::Identity());
        Push(c.Stick);
        // Read after Push has run its frame, so the first turn must fall in the next step. Had
        // Push already turned the car 10.8 of 90 degrees, this step would cover only 79.2 * 0.12 =
        // 9.5 and miss the tolerance.
        const float before = Yaw();
        StepFrames(1, Step);
        EXPECT_NEAR(DeltaAngle(before, Yaw()), c.Degrees, 0.05f) << ToString(c.Stick);
        Push({0, 0});
    }
}

TEST_F(CarMoverTest, ATinyPushMovesForwardAtThatSpeedWithoutTurning) {
    Push({0.004f, 0.003f});  // length 0.005, pointing right of the car
    const float before = Yaw();
    StepFrames(5, Step);
    EXPECT_NEAR(DeltaAngle(before, Yaw()), 0.f, 1e-3f);
    // The speed still scales with the push, 0.005 * 9 = 0.045, but runs along the car's forward
    // axis although the stick points about 53 degrees to the right.
    EXPECT_NEAR(mover->MovementVelocity().z, 0.005f * 9.f, 1e-4f);
    EXPECT_NEAR(mover->MovementVelocity().x, 0.f, 1e-4f);
}

TEST_F(CarMoverTest, FallsByItsOwnGravityAndAReleaseStopsItAtOnce) {
    body->GetTransform().SetPosition({0, 3, 0});
    StepFrames(1, Step);
    EXPECT_NEAR(body->Velocity().y, -9.81f, 0.2f) << "a constant fall speed, in the air as on the ground";
    // Falling 3 units at 9.81 takes about 0.31 s, so 60 steps (1.2 s) leave ample time to land and
    // settle.
    StepFrames(60, Step);
    EXPECT_NEAR(body->Position().y, 0.f, 0.1f);

    Push({0, 1});
    StepFrames(10, Step);
    // The mask drops the vertical part, because the mover's fall speed would otherwise count
    // towards the driving speed.
    EXPECT_NEAR(Length(body->Velocity() * Vec3{1, 0, 1}), 9.f, 0.1f);
    EXPECT_GT(WheelTurn(0), 0.f);
    Push({0, 0});
    StepFrames(1, Step);  // the first step after the release
    EXPECT_EQ(mover->MovementVelocity(), Vec3(0.f));
    EXPECT_NEAR(Length(body->Velocity() * Vec3{1, 0, 1}), 0.f, 0.05f);
}

TEST_F(CarMoverTest, ZombiesSlowTheCarDownToTheFloorAndTheLoadRisesToOne) {
    std::vector<FixedSlowBot*> bots;
    for (int i = 0; i < 3; ++i) bots.push_back(&MakeBot("Z" + std::to_string(i), {-1.f + i, 0.5f, 3}, 0.3f));
    StepFrames(2, Step);
    ASSERT_EQ(weapon->BotsNearCount(), 3);
    // Three bots take 0.3 each: 1 - 0.9 = 0.1. This stored factor goes below the floor of 0.3, and
    // the floor applies where Speed is worked out. Clamping the stored factor instead would let
    // the leaving bots raise it to 0.3 + 0.9 = 1.2.
    EXPECT_NEAR(mover->SlowDownSpeedMultiplier(), 0.1f, 1e-5f);
    EXPECT_NEAR(mover->Speed(), 9.f * 0.3f, 1e-4f) << "the factor stops at _minSlowDownMultiplier";
    EXPECT_NEAR(mover->Load(), 1.f, 1e-5f);
    EXPECT_NEAR(shaker->AdditionalSpeed(), 1.25f, 1e-5f);
    EXPECT_NEAR(shaker->AdditionalIntensivity(), 1.15f, 1e-5f);
    const Rgba heavy = FieldOf<Rgba>(*smoke, "_maxLoadColor1");
    EXPECT_NEAR(smoke->ColorA().r, heavy.r, 1e-5f);
    EXPECT_NEAR(smoke->ColorA().a, heavy.a, 1e-5f);

    // The zombies' slow-down changes while they are in the box (an upgrade bought meanwhile): each
    // gives back what it took on entry, so the factor returns to exactly 1 and no further.
    bots[0]->SlowDown = 0.2f;
    // Giving back the current values would return 0.2 + 0.5 + 0.3 = 1.0 for the 0.9 taken, leaving
    // the factor at 1.1 instead of 1.
    bots[1]->SlowDown = 0.5f;
    for (FixedSlowBot* b : bots) b->GetTransform().SetPosition({0, 0.5f, 30});
    StepFrames(2, Step);
    ASSERT_EQ(weapon->BotsNearCount(), 0);
    EXPECT_FLOAT_EQ(mover->SlowDownSpeedMultiplier(), 1.f);
    EXPECT_FLOAT_EQ(mover->Speed(), 9.f);
    EXPECT_NEAR(mover->Load(), 0.f, 1e-5f);

    // The same zombie in and out again takes and gives back the same amount once more.
    bots[2]->GetTransform().SetPosition({0, 0.5f, 3});
    StepFrames(2, Step);
    EXPECT_NEAR(mover->SlowDownSpeedMultiplier(), 0.7f, 1e-5f);
    // Zeroed while the bot is inside: if leaving gave back the current value, the factor would
    // stay at 0.7.
    bots[2]->SlowDown = 0.f;
    bots[2]->GetTransform().SetPosition({0, 0.5f, 30});
    StepFrames(2, Step);
    EXPECT_FLOAT_EQ(mover->SlowDownSpeedMultiplier(), 1.f);
}

TEST_F(CarMoverTest, AtTheUpgradeHouseItParksSlowingOverTheLastUnitAndAligns) {
    SceneObject& point = SceneObject::Create("Parking");
    point.GetTransform().SetPositionAndRotation({0, 0, 6}, Rotations::Euler(0, 90, 0));
    // Switched on beforehand, so that the zero multiplier at the end is the work of parking and
    // not the starting state.
    shaker->SetShaking(true);
    mover->SetUpgradeState(true, &point);
    // The stick stays tilted for the rest of the test, which is what drives the car again once the
    // upgrade state ends.
    Push({-1, 0});  // ignored while parking
    bool sawSlowIn = false;
    for (int i = 0; i < 400; ++i) {
        StepFrames(1, Step);
        const float d = Distance(body->Position() * Vec3{1, 0, 1}, {0, 0, 6});
        const float speed = Length(body->Velocity());
        // The window keeps clear of the start of the slow-down and of the final standstill. At 0.5
        // from the point the speed should be about 4.5. The tolerance of 1.8 allows for the
        // distance being read after the step that set the speed.
        if (d < 0.9f && d > 0.2f) {
            EXPECT_NEAR(speed, d * 9.f, 9.f * 0.2f) << "speed proportional to the remaining distance";
            sawSlowIn = true;
        }
    }
    // Without this flag the speed check could be skipped on all 400 steps, for instance if the car
    // never came near, and nothing would report it.
    EXPECT_TRUE(sawSlowIn);
    EXPECT_LT(Distance(body->Position() * Vec3{1, 0, 1}, {0, 0, 6}), 0.05f);
    EXPECT_NEAR(DeltaAngle(Yaw(), 90.f), 0.f, 1.f) << "aligned with the parking point";
    const float turned = WheelTurn(0);
    StepFrames(20, Step);
    EXPECT_FLOAT_EQ(WheelTurn(0), turned) << "within 0.5 of the point the wheels stand still";
    EXPECT_FLOAT_EQ(shaker->EnableMultiplier(), 0.f) << "the shaker stays off";

    mover->SetUpgradeState(false, nullptr);
    EXPECT_FALSE(mover->IsUpgrading());
    StepFrames(2, Step);
    EXPECT_GT(Length(mover->MovementVelocity()), 1.f) << "the joystick drives again";
}

TEST_F(CarMoverTest, TheWheelSetFollowsTheSpeedLevel) {
    EXPECT_FLOAT_EQ(mover->UpgradedSpeedMovement(), 9.f);
    EXPECT_EQ(mover->UsingWheels(), sets[0]->GetComponent<SimpleWheels>());
    for (int i = 1; i < 6; ++i) EXPECT_FALSE(sets[i]->ActiveSelf());
    // Two purchases bring the level to 2, which selects the set at index 2 and switches off the
    // one at index 0.
    Buy(UpgradeKey::CarSpeed);
    Buy(UpgradeKey::CarSpeed);
    EXPECT_FLOAT_EQ(mover->UpgradedSpeedMovement(), 9.f * 1.2f);
    EXPECT_FALSE(sets[0]->ActiveSelf());
    EXPECT_TRUE(sets[2]->ActiveSelf());
    EXPECT_EQ(mover->UsingWheels(), sets[2]->GetComponent<SimpleWheels>());
}

}  // namespace
