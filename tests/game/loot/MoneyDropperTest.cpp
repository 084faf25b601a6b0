// Loot drops and pickups on the real loot pools: nothing taken for an empty drop, landings over a
// hole and over ground, straight drops into a cargo with room for some, the landing's minimum time
// and the spin, a collect that interrupts a landing, a sale paying on arrival, and the level-change
// return that leaves the cargo alone.
#include "core/runtime/pools/PoolsContainer.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/MoneyCollectable.h"
#include "game/loot/MoneyDropper.h"
#include "game/loot/MoneyManager.h"
#include "platform/content/Resources.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using namespace Crushline;
using Platform::SceneObject;
using Platform::Vec3;

// Checks where dropped pickups end up, how long they take and when money is paid, with real pools
// and a real ground collider. The constructor clears the saved prefs and the pools instance,
// builds the pools, wallet, ground, car and dropper, then steps two frames. A test either lets the
// dropper take a group of pickups or takes one itself with Take, steps frames of 1/60 s, and reads
// positions, parents and balances. Tests that put pickups into the cargo must call StartCargo
// first, because the constructor leaves the cargo without a pivot or capacity.
class MoneyDropperTest : public Testing::EngineTest {
protected:
    MoneyDropperTest() {
        Platform::Prefs::DeleteAll();
        Core::PoolsManager::ResetInstanceForTests();
        pools = &SceneObject::Create("PoolsManager").AddComponent<Core::PoolsManager>();
        pools->Init(nullptr, Platform::Resources::LoadAll<Core::Settings::PoolsContainer>("Core"));
        SceneObject::Create("Wallet").AddComponent<MoneyManager>();

        // 40 x 40 of ground around the origin, its top at y = 0.
        SceneObject& ground = SceneObject::Create("Ground");
        ground.SetLayer(Platform::Layers::NameToLayer("Ground"));
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Platform::BoxCollider>().SetSize({40, 1, 40});

        SceneObject& car = SceneObject::Create("Car");
        pivot = &SceneObject::Create("Pivot", &car.GetTransform());
        cargo = &car.AddComponent<CollectableContainer>();
        dropper = &SceneObject::Create("Dropper").AddComponent<MoneyDropper>();
        dropper->Init();
        dropper->EditorSetCargo(cargo);
        StepFrames(2);  // the pools make their first clones
    }
    ~MoneyDropperTest() override { Core::PoolsManager::ResetInstanceForTests(); }

    // Calls OnStart by hand right after the setup, so a test can drop into the cargo without
    // stepping a frame first.
    void StartCargo(int capacity) {
        cargo->EditorSetup(pivot, nullptr, nullptr, nullptr, capacity);
        cargo->OnStart();
    }

    Core::Pool& Pool() { return *dropper->GetPool(); }

    // Returns a snapshot of the pickups that are out of the pool, both those on the ground and
    // those in the cargo. References whose object is gone are skipped.
    std::vector<MoneyCollectable*> Active() {
        std::vector<MoneyCollectable*> out;
        for (const auto& ref : Pool().ActiveItems().Items())
            if (SceneObject* o = ref.Get()) out.push_back(o->GetComponent<MoneyCollectable>());
        return out;
    }

    // Decided by the parent, not by the position: a pickup in the cargo hangs under the pivot,
    // while a dropped one stays under the pool. One still flying to its landing point therefore
    // counts as on the ground.
    bool OnGround(const MoneyCollectable& item) { return item.GetTransform().Parent() == &Pool().GetTransform(); }

    /// One pickup taken the way the dropper takes it, standing at `at`.
    MoneyCollectable& Take(Vec3 at) {
        // The callback holds `at` by reference, so it has to run inside Get. The position is thus
        // set before Init.
        MoneyCollectable* item = Pool().Get<MoneyCollectable>(
            std::function<void(MoneyCollectable*)>([&](MoneyCollectable* p) { p->GetTransform().SetPosition(at); }));
        item->Init();
        return *item;
    }

    Core::PoolsManager* pools = nullptr;
    SceneObject* pivot = nullptr;
    CollectableContainer* cargo = nullptr;
    MoneyDropper* dropper = nullptr;
};

