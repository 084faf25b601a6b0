// The cargo: slot positions of the 5 x 2 grid and the indicator box's height, the capacity with a
// truncated upgrade bonus, refusal at the capacity (the full mark blinks only for the vehicle's
// offers), unlimited mode and its counter text, the removal that lags the displays by one, and the
// full notice and sell hint once per filling.
#include "core/runtime/prefs/PrefsContainer.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/ICollectable.h"
#include "game/screens/FillIndicator.h"
#include "game/screens/FullPopup.h"
#include "game/upgrades/UpgradeSystem.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

using namespace Crushline;
using Platform::SceneObject;
using Platform::Vec3;

/// A pickup that lands in its slot at once, recording where it was sent.
class TestLoot : public Platform::Component, public ICollectable {
public:
    // Minus one until Collect runs, so a pickup that was never sent cannot pass for one sent to
    // slot 0 at the origin.
    Vec3 Slot{-1};
    float Size = 0;
    void LocalJump(Platform::Transform&, Vec3, float, float, std::function<void(ICollectable&)>) override {}
    // Stores the target before reporting the landing, so a callback already sees where the pickup
    // went. All of it happens inside the cargo's Pickup call.
    void Collect(Platform::Transform&, float size, Vec3 localPosition,
                 std::function<void(ICollectable&)> onComplete) override {
        Slot = localPosition;
        Size = size;
        if (onComplete) onComplete(*this);
    }
    void Sell(Platform::Transform&, std::function<void(int)>) override {}
};

// Builds a cargo and its counter by hand from bare objects, without content or a scene, so each
// test picks its own capacity.
class CollectableContainerTest : public Testing::EngineTest {
protected:
    // Prefs are wiped first because upgrade levels and the sell hint are stored there and would
    // carry over between tests.
    CollectableContainerTest() {
        Platform::Prefs::DeleteAll();
        SceneObject& car = SceneObject::Create("Car");
        pivot = &SceneObject::Create("Pivot", &car.GetTransform());
        indicator = &SceneObject::Create("Indicator", &car.GetTransform());
        mark = &SceneObject::Create("FullMark", &car.GetTransform()).AddComponent<CollectableFullIndicator>();
        // No test changes these values, so the grid, the spacing and the inside scale checked
        // below are the type's defaults.
        data = std::make_unique<LootContainerData>();
        cargo = &car.AddComponent<CollectableContainer>();
        SceneObject& ui = SceneObject::Create("Fill");
        counter = &SceneObject::Create("Counter", &ui.GetTransform()).AddComponent<Platform::Text>();
        fillImage = &SceneObject::Create("Bar", &ui.GetTransform()).AddComponent<Platform::Image>();
        infinity = &SceneObject::Create("Infinity", &ui.GetTransform());
        fill = &ui.AddComponent<FillIndicator>();
        // The last argument, the full notice, stays null here; the test about the notice runs the
        // setup again with a popup.
        fill->EditorSetup(fillImage, counter, infinity, nullptr, nullptr);
        fill->Init();
    }

    /// Starts the cargo with the given start capacity and the test's counter.
    void Start(int startCapacity) {
        // The order counts: the references go in first, then OnStart is called by hand, and only
        // then is the capacity with its upgrade passed to the counter as its maximum.
        cargo->EditorSetup(pivot, data.get(), indicator, mark, startCapacity);
        cargo->EditorSetFillIndicator(fill);
        cargo->OnStart();
        fill->SetData(cargo->CapacityWithUpgrade());
    }

    // Makes a new object on each call, so no pickup is offered twice unless a test keeps the
    // reference.
    TestLoot& Loot() { return SceneObject::Create("Loot").AddComponent<TestLoot>(); }

    SceneObject* pivot;
    SceneObject* indicator;
    SceneObject* infinity;
    CollectableFullIndicator* mark;
    // Owned by the test; the cargo holds only the bare pointer and needs it to stay alive.
    std::unique_ptr<LootContainerData> data;
    CollectableContainer* cargo;
    FillIndicator* fill;
    Platform::Text* counter;
    Platform::Image* fillImage;
};

