// The spiked roller: the box detector's entries and events, the spike layout by upgrade level, the
// spin that follows the rotation level on damage events only, and the roller's zombie events.
#include "game/vehicle/BoxOverlapChecker.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/WeaponTooth.h"
#include "game/vehicle/WeaponToothContainer.h"
#include "platform/loop/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "tests/game/vehicle/VehicleFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using namespace Crushline;
using Testing::FixedSlowBot;

class RollerTest : public Testing::VehicleTest {
protected:
    RollerTest() { PhysicsWorld::Instance().SetGravity({0, 0, 0}); }

    /// A checker of a 4 x 2 x 4 box at (0, 1, 0) of a target at the origin, recording its events.
    BoxOverlapChecker<Bot>& MakeChecker() {
        SceneObject& target = SceneObject::Create("Target");
        checker.Setup(target, {0, 1, 0}, {4, 2, 4}, {"Bot"});
        checker.OnDetected.Subscribe([this](Bot& b, bool was) { seen.push_back(b.Name() + (was ? ":stay" : ":new")); });
        checker.OnNotDetectedAnymore.Subscribe([this](Bot& b) { seen.push_back(b.Name() + ":gone"); });
        return checker;
    }
    bool Detect() {
        PhysicsWorld::Instance().SyncTransforms();
        seen.clear();
        return checker.Detect();
    }

    BoxOverlapChecker<Bot> checker;
    std::vector<std::string> seen;
};

TEST_F(RollerTest, DetectorTellsNewStayingAndLeavingEntriesOncePerCollider) {
    MakeChecker();
    FixedSlowBot& a = MakeBot("A", {0, 1, 0});
    FixedSlowBot& twice = MakeBot("Twice", {1, 1, 1});
    SceneObject& second = SceneObject::Create("SecondCollider", &twice.GetTransform());
    second.SetLayer(Layers::NameToLayer("Bot"));
    second.AddComponent<BoxCollider>();
    SceneObject& plain = SceneObject::Create("NoBot");
    plain.SetLayer(Layers::NameToLayer("Bot"));
    plain.AddComponent<BoxCollider>();
    SceneObject& wrongLayer = MakeBot("Ground", {0, 1, 0}).GetObject();
    wrongLayer.SetLayer(Layers::NameToLayer("Ground"));

    // The second collider's object carries no Bot: only the object's own collider counts.
    EXPECT_TRUE(Detect());
    EXPECT_THAT(seen, ::testing::UnorderedElementsAre("A:new", "Twice:new"));
    EXPECT_TRUE(Detect());
    EXPECT_THAT(seen, ::testing::UnorderedElementsAre("A:stay", "Twice:stay"));

    // A second collider on the zombie's own object: two entries and two events per step.
    twice.GetObject().AddComponent<BoxCollider>().SetCenter({0, 0.2f, 0});
    EXPECT_TRUE(Detect());
    EXPECT_EQ(checker.LastObjects.size(), 3u);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Twice:stay"), 1);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "Twice:new"), 1);

    a.GetTransform().SetPosition({10, 1, 0});
    twice.GetTransform().SetPosition({10, 1, 10});
    EXPECT_FALSE(Detect());
    EXPECT_THAT(seen, ::testing::UnorderedElementsAre("A:gone", "Twice:gone", "Twice:gone"));
    EXPECT_TRUE(checker.LastObjects.empty());
}

TEST_F(RollerTest, DetectorBoxSitsInItsTargetsFrame) {
    SceneObject& car = SceneObject::Create("Car");
    car.GetTransform().SetPositionAndRotation({5, 0, 0}, Rotations::Euler(0, 90, 0));
    checker.Setup(car, {0, 0, 3}, {1, 1, 1}, {"Bot"});
    MakeBot("Ahead", {8, 0, 0});   // 3 along the car's forward (+X after the turn)
    MakeBot("Behind", {5, 0, 3});  // where the box would be without the turn
    checker.OnDetected.Subscribe([this](Bot& b, bool) { seen.push_back(b.Name()); });
    Detect();
    EXPECT_THAT(seen, ::testing::ElementsAre("Ahead"));
}

TEST_F(RollerTest, DetectorWithAnUnknownLayerNameFailsNamingIt) {
    checker.Setup(SceneObject::Create("Car"), {0, 0, 0}, {1, 1, 1}, {"Zombies"});
    try {
        (void)checker.Detect();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("Zombies"));
    }
}

/// A roller of length 3 along X at the origin with a one-visual spike template.
class SpikeLayoutTest : public Testing::VehicleTest {
protected:
    SpikeLayoutTest() {
        SceneObject& spike = SceneObject::Create("Spike");
        auto& tooth = spike.AddComponent<WeaponTooth>();
        SceneObject& visual = SceneObject::Create("Visual", &spike.GetTransform());
        visual.GetTransform().SetLocalScale({0.5f, 1.f, 0.5f});
        const TypeInfo& type = TypeRegistry::Of<WeaponTooth>();
        *static_cast<std::vector<Ref<SceneObject>>*>(type.FindField("_visuals")->Access(&tooth)) = {visual};
        roller = &SceneObject::Create("Roller").AddComponent<WeaponToothContainer>();
        roller->EditorSetup(tooth, 3.f, 0.1f);
    }
    /// The spike's turn about the ring's X axis, in degrees.
    static float AngleOf(const WeaponTooth& tooth) {
        const Quat q = tooth.GetTransform().LocalRotation();
        return Degrees(2.f * std::atan2(q.x, q.w));
    }
    static float VisualLength(const WeaponTooth& tooth) { return tooth.GetTransform().Child(0).LocalScale().y; }
    WeaponToothContainer* roller = nullptr;
};