TEST_F(MoneyDropperTest, ADropOfNoneOrFewerTakesNothingFromThePool) {
    for (int count : {0, -3}) {
        dropper->Drop({0, 0, 0}, {0, 0, 0}, count, false);
        EXPECT_EQ(Pool().ActiveItems().Size(), 0u) << count;
    }
}

TEST_F(MoneyDropperTest, OverAHoleEveryPickupLandsOnTheDropPointAndOverGroundWithinTheRange) {
    // The ground spans -20 to 20 on x and z, so nothing lies under x = 100.
    const Vec3 hole{100, 2, 100};
    dropper->Drop(hole + Vec3(0, 1, 0), hole, 6, false);
    const Vec3 inGround{5, 0, 5};
    dropper->Drop(inGround, inGround, 6, false);
    StepFrames(90);  // every landing ends within 1.5 s here
    int overHole = 0;
    for (MoneyCollectable* item : Active()) {
        // A pickup rests at its landing point plus its own offset; taking the offset away gives a
        // point to compare with the drop point.
        const Vec3 p = item->GetTransform().Position() - item->OffsetPositionFromGround();
        ASSERT_TRUE(OnGround(*item));
        EXPECT_TRUE(item->GetCollider()->Enabled()) << "a pickup on the ground can be found";
        // Tells the two groups apart: one lies at x = 100, the other close to x = 5.
        if (p.x > 50) {
            ++overHole;
            EXPECT_NEAR(p.x, hole.x, 1e-3f);
            EXPECT_NEAR(p.y, hole.y, 1e-3f);
            EXPECT_NEAR(p.z, hole.z, 1e-3f);
        } else {
            EXPECT_LE(std::hypot(p.x - inGround.x, p.z - inGround.z), dropper->RangeDropPosition() + 1e-3f);
            EXPECT_NEAR(p.y, inGround.y, 1e-3f) << "the candidate's height, not the ray's hit";
        }
    }
    EXPECT_EQ(overHole, 6);
    EXPECT_EQ(Active().size(), 12u);
}

TEST_F(MoneyDropperTest, StraightDropsFillTheRoomLeftAndTheRestLandAroundTheDropPoint) {
    StartCargo(2);
    // No frame is stepped before the checks, so the split is settled inside Drop: of 5 pickups, 2
    // fill the capacity and 3 go to the ground.
    dropper->Drop({3, 1, 3}, {3, 0, 3}, 5, true);
    int inCargo = 0, onGround = 0;
    for (MoneyCollectable* item : Active()) {
        if (OnGround(*item)) {
            ++onGround;
            EXPECT_TRUE(item->GetCollider()->Enabled());
        } else {
            ++inCargo;
            EXPECT_EQ(item->GetTransform().Parent(), &pivot->GetTransform());
            EXPECT_FALSE(item->GetCollider()->Enabled()) << "a collected pickup cannot be found again";
        }
    }
    EXPECT_EQ(inCargo, 2);
    EXPECT_EQ(onGround, 3);
    EXPECT_EQ(cargo->CollectableCount(), 2);
}

