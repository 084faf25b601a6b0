// Selling at the sell house with real loot pickups: batch sizes, money paid on arrival, leaving and
// coming back, a vehicle entering with two colliders, an empty cargo and the upgrade hint's flag,
// and the short window that sums a burst of sales into one money text and one blood burst.
#include "core/runtime/pools/PoolsContainer.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/runtime/timers/MonoUpdator.h"
#include "game/loot/AddMoneyText.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/MoneyCollectable.h"
#include "game/loot/MoneyManager.h"
#include "game/loot/SellHouse.h"
#include "platform/content/Resources.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace Crushline;
using Platform::SceneObject;
using Platform::Vec3;

// Runs sales from a loaded cargo to the saved balance, using real loot pools and plain templates
// for the text and burst effects. Load fills the cargo, StartInteract sends off the first batch at
// once, and stepped frames bring the later batches, the payments and the effects. Payment trails
// departure by about half a second, so the cargo count and the balance are checked at different
// times. Each StartInteract stands for one collider entering and needs its own StopInteract before
// the house counts as left. Prefs and the pools instance are cleared before the scene is built, so
// balances start from zero.
class SellHouseTest : public Testing::EngineTest {
protected:
    SellHouseTest() {
        Platform::Prefs::DeleteAll();
        Core::PoolsManager::ResetInstanceForTests();
        SceneObject::Create("MonoUpdator").AddComponent<Core::MonoUpdator>();
        pools = &SceneObject::Create("PoolsManager").AddComponent<Core::PoolsManager>();
        pools->Init(nullptr, Platform::Resources::LoadAll<Core::Settings::PoolsContainer>("Core"));
        SceneObject::Create("Wallet").AddComponent<MoneyManager>();

        SceneObject& car = SceneObject::Create("Car");
        pivot = &SceneObject::Create("Pivot", &car.GetTransform());
        cargo = &car.AddComponent<CollectableContainer>();
        // Room for 200, so the largest load used here, 100, does not fill the cargo.
        cargo->EditorSetup(pivot, nullptr, nullptr, nullptr, 200);

        // Templates of the two effects, at rest.
        SceneObject& textTemplate = SceneObject::Create("TextTemplate");
        textTemplate.SetActive(false);
        auto& shadow = textTemplate.AddComponent<Platform::TextMesh>();
        auto& label = SceneObject::Create("Label", &textTemplate.GetTransform()).AddComponent<Platform::TextMesh>();
        textTemplate.AddComponent<AddMoneyText>().EditorSetup(&label, &shadow);
        SceneObject& burstTemplate = SceneObject::Create("BurstTemplate");
        burstTemplate.SetActive(false);

        SceneObject& houseObject = SceneObject::Create("SellHouse");
        houseObject.GetTransform().SetPosition({-5, 0, -5});
        sellPoint = &SceneObject::Create("SellPoint", &houseObject.GetTransform());
        sellPoint->GetTransform().SetLocalPosition({0, 1.4f, 1.6f});
        texts = &Core::Pool::Create(textTemplate, 0, "Texts", &houseObject.GetTransform(), Core::PoolType::Default);
        bursts = &Core::Pool::Create(burstTemplate, 0, "Bursts", &houseObject.GetTransform(), Core::PoolType::Default);
        house = &houseObject.AddComponent<SellHouse>();
        house->EditorSetup(sellPoint, bursts, texts, cargo);
        StepFrames(2);
    }
    ~SellHouseTest() override { Core::PoolsManager::ResetInstanceForTests(); }

    /// n pickups of the level-1 loot, already in their slots.
    void Load(int n) {
        // A failed assertion leaves just this helper, not the test that called it. The 30 frames
        // at the end give the pickups half a second to settle before a sale starts.
        Core::Pool& loot = pools->GetPool(Core::PoolEnums::Money::Bone);
        for (int i = 0; i < n; ++i) {
            MoneyCollectable* item = loot.Get<MoneyCollectable>();
            item->Init();
            ASSERT_TRUE(cargo->Pickup(*item, false));
        }
        StepFrames(30);
    }

    // Reads the value from the pool's template, so the expected sums follow the loot's content
    // instead of a number written here.
    int MoneyPerPickup() {
        return pools->GetPool(Core::PoolEnums::Money::Bone)
            .PooledTemplate()
            ->GetComponent<MoneyCollectable>()
            ->MoneyCount();
    }