// A slot is index % 5 steps of -0.5 along z, (index / 5) % 2 steps of 0.5 along x and index / 10
// steps of 0.5 up. Index 23 is the third layer, first row, fourth place: (0, 1, -1.5).
TEST_F(CollectableContainerTest, SlotsFillRowsThenLayersOfTheFiveByTwoGrid) {
    Start(30);
    struct Case {
        int index;
        Vec3 position;
    };
    // The indexes sit on the edges: first and last of a row, start of the second row, last of a
    // layer and start of the next.
    for (const Case& c : {Case{0, {0, 0, 0}}, Case{4, {0, 0, -2}}, Case{5, {0.5f, 0, 0}}, Case{9, {0.5f, 0, -2}},
                          Case{10, {0, 0.5f, 0}}, Case{23, {0, 1, -1.5f}}}) {
        SCOPED_TRACE(c.index);
        const Vec3 p = cargo->GetElementPosition(c.index);
        EXPECT_FLOAT_EQ(p.x, c.position.x);
        EXPECT_FLOAT_EQ(p.y, c.position.y);
        EXPECT_FLOAT_EQ(p.z, c.position.z);
    }
    // A pickup is sent to the slot of its index, at the grid's inside scale, and announced on landing.
    int landed = 0;
    cargo->OnCollectableLanded.Subscribe([&] { ++landed; });
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(cargo->Pickup(Loot(), true));
    EXPECT_EQ(landed, 6);
    // The sixth pickup has index 5, the first place of the second row. The cast throws if the
    // element is not a TestLoot.
    TestLoot& sixth = dynamic_cast<TestLoot&>(*cargo->CollectedElements.back());
    EXPECT_FLOAT_EQ(sixth.Slot.x, 0.5f);
    EXPECT_FLOAT_EQ(sixth.Slot.z, 0.f);
    EXPECT_FLOAT_EQ(sixth.Size, 0.8f);
}

TEST_F(CollectableContainerTest, IndicatorHeightFollowsTheLayers) {
    Start(30);
    // Three different values show that only the height is rewritten: 7 is replaced while 2 and 3
    // survive.
    indicator->GetTransform().SetLocalScale({2, 7, 3});
    for (int n = 1; n <= 20; ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(cargo->Pickup(Loot(), true));
        const Vec3 scale = indicator->GetTransform().LocalScale();
        // One layer holds ten pickups and gives 0.35; the eleventh opens a second layer and adds
        // its 0.5, making 0.85.
        EXPECT_NEAR(scale.y, n <= 10 ? 0.35f : 0.85f, 1e-5f);
        EXPECT_FLOAT_EQ(scale.x, 2);
        EXPECT_FLOAT_EQ(scale.z, 3);
    }
}

// The bonus 10.9 is cut to 10, so 144 becomes 154; rounding would give 155.
TEST_F(CollectableContainerTest, CapacityUpgradeIsTruncatedAndRaisedUpgradesRecompute) {
    auto& upgrades = SceneObject::Create("Upgrades").AddComponent<UpgradeSystem>();
    auto capacity = std::make_unique<PlayerUpgradeData>();
    capacity->UpgradeKey = UpgradeKey::Capacity;
    capacity->UpgradeType = UpgradeType::Capacity;
    capacity->UpgradeValues = {{10, std::vector<UpgradeValueEntry>{{UpgradeValueKey::UpgradeValue, 10.9f}}},
                               {20, std::vector<UpgradeValueEntry>{{UpgradeValueKey::UpgradeValue, 25.f}}}};
    upgrades.AddData(capacity.get());
    // Stores level 0 before Start, so the first entry of the values already counts when the cargo
    // works out its capacity.
    Platform::Prefs::SetInt(capacity->PrefsKey(), 0);
    Start(144);
    EXPECT_EQ(cargo->CapacityWithUpgrade(), 154);
    EXPECT_EQ(fill->MaxCount(), 154);

    upgrades.Upgrade(*capacity);
    // The new level replaces the old bonus and does not add to it: 144 + 25 = 169, not 154 + 25.
    // The test calls nothing on the cargo, which has to follow the upgrade by itself.
    EXPECT_EQ(cargo->CapacityWithUpgrade(), 169);
    EXPECT_EQ(counter->GetText(), "0/169");
}

// The second argument of Pickup marks an offer by the vehicle. The drop is tried first, while
// nothing has set the mark blinking yet.
TEST_F(CollectableContainerTest, AtTheCapacityPickupsAreRefusedAndOnlyTheVehiclesOfferBlinks) {
    Start(3);
    for (int i = 0; i < 3; ++i) ASSERT_TRUE(cargo->Pickup(Loot(), false));
    EXPECT_EQ(counter->GetText(), "3/3");
    EXPECT_FALSE(cargo->Pickup(Loot(), false));
    EXPECT_FALSE(mark->IsPlaying()) << "a drop straight into a full cargo does not blink";
    EXPECT_FALSE(cargo->Pickup(Loot(), true));
    EXPECT_TRUE(mark->IsPlaying());
    // Refused pickups must leave the count alone.
    EXPECT_EQ(cargo->CollectableCount(), 3);
    // The blink clears its flag at the end of the first of its two passes.
    EXPECT_TRUE(StepUntil([&] { return !mark->IsPlaying(); }, 60));
}