TEST_F(MoneyDropperTest, ALandingTakesAtLeastASecondAndLongerWithDistanceWhileItSpins) {
    struct Case {
        float distance;
        float seconds;
    };
    // 40 units in 3 s is 0.075 s a unit. At that rate 0.5 units would take under 0.04 s, so the
    // one-second minimum applies.
    for (const Case c : {Case{0.5f, 1.f}, Case{40.f, 3.f}}) {
        SCOPED_TRACE(c.distance);
        MoneyCollectable& item = Take({0, 0, 0});
        // The offset is taken off here because the landing adds it back, which makes the flight
        // exactly `distance` long.
        const Vec3 landing = Vec3(c.distance, 0, 0) - item.OffsetPositionFromGround();
        item.Drop(landing);
        const Vec3 target = landing + item.OffsetPositionFromGround();
        // Looks 0.1 s before the expected end and, 12 frames later, 0.1 s after it: frames 54 and
        // 66 for one second. Rounding keeps a product such as 173.9999 from losing a frame.
        StepFrames(static_cast<int>(std::round((c.seconds - 0.1f) * 60)));
        EXPECT_GT(Platform::Length(item.GetTransform().Position() - target), 0.05f) << "still on its way";
        StepFrames(12);
        EXPECT_LT(Platform::Length(item.GetTransform().Position() - target), 1e-3f);
        Pool().Return(item.GetObject());
    }
    // The spin turns 45 degrees per 0.3 s, one step after another.
    MoneyCollectable& item = Take({0, 0, 0});
    const float startYaw = item.GetTransform().EulerAngles().y;
    // Even a landing this short lasts a second, so the spin is still running at 0.6 s.
    item.Drop({0, 0, 0});
    StepFrames(36);  // 0.6 s: two steps
    // The remainder folds the difference into -180 to 180, so passing 360 does no harm: from 300
    // to 30 degrees gives 30 - 300 - 90 = -360, which becomes 0.
    EXPECT_NEAR(std::remainder(item.GetTransform().EulerAngles().y - startYaw - 90.f, 360.f), 0.f, 1.f);
}

TEST_F(MoneyDropperTest, ACollectDuringTheLandingStopsItAndHopsFromWhereThePickupIs) {
    StartCargo(5);
    MoneyCollectable& item = Take({0, 0, 0});
    item.Drop({30, 0, 0});
    StepFrames(30);
    const Vec3 midway = item.GetTransform().Position();
    // Without this distance from the start, a jump back there could pass the one-unit check below.
    ASSERT_GT(midway.x, 1.f);
    ASSERT_TRUE(cargo->Pickup(item, true));
    StepFrames(1);
    EXPECT_LT(Platform::Length(item.GetTransform().Position() - midway), 1.f) << "no jump back to the start";
    StepFrames(30);  // the 0.35 s hop has ended; the landing would have gone on for 2.25 s
    const Vec3 slot = cargo->GetElementPosition(0);
    EXPECT_LT(Platform::Length(item.GetTransform().LocalPosition() - slot), 1e-3f);
    // Brings the time since the drop to about 3 s, past the 2.25 s landing, so a landing still
    // running would have moved the pickup by now.
    StepFrames(120);
    EXPECT_LT(Platform::Length(item.GetTransform().LocalPosition() - slot), 1e-3f) << "the landing is gone";
}

TEST_F(MoneyDropperTest, ASalePaysOnArrivalAndReturnsThePickup) {
    SceneObject& sellPoint = SceneObject::Create("SellPoint");
    sellPoint.GetTransform().SetPosition({-5, 1, -5});
    MoneyCollectable& item = Take({0, 1, 0});
    std::vector<int> sold;
    item.Sell(sellPoint.GetTransform(), [&](int money) { sold.push_back(money); });
    StepFrames(27);  // 0.45 s
    EXPECT_EQ(Core::PrefsContainer::Money(), 0) << "nothing is paid while the pickup flies";
    EXPECT_TRUE(sold.empty());
    StepFrames(6);
    // The pickup can still be read after its sale because it went back to the pool inactive and
    // was not destroyed.
    EXPECT_EQ(Core::PrefsContainer::Money(), item.MoneyCount());
    EXPECT_EQ(sold, std::vector<int>{item.MoneyCount()});
    EXPECT_FALSE(item.GetObject().ActiveSelf());
    EXPECT_EQ(Pool().ActiveItems().Size(), 0u);
}

TEST_F(MoneyDropperTest, TheLevelChangeReturnTakesOnlyThePickupsOnTheGround) {
    StartCargo(2);
    dropper->Drop({3, 1, 3}, {3, 0, 3}, 5, true);
    // Called in the same frame as the drop, so the three pickups outside the cargo are taken back
    // while their landing has barely begun.
    dropper->ReturnAllActiveChilds();
    EXPECT_EQ(Pool().ActiveItems().Size(), 2u);
    EXPECT_EQ(cargo->CollectableCount(), 2);
    for (MoneyCollectable* item : Active()) EXPECT_FALSE(OnGround(*item));
}

}  // namespace