    /// Counts the cargo after each of the next frames until it is empty (or maxFrames pass).
    std::vector<int> CountsWhileSelling(int maxFrames) {
        // Holds one entry per frame, so its size is also the sale's length in frames. Frames in
        // which nothing left repeat the previous count, and an already empty cargo gives an empty
        // list.
        std::vector<int> counts;
        for (int i = 0; i < maxFrames && cargo->CollectableCount() > 0; ++i) {
            StepFrames(1);
            counts.push_back(cargo->CollectableCount());
        }
        return counts;
    }

    Core::PoolsManager* pools = nullptr;
    SceneObject* pivot = nullptr;
    SceneObject* sellPoint = nullptr;
    CollectableContainer* cargo = nullptr;
    Core::Pool* texts = nullptr;
    Core::Pool* bursts = nullptr;
    SellHouse* house = nullptr;
};

TEST_F(SellHouseTest, BatchesSellAnyCargoInAboutTheSellTimeAndNeverSlowerThanOnePerDelay) {
    struct Case {
        int cargo;
        int batch;
    };
    // The sizes match the cargo divided by 20, rounded down, with a minimum of 1: 39 gives 1, 40
    // gives 2, and 144 / 20 = 7.2 gives 7.
    for (const Case c :
         {Case{0, 1}, Case{10, 1}, Case{19, 1}, Case{20, 1}, Case{39, 1}, Case{40, 2}, Case{100, 5}, Case{144, 7}}) {
        EXPECT_EQ(house->BatchSize(c.cargo), c.batch) << c.cargo;
    }
    // 100 pickups: 5 at once, then 5 more every 0.1 s, 20 batches over about 2 s.
    Load(100);
    house->StartInteract();
    // No frame has passed yet: the first batch leaves inside StartInteract, which is why the count
    // below starts from 95 and expects 19 more batches.
    EXPECT_EQ(house->SellCount(), 5);
    EXPECT_EQ(cargo->CollectableCount(), 95);
    const std::vector<int> counts = CountsWhileSelling(200);
    EXPECT_EQ(cargo->CollectableCount(), 0);
    int batches = 0, previous = 95;
    for (int count : counts) {
        if (count == previous) continue;
        EXPECT_EQ(previous - count, 5);
        previous = count;
        ++batches;
    }
    EXPECT_EQ(batches, 19);
    // Each 0.1 s wait ends on the first frame at or past it (7 frames of 1/60 s).
    EXPECT_NEAR(static_cast<float>(counts.size()) / 60.f, 19 * 0.1f, 19 * 1.f / 60.f + 0.01f);
}

TEST_F(SellHouseTest, TenPickupsGoOneEveryTenthOfASecondAndPayOnlyOnArrival) {
    Load(10);
    house->StartInteract();
    EXPECT_EQ(house->SellCount(), 1);
    EXPECT_EQ(cargo->CollectableCount(), 9);
    StepFrames(27);  // 0.45 s: the first pickup is still in the air
    EXPECT_EQ(Core::PrefsContainer::Money(), 0);
    // At 0.55 s the first pickup has landed, but the second, which left about 0.1 s later, has
    // not, so exactly one payment is expected.
    StepFrames(6);
    EXPECT_EQ(Core::PrefsContainer::Money(), MoneyPerPickup());
    StepFrames(120);
    EXPECT_EQ(cargo->CollectableCount(), 0);
    EXPECT_EQ(Core::PrefsContainer::Money(), 10 * MoneyPerPickup());
    EXPECT_FALSE(house->IsSelling()) << "the batch that found nothing starts no timer";
}

TEST_F(SellHouseTest, LeavingStopsSellingAndComingBackSizesTheBatchFromWhatIsLeft) {
    Load(100);
    house->StartInteract();
    StepFrames(30);  // about half the batches
    house->StopInteract();
    const int left = cargo->CollectableCount();
    // The bounds make sure the exit fell in the middle of the sale. With waits of about seven
    // frames, five batches have left by now, so some 75 pickups remain.
    ASSERT_GT(left, 20);
    ASSERT_LT(left, 80);
    // One second is longer than a flight, so pickups already in the air land and pay before the
    // balance is compared.
    StepFrames(60);
    EXPECT_EQ(cargo->CollectableCount(), left) << "nothing more leaves after the exit";
    EXPECT_EQ(Core::PrefsContainer::Money(), (100 - left) * MoneyPerPickup()) << "those in the air still paid";

    house->StartInteract();
    // The size is worked out again on entry: 75 left would go in batches of 3, not the 5 used for
    // the full load. That takes 24 waits, about 168 frames, which fits in the 200 below.
    EXPECT_EQ(house->SellCount(), house->BatchSize(left));
    StepFrames(200);
    EXPECT_EQ(cargo->CollectableCount(), 0);
}