TEST_F(SpikeLayoutTest, WithNoPurchaseOneRingAtTheMiddleCarriesOneSpikeAt90LengthenedOneStep) {
    StepFrames(1);
    ASSERT_EQ(roller->Columns().size(), 1u);
    EXPECT_EQ(roller->Columns()[0]->Name(), "ToothColumn0");
    EXPECT_NEAR(Distance(roller->Columns()[0]->GetTransform().Position(), {0, 0, 0}), 0.f, 1e-5f);
    ASSERT_EQ(roller->Tooths()[0].size(), 1u);
    const WeaponTooth& spike = *roller->Tooths()[0][0];
    EXPECT_NEAR(AngleOf(spike), 90.f, 1e-3f);
    EXPECT_NEAR(VisualLength(spike), 1.1f, 1e-5f);
    EXPECT_TRUE(spike.GetObject().ActiveInHierarchy());
}

TEST_F(SpikeLayoutTest, RingsSpreadEvenlyAndEvenRingsAreOffsetByTheIntegerHalfStep) {
    Data(UpgradeKey::SpikeRings).SetUpgradedIndex(1);      // R = 3
    Data(UpgradeKey::NumberOfSpikes).SetUpgradedIndex(2);  // B = 4: steps of 45, offset 90 div 4 = 22
    Data(UpgradeKey::SpikeSize).SetUpgradedIndex(1);       // S = 0.1 × 3
    roller->GetTransform().SetPositionAndRotation({0, 1, 2}, Rotations::Euler(0, 90, 0));
    StepFrames(1);
    ASSERT_EQ(roller->Columns().size(), 3u);
    const Vec3 left = roller->LeftPoint();
    const Vec3 right = roller->RightPoint();
    for (int k = 0; k < 3; ++k) {
        const Vec3 expected = Lerp(left, right, 0.25f * static_cast<float>(k + 1));
        EXPECT_NEAR(Distance(roller->Columns()[k]->GetTransform().Position(), expected), 0.f, 1e-4f) << "ring " << k;
        ASSERT_EQ(roller->Tooths()[k].size(), 4u);
        for (int j = 0; j < 4; ++j) {
            const float angle = 45.f * static_cast<float>(j) + (k % 2 == 0 ? 22.f : 0.f);
            EXPECT_NEAR(AngleOf(*roller->Tooths()[k][j]), angle, 1e-3f) << "ring " << k << " spike " << j;
            EXPECT_NEAR(VisualLength(*roller->Tooths()[k][j]), 1.3f, 1e-5f);
        }
    }
}

TEST_F(SpikeLayoutTest, APurchaseOfALayoutKeyAddsRingsAndSpikesAndKeepsTheOldOnes) {
    StepFrames(1);
    const WeaponTooth* first = roller->Tooths()[0][0].Get();
    Buy(UpgradeKey::RotationSpeed);  // not a layout key: nothing changes
    EXPECT_EQ(roller->Columns().size(), 1u);
    Buy(UpgradeKey::SpikeRings);  // R = 2, at a third and two thirds
    ASSERT_EQ(roller->Columns().size(), 2u);
    EXPECT_EQ(roller->Tooths()[0][0].Get(), first) << "rings and spikes are kept and re-placed";
    EXPECT_NEAR(roller->Columns()[0]->GetTransform().Position().x, -0.5f, 1e-5f);
    Buy(UpgradeKey::NumberOfSpikes);  // B = 2
    EXPECT_EQ(roller->Tooths()[1].size(), 2u);
    Buy(UpgradeKey::SpikeSize);  // S = 0.1 × 2
    EXPECT_NEAR(VisualLength(*roller->Tooths()[1][1]), 1.2f, 1e-5f);
}

class PlayerWeaponTest : public Testing::VehicleTest {
protected:
    PlayerWeaponTest() {
        PhysicsWorld::Instance().SetGravity({0, 0, 0});
        SceneObject& car = SceneObject::Create("Car");
        rotator = &SceneObject::Create("Rotator", &car.GetTransform());
        weapon = &car.AddComponent<PlayerWeapon>();
        weapon->DamageDetector().Setup(car, {0, 0, 3}, {3, 2, 2}, {"Bot"});
        const TypeInfo& type = TypeRegistry::Of<PlayerWeapon>();
        *static_cast<Ref<SceneObject>*>(type.FindField("_weaponRotator")->Access(weapon)) = *rotator;
        weapon->OnAddBot.Subscribe([this](Bot& b) { events.push_back("add " + b.Name()); });
        weapon->OnRemovedBot.Subscribe([this](Bot& b) { events.push_back("removed " + b.Name()); });
    }
    PlayerWeapon* weapon = nullptr;
    SceneObject* rotator = nullptr;
    std::vector<std::string> events;
};