// Loads 12 into a capacity of 2, then switches the mode off with the surplus still aboard.
TEST_F(CollectableContainerTest, UnlimitedModeCountsPastTheCapacityWithItsOwnText) {
    Start(2);
    cargo->SetUnlimitedCapacity(true);
    EXPECT_TRUE(infinity->ActiveSelf());
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(cargo->Pickup(Loot(), true));
    // Nothing follows the slash in this mode; the infinity object stands in for the maximum.
    EXPECT_EQ(counter->GetText(), "12/");
    // The twelfth pickup has index 11, so it lies in the second layer at 0.5: slots go on past the
    // capacity by the same rule.
    EXPECT_FLOAT_EQ(dynamic_cast<TestLoot&>(*cargo->CollectedElements.back()).Slot.y, 0.5f);
    // Being full is judged by the count against the capacity, even while more is still accepted.
    EXPECT_TRUE(fill->IsFull());

    cargo->SetUnlimitedCapacity(false);
    EXPECT_FALSE(infinity->ActiveSelf());
    EXPECT_EQ(counter->GetText(), "12/2");
    EXPECT_FALSE(cargo->Pickup(Loot(), true)) << "the extra load stays and blocks until sold down";
}

// The displays are redrawn with the count from before each removal. Two pickups read 2, then 1,
// and it takes a third call on the empty cargo to read 0.
TEST_F(CollectableContainerTest, RemovalLagsTheDisplaysByOneAndAnEmptyCargoReadsZero) {
    Start(5);
    TestLoot& first = Loot();
    TestLoot& second = Loot();
    cargo->Pickup(first, true);
    cargo->Pickup(second, true);
    // The last pickup in is the first one out.
    EXPECT_EQ(cargo->GetLastAndRemove(), &second);
    EXPECT_EQ(counter->GetText(), "2/5") << "shows the count before the removal";
    EXPECT_EQ(cargo->GetLastAndRemove(), &first);
    EXPECT_EQ(counter->GetText(), "1/5");
    // Calling it on an empty cargo is allowed: it returns null and still redraws the counter.
    EXPECT_EQ(cargo->GetLastAndRemove(), nullptr);
    EXPECT_EQ(counter->GetText(), "0/5");
}

// Fullness follows the displayed count, so because of the lag it takes two removals from a full
// cargo to clear it.
TEST_F(CollectableContainerTest, TheSellHintIsStoredOnTheFirstFillingOnlyAndFullIsClearedBelowTheCapacity) {
    Start(2);
    // Holds only because the fixture wiped the prefs; the flag is set by the filling below.
    EXPECT_FALSE(Core::PrefsContainer::IsTutorialSell());
    cargo->Pickup(Loot(), true);
    EXPECT_FALSE(fill->IsFull());
    cargo->Pickup(Loot(), true);
    EXPECT_TRUE(fill->IsFull());
    EXPECT_TRUE(Core::PrefsContainer::IsTutorialSell());
    cargo->GetLastAndRemove();  // still shows 2
    EXPECT_TRUE(fill->IsFull());
    cargo->GetLastAndRemove();  // shows 1
    EXPECT_FALSE(fill->IsFull());
}

TEST_F(CollectableContainerTest, TheFullNoticePopsOncePerFillingAndEveryShowStartsFromNothing) {
    SceneObject& page = SceneObject::Create("FullPopup");
    page.AddComponent<Platform::Canvas>();
    page.AddComponent<Platform::CanvasGroup>();
    page.AddComponent<Core::UI::UiFader>();
    auto& popup = page.AddComponent<FullPopup>();
    auto& scaler = SceneObject::Create("Body", &page.GetTransform()).AddComponent<Platform::UiRect>();
    popup.EditorSetup(&scaler);
    // Sets the counter up again with the popup in place of the null one, before Start connects it
    // to the cargo.
    fill->EditorSetup(fillImage, counter, infinity, nullptr, &popup);
    fill->Init();
    int shows = 0;
    popup.OnShowed.Subscribe([&](Core::UI::Page*, Core::UI::PageType, bool) {
        ++shows;
        // Runs inside each showing. The second time it proves that the size the first showing grew
        // to was put back to zero.
        EXPECT_FLOAT_EQ(scaler.GetTransform().LocalScale().x, 0.f);
    });
    Start(2);
    cargo->Pickup(Loot(), true);
    cargo->Pickup(Loot(), true);
    EXPECT_EQ(shows, 1);
    EXPECT_FALSE(cargo->Pickup(Loot(), true));
    // Redrawing at the maximum is not a new filling; the count has to drop below it first.
    fill->SetValue(2, true);  // the counter redrawn at the capacity again
    EXPECT_EQ(shows, 1) << "not again while still full";
    StepFrames(90);  // the notice has popped, grown and faded out
    cargo->GetLastAndRemove();
    cargo->GetLastAndRemove();  // the counter now reads 1, the cargo is empty
    // The counter read 1 and reads 1 again, below the capacity of 2, so the notice is armed but
    // not shown until the next pickup.
    cargo->Pickup(Loot(), true);
    EXPECT_EQ(shows, 1);
    cargo->Pickup(Loot(), true);
    EXPECT_EQ(shows, 2) << "the second filling shows it again";
}

}  // namespace