TEST_F(SellHouseTest, TwoCollidersOfTheVehicleStartOneSaleAndOneLeavingDoesNotStopIt) {
    Load(10);
    house->StartInteract();
    house->StartInteract();
    EXPECT_EQ(cargo->CollectableCount(), 9) << "one batch, not two";
    house->StopInteract();
    // 12 frames are longer than one wait between batches, so a sale that is still running must
    // have sent off another pickup.
    StepFrames(12);
    EXPECT_LT(cargo->CollectableCount(), 9) << "still selling with one collider inside";
    house->StopInteract();
    const int left = cargo->CollectableCount();
    StepFrames(30);
    EXPECT_EQ(cargo->CollectableCount(), left);
}

TEST_F(SellHouseTest, AnEmptyCargoSellsNothingStartsNoTimerAndStoresTheUpgradeHintOnlyAfterTheSellHint) {
    house->StartInteract();
    EXPECT_FALSE(house->IsSelling());
    EXPECT_FALSE(Core::PrefsContainer::IsTutorialUpgrade()) << "the sell hint has not been shown yet";
    // Leaving first makes the next StartInteract a fresh entry; a second one without it would
    // count as another collider of the same visit and start nothing.
    house->StopInteract();

    Core::PrefsContainer::SetIsTutorialSell(true);
    house->StartInteract();
    EXPECT_FALSE(house->IsSelling());
    EXPECT_TRUE(Core::PrefsContainer::IsTutorialUpgrade());
    EXPECT_EQ(Core::PrefsContainer::Money(), 0);
}

TEST_F(SellHouseTest, ABurstOfSalesShowsOneTextWithItsSumAndOneBurst) {
    Load(100);
    std::vector<int> effects;
    house->OnSellEffect.Subscribe([&](int sum) { effects.push_back(sum); });
    house->StartInteract();
    // Long enough for the 19 waits, the last flight and the last window, so no sale is still
    // waiting to be summed.
    StepFrames(200);
    ASSERT_EQ(Core::PrefsContainer::Money(), 100 * MoneyPerPickup());
    int total = 0;
    for (int sum : effects) total += sum;
    EXPECT_EQ(total, 100 * MoneyPerPickup()) << "every sale is in exactly one window";
    // 5 pickups arrive every 0.1 s and a window lasts 0.1 s: about 20 windows, not 100 texts.
    EXPECT_GE(effects.size(), 15u);
    EXPECT_LE(effects.size(), 25u);
    EXPECT_EQ(bursts->ActiveItems().Size(), effects.size()) << "one burst per window";
    // Zero shows that the last window has closed and left no sum behind.
    EXPECT_EQ(house->ClaimedMoney(), 0);
}

TEST_F(SellHouseTest, TheMoneyTextRisesOverTheVehicleAndGoesBackToItsPool) {
    AddMoneyText* text = texts->Get<AddMoneyText>();
    text->StartEffect(7);
    EXPECT_EQ(text->Text()->Text(), "+7");
    const Vec3 start = text->GetTransform().Position();
    EXPECT_NEAR(start.y, AddMoneyText::StartHeight, 1e-4f);
    // The text may start anywhere within MaxOffset of the origin on x and z, so its distance is
    // bounded instead of compared with a fixed point.
    EXPECT_LE(std::hypot(start.x, start.z), AddMoneyText::MaxOffset + 1e-4f);
    EXPECT_FLOAT_EQ(text->Text()->Color().a, 0.f) << "fades in from nothing";
    EXPECT_EQ(text->Shadow()->Text(), "+7");
    StepFrames(20);
    EXPECT_GT(text->Text()->Color().a, 0.9f);
    EXPECT_FLOAT_EQ(text->Shadow()->Color().a, text->Text()->Color().a) << "the shadow fades with the text";
    StepFrames(20);  // 0.67 s
    // Still out at 40 frames and back in the pool at 44, so the effect ends between 0.67 s and
    // 0.73 s.
    EXPECT_TRUE(text->GetObject().ActiveSelf());
    EXPECT_NEAR(text->GetTransform().Position().y, start.y + AddMoneyText::RiseHeight, 0.1f);
    EXPECT_LT(text->Text()->Color().a, 0.5f) << "fading out as it ends its rise";
    StepFrames(4);
    EXPECT_FALSE(text->GetObject().ActiveSelf());
    EXPECT_EQ(texts->ActiveItems().Size(), 0u);
}

}  // namespace