TEST_F(PlayerWeaponTest, SpinFollowsTheRotationLevelOnlyWhenADamageEventArrives) {
    StepFrames(1);
    EXPECT_FLOAT_EQ(weapon->UpgradedWeaponRotationSpeed(), 0.2f);
    Data(UpgradeKey::RotationSpeed).SetUpgradedIndex(1);  // saved without an event
    Buy(UpgradeKey::CarSpeed);                            // an event of another type
    EXPECT_FLOAT_EQ(weapon->UpgradedWeaponRotationSpeed(), 0.2f);
    Buy(UpgradeKey::SpikeSize);  // any damage event recomputes from the rotation level
    EXPECT_FLOAT_EQ(weapon->UpgradedWeaponRotationSpeed(), 0.2f + 0.1f * 2.f);
    EXPECT_EQ(weapon->DamageValue(), 10 + 3 + 2) << "the rotation level's value is a damage value too";
    EXPECT_FLOAT_EQ(weapon->BreakResist(), 0.1f);
}

TEST_F(PlayerWeaponTest, RotatorTurnsAboutItsLocalXBySpeedTimes45RadiansPerSecond) {
    Time::SetFixedDeltaTime(0.02f);
    StepFrames(1, 0.02f);
    const Quat before = rotator->GetTransform().LocalRotation();
    StepFrames(1, 0.02f);
    const Quat turn = Rotations::Inverse(before) * rotator->GetTransform().LocalRotation();
    EXPECT_NEAR(Rotations::Angle(Rotations::Identity(), turn), Degrees(0.2f * 45.f * 0.02f), 1e-3f);
    EXPECT_NEAR(std::abs(turn.x), std::sqrt(turn.x * turn.x + turn.y * turn.y + turn.z * turn.z), 1e-4f);
}

TEST_F(PlayerWeaponTest, LiveZombiesArePushedAndAddedOnceDeadOnesOnlyRemoved) {
    FixedSlowBot& live = MakeBot("Live", {0, 0, 3});
    FixedSlowBot& dead = MakeBot("Dead", {0.5f, 0, 3});
    dead.IsLive = false;
    StepFrames(3);
    EXPECT_THAT(events, ::testing::ElementsAre("add Live"));
    EXPECT_EQ(live.Pushes, 1);
    EXPECT_EQ(dead.Pushes, 0);
    EXPECT_EQ(weapon->BotsNearCount(), 2);

    live.IsLive = false;  // dies in the box and is deactivated by its own behaviour
    live.GetObject().SetActive(false);
    dead.GetTransform().SetPosition({0, 0, 20});
    StepFrames(2);
    EXPECT_THAT(events, ::testing::UnorderedElementsAre("add Live", "removed Live", "removed Dead"));
    EXPECT_EQ(weapon->BotsNearCount(), 0);
}

struct DamageCase {
    float breakResist;
    float resist;
    int expected;
};

class DamageScaleTest : public ::testing::TestWithParam<DamageCase> {};

// Damage 10 scaled by the break resist over the resistance, the break resist counted from 0.001 up
// to the resistance, truncated toward zero.
TEST_P(DamageScaleTest, DamageIsScaledByBreakResistOverResistAndTruncated) {
    EXPECT_EQ(PlayerWeapon::DamageFor(GetParam().breakResist, GetParam().resist, 10), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamageScaleTest,
                         ::testing::Values(DamageCase{0.f, 0.001f, 10},  // no upgrade kills a Simple
                                           DamageCase{0.f, 1.f, 0},      // 0.001 of 10 truncates to 0
                                           DamageCase{0.55f, 1.f, 5},    // a share, truncated
                                           DamageCase{0.3f, 2.5f, 1},    // 1.2 truncated
                                           DamageCase{1.f, 1.f, 10},     // equal: full damage
                                           DamageCase{3.1f, 2.5f, 10},   // stronger: still full, never more
                                           DamageCase{0.5f, 0.f, 10},    // resistance 0 is read as 0.001
                                           DamageCase{0.5f, -1.f, 10}));

TEST_F(PlayerWeaponTest, ZombiesInTheBoxAreHitEveryStepUnlessInvulnerable) {
    Buy(UpgradeKey::SpikeRings);  // break resist 0.3, damage 12
    FixedSlowBot& zombie = MakeBot("Zombie", {0, 0, 3});
    zombie.IsInvulnerability = false;
    StepFrames(3);
    ASSERT_GE(zombie.Damages.size(), 2u);
    // The stand-in's resistance is the smallest one, so the roller hits for its full damage.
    for (int d : zombie.Damages) EXPECT_EQ(d, 12);
    const size_t before = zombie.Damages.size();
    zombie.IsInvulnerability = true;
    StepFrames(3);
    EXPECT_EQ(zombie.Damages.size(), before);
    EXPECT_EQ(zombie.Pushes, 1) << "pushed once, on entry";
}

}  // namespace
