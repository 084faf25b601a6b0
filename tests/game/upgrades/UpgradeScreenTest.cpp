// The upgrade screen of the real UI scene: rows before the first purchase, a purchase with exactly
// the price, the maximum, buttons following the money while the popup is open, the tabs' guard and
// first selection, the segments lit up to a value; the upgrade house's entry (popup after 0.5 s,
// heads-up widgets out, tutorial cursor) and its close buttons; the pulse of a bought part; and a
// house entered and left by two colliders.
#include "core/runtime/prefs/PrefsContainer.h"
#include "core/ui/UiManager.h"
#include "game/loot/MoneyManager.h"
#include "game/loot/PlatformHouse.h"
#include "game/screens/GameplayPage.h"
#include "game/screens/ProgressBarWithSegments.h"
#include "game/screens/TabGroup.h"
#include "game/screens/TutorialCursor.h"
#include "game/upgrades/UpgradeAnimator.h"
#include "game/upgrades/UpgradeHouse.h"
#include "game/upgrades/UpgradePopup.h"
#include "game/upgrades/UpgradeSystem.h"

#include "platform/content/ContentDocument.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneBuilder.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/prefs/Prefs.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gmock/gmock.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Crushline;
using Core::PageName;

// Drives the upgrade popup of the loaded UI scene and checks what its rows, tabs and buttons show,
// then checks smaller widgets on objects built by hand. Saved money and levels that a scene test
// wants at start-up are written before LoadUi, which also fills Ui and Popup for the helpers. A
// purchase runs from the button through the upgrade registry, whose event lands in Raised, and
// back to the labels and segments of the row. Frames are stepped by hand, 60 to the second, so
// fades and delays end at known counts.
class UpgradeScreenTest : public Testing::EngineTest {
protected:
    // Statics, the content directory and saved values outlive a single test, so all three are
    // reset here; a test then starts as a fresh install, with no money and nothing bought.
    UpgradeScreenTest() {
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::Prefs::DeleteAll();
    }
    ~UpgradeScreenTest() override { Testing::ResetFrameworkStatics(); }
    // Must run before Ui, Popup, Row or Lit is used. The subscription to the registry comes last,
    // after the first frame, so upgrade events raised during start-up are not in Raised.
    void LoadUi() {
        Platform::SceneBuilder builder(Engine().ActiveScene(), Platform::ContentDocument::Read("scenes/UI.json"));
        builder.Finish();
        StepFrames(1);
        Ui = Core::UI::UiManager::Instance();
        ASSERT_NE(Ui, nullptr);
        Popup = Ui->GetPage<UpgradePopup>(PageName::UpgradePopup);
        ASSERT_NE(Popup, nullptr);
        (void)UpgradeSystem::Instance()->OnPlayerUpgraded.Subscribe(
            [this](UpgradeType type, std::optional<UpgradeKey> key) { Raised.emplace_back(type, key); });
    }
    // Finds the row by the key of its data, not by position. A missing row throws, which fails the
    // test with the key's name rather than handing back a null.
    UpgradeUiElement& Row(UpgradeKey key) const {
        for (UpgradeUiElement* row : Popup->Rows())
            if (row->Data()->UpgradeKey == key) return *row;
        throw std::runtime_error("no row for " + NameOf(key));
    }
    // Which segments of a row are lit once their fades have ended.
    std::vector<bool> Lit(UpgradeUiElement& row) {
        // 30 frames are half a second, enough for a segment's fade. The comparison below is exact,
        // so a fade still under way would read as unlit.
        StepFrames(30);
        std::vector<bool> lit;
        for (const auto& s : row.ProgressBar()->Segments()) {
            const Core::UI::UiFader& f = *s->Fader();
            lit.push_back(f.GetObject().ActiveSelf() && f.Group()->Alpha() == f.ActiveFade());
        }
        return lit;
    }
    // The purchase handler as the button's click runs it (whether or not the button takes taps).
    static void Tap(UpgradeUiElement& row) { row.PurchaseButton()->OnClick(); }

    Core::UI::UiManager* Ui = nullptr;
    UpgradePopup* Popup = nullptr;
    // In the order raised. The key is optional because the registry's event can be raised without
    // one.
    std::vector<std::pair<UpgradeType, std::optional<UpgradeKey>>> Raised;
};

TEST_F(UpgradeScreenTest, BeforeTheFirstPurchaseARowShowsLevelZeroNoSegmentAndTheFirstPrice) {
    // The first ring costs 25: the button takes taps exactly when the saved money covers it.
    for (const auto& [money, interactable] : {std::pair{0, false}, {24, false}, {25, true}, {1000, true}}) {
        SCOPED_TRACE(money);
        // The fixture's constructor runs once for all four rounds, so the statics and saved values
        // of the previous round are cleared again here. The money goes in before LoadUi because
        // the rows take their first state from it.
        Testing::ResetFrameworkStatics();
        Platform::Prefs::DeleteAll();
        Core::PrefsContainer::SetMoney(money);
        // The old roots go, and a frame runs, before the scene is loaded again; otherwise two UI
        // scenes would stand side by side.
        for (Platform::Transform* root : Engine().ActiveScene().Roots()) Platform::Destroy(root->GetObject());
        StepFrames(1);
        LoadUi();
        UpgradeUiElement& rings = Row(UpgradeKey::SpikeRings);
        EXPECT_EQ(rings.Description()->GetText(), "Level: 0");
        EXPECT_EQ(rings.Price()->GetText(), "25");
        EXPECT_TRUE(rings.NotMaxInPriceParent()->ActiveSelf());
        EXPECT_FALSE(rings.MaxInPriceParent()->ActiveSelf());
        // Interactable() is the button's own flag, which follows the money. IsInteractable(), used
        // in the sliding test, is also false while the popup moves, so the two are not
        // interchangeable.
        EXPECT_EQ(rings.PurchaseButton()->Interactable(), interactable);
        EXPECT_THAT(Lit(rings), testing::ElementsAre(false, false, false, false));
    }
}

TEST_F(UpgradeScreenTest, TheScreenRegistersEveryUpgradeOnceAndShowsOnlyTheFirstTab) {
    LoadUi();
    const UpgradeSystem& registry = *UpgradeSystem::Instance();
    for (UpgradeKey key : {UpgradeKey::SpikeRings, UpgradeKey::NumberOfSpikes, UpgradeKey::SpikeSize,
                           UpgradeKey::RotationSpeed, UpgradeKey::CarSpeed, UpgradeKey::Capacity})
        EXPECT_TRUE(registry.HasData(key)) << NameOf(key);
    EXPECT_EQ(Popup->Rows().size(), 6u);
    ASSERT_GE(Popup->TabWindows().size(), 2u);
    const TabGroup& tabs = *Popup->TabGroup();
    EXPECT_TRUE(Popup->TabWindows()[0]->GetObject().ActiveSelf());
    EXPECT_FALSE(Popup->TabWindows()[1]->GetObject().ActiveSelf());

    // The group's own first frame came after the popup's Init: the guard kept one subscription, so
    // a tap on the second tab shows it once and the first tab's window goes.
    ASSERT_TRUE(tabs.IsInited());
    // Counts the showings because the end state is not enough: with a doubled click subscription
    // the right window could still end up active, but it would be shown twice.
    int shown = 0;
    (void)Popup->TabWindows()[1]->OnShowed.Subscribe([&](Core::UI::Page*, Core::UI::PageType, bool) { ++shown; });
    tabs.Tabs()[1].TabButton->OnClick();
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(Popup->TabWindows()[0]->GetObject().ActiveSelf());
    EXPECT_TRUE(Popup->TabWindows()[1]->GetObject().ActiveSelf());
    StepFrames(30);
    const auto faderAlpha = [&](size_t i) {
        return tabs.Tabs()[i].TabButton->GetComponent<Core::UI::UiFader>()->Group()->Alpha();
    };
    EXPECT_GT(faderAlpha(1), faderAlpha(0)) << "the selected tab is marked";
    // The group has two tabs, at indices 0 and 1, so 2 is the first index outside and must be
    // refused, not ignored.
    EXPECT_THROW(Popup->TabGroup()->Select(2), std::out_of_range);
}

TEST_F(UpgradeScreenTest, BuyingWithExactlyThePriceLeavesZeroRaisesTheLevelAndTurnsDearerButtonsOff) {
    Core::PrefsContainer::SetMoney(25);
    LoadUi();
    // With true the popup is there at once. With false it would slide in, and its buttons take no
    // taps until it has arrived.
    Popup->Show(true);
    UpgradeUiElement& rings = Row(UpgradeKey::SpikeRings);
    UpgradeUiElement& cargo = Row(UpgradeKey::Capacity);
    // Capacity costs 20, which 25 covers; checking this first makes its later switch to off a
    // result of the purchase.
    ASSERT_TRUE(cargo.PurchaseButton()->Interactable());
    int purchases = 0;
    (void)rings.OnPurchased.Subscribe([&](PlayerUpgradeData&) { ++purchases; });
    rings.PurchaseButton()->OnPointerClick({});
    EXPECT_EQ(Core::PrefsContainer::Money(), 0);
    // What is saved is an index, not a count: 0 means the first level is bought, shown as "Level:
    // 1" and one lit segment. The default -1 would show that nothing was saved.
    EXPECT_EQ(Platform::Prefs::GetInt("Upgrade.SpikeRings", -1), 0) << "saved at once under its key";
    EXPECT_THAT(Raised, testing::ElementsAre(std::pair{UpgradeType::Damage, std::optional{UpgradeKey::SpikeRings}}));
    EXPECT_EQ(purchases, 1);
    EXPECT_EQ(rings.Description()->GetText(), "Level: 1");
    EXPECT_EQ(rings.Price()->GetText(), "60");
    EXPECT_FALSE(rings.PurchaseButton()->Interactable());
    EXPECT_FALSE(cargo.PurchaseButton()->Interactable()) << "the other rows follow the spent money";
    EXPECT_THAT(Lit(rings), testing::ElementsAre(true, false, false, false));
    // Without money a tap on the greyed-out button buys nothing and tells of the refusal; a click
    // raised anyway (the handler's own check) buys nothing either.
    UpgradeUiElement& spikes = Row(UpgradeKey::NumberOfSpikes);
    int refused = 0;
    (void)spikes.OnUnaffordableTap.Subscribe([&](PlayerUpgradeData& data) {
        EXPECT_EQ(data.UpgradeKey, UpgradeKey::NumberOfSpikes);
        ++refused;
    });
    spikes.PurchaseButton()->OnPointerClick({});
    Tap(spikes);
    // Two attempts but one refusal: the pointer click reports it, while the direct OnClick stops
    // at the handler's own check without reporting.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(Core::PrefsContainer::Money(), 0);
    EXPECT_EQ(Raised.size(), 1u);
}

TEST_F(UpgradeScreenTest, AtTheMaximumTheRowReadsMaxLightsEverySegmentAndATapChangesNothing) {
    // Index 3 is the last of the four levels, so the row must read the maximum from the saved
    // value alone, with no purchase in this run.
    Platform::Prefs::SetInt("Upgrade.SpikeRings", 3);
    Core::PrefsContainer::SetMoney(5000);
    LoadUi();
    Popup->Show(true);
    UpgradeUiElement& rings = Row(UpgradeKey::SpikeRings);
    EXPECT_EQ(rings.Description()->GetText(), "Level: 4");
    EXPECT_EQ(rings.Price()->GetText(), "Max");
    EXPECT_TRUE(rings.MaxInPriceParent()->ActiveSelf());
    EXPECT_FALSE(rings.NotMaxInPriceParent()->ActiveSelf());
    EXPECT_THAT(Lit(rings), testing::ElementsAre(true, true, true, true));
    // With no money left, a button judged by its price would go off. AddMoney(0) keeps the amount
    // but goes through the manager, the route by which the rows learn of changes.
    Core::PrefsContainer::SetMoney(0);
    MoneyManager::Instance()->AddMoney(0);
    EXPECT_TRUE(rings.PurchaseButton()->Interactable()) << "a maxed button stays interactable without money";
    int refused = 0;
    (void)rings.OnUnaffordableTap.Subscribe([&](PlayerUpgradeData&) { ++refused; });
    rings.PurchaseButton()->OnPointerClick({});
    // A maxed row is neither bought nor refused, even though there is no money.
    EXPECT_EQ(refused, 0);
    EXPECT_EQ(Core::PrefsContainer::Money(), 0);
    EXPECT_EQ(Platform::Prefs::GetInt("Upgrade.SpikeRings", -1), 3);
    EXPECT_TRUE(Raised.empty());
}

TEST_F(UpgradeScreenTest, ButtonsFollowTheMoneyWhileThePopupIsOpen) {
    LoadUi();
    Popup->Show(true);
    // The names come in the popup's row order, and ElementsAre checks order too, so moving a row
    // in the scene changes the expected lists.
    const auto interactable = [&] {
        std::vector<std::string> on;
        for (UpgradeUiElement* row : Popup->Rows())
            if (row->PurchaseButton()->Interactable()) on.push_back(NameOf(row->Data()->UpgradeKey));
        return on;
    };
    EXPECT_THAT(interactable(), testing::IsEmpty());
    // First prices: rings 25, spikes 40, size 50, spin 30, speed 30, capacity 20.
    MoneyManager::Instance()->AddMoney(30);
    // A price met exactly counts as covered: 25, 30, 30 and 20 are in, 40 and 50 are out. Adding
    // 20 then reaches the dearest, 50, and taking 30 away leaves 20, enough for capacity alone.
    EXPECT_THAT(interactable(), testing::ElementsAre("SpikeRings", "RotationSpeed", "CarSpeed", "Capacity"));
    MoneyManager::Instance()->AddMoney(20);
    EXPECT_EQ(interactable().size(), 6u);
    MoneyManager::Instance()->AddMoney(-30);
    EXPECT_THAT(interactable(), testing::ElementsAre("Capacity"));
}

TEST_F(UpgradeScreenTest, WhileThePopupSlidesInEachBuyButtonAlreadyLooksAsAffordableAsItIs) {
    LoadUi();
    MoneyManager::Instance()->AddMoney(30);
    // Shown with the slide, since the time under test is before the popup arrives: the colour must
    // already tell what can be afforded while taps are still blocked.
    Popup->Show(false);
    const auto greyed = [&] {
        std::vector<std::string> off;
        for (UpgradeUiElement* row : Popup->Rows()) {
            const Platform::Button& b = *row->PurchaseButton();
            if (b.TargetGraphic()->Tint() == b.DisabledColor()) off.push_back(NameOf(row->Data()->UpgradeKey));
        }
        return off;
    };
    // First prices: rings 25, spikes 40, size 50, spin 30, speed 30, capacity 20.
    for (int frame : {1, 12}) {
        SCOPED_TRACE(frame);
        // The frames add up across the rounds: 1, then 11 more, gives frame 12, still inside the
        // slide. The 30 after the loop bring it to 42, past its end.
        StepFrames(frame == 1 ? 1 : 11);
        EXPECT_FALSE(Row(UpgradeKey::SpikeRings).PurchaseButton()->IsInteractable()) << "still sliding: no taps";
        EXPECT_THAT(greyed(), testing::ElementsAre("NumberOfSpikes", "SpikeSize"));
    }
    StepFrames(30);
    EXPECT_TRUE(Row(UpgradeKey::SpikeRings).PurchaseButton()->IsInteractable());
    EXPECT_THAT(greyed(), testing::ElementsAre("NumberOfSpikes", "SpikeSize"));
}

TEST_F(UpgradeScreenTest, TheHouseOpensThePopupHalfASecondAfterEntryAndEveryCloseButtonBringsTheWidgetsBack) {
    LoadUi();
    GameplayPage& gameplay = *Ui->GetPage<GameplayPage>(PageName::GameplayPage);
    gameplay.Show(true);
    Platform::SceneObject& houseObject = Platform::SceneObject::Create("UpgradeHouse");
    auto& house = houseObject.AddComponent<UpgradeHouse>();
    StepFrames(1);
    const Core::UI::UiFader& bar = *gameplay.ProgressBar()->Fader();
    const auto popupShown = [&] { return Popup->GetObject().ActiveSelf(); };
    const auto button = [&](const std::string& name) -> Platform::Button& {
        for (Platform::Button* b : Popup->GetObject().GetComponentsInChildren<Platform::Button>(true))
            if (b->GetObject().Name() == name) return *b;
        throw std::runtime_error("no button " + name);
    };
    TutorialCursor& cursor = *gameplay.TutorialCursor();

    for (const char* close : {"Close", "CloseCross"}) {
        SCOPED_TRACE(close);
        // The upgrade hint points at the house; entering clears it.
        Core::PrefsContainer::SetIsTutorialUpgrade(true);
        cursor.SetTarget(&houseObject);
        house.StartInteract();
        // The delay is caught from both sides, so a popup that comes too early fails as well as
        // one that comes too late.
        StepFrames(27);  // 0.45 s
        EXPECT_FALSE(popupShown());
        EXPECT_FALSE(cursor.IsShowing());
        StepFrames(6);  // 0.55 s
        EXPECT_TRUE(popupShown());
        StepFrames(30);
        EXPECT_FLOAT_EQ(bar.Group()->Alpha(), bar.DisableFade()) << "the progress bar faded out";
        button(close).OnClick();
        StepFrames(40);
        EXPECT_FALSE(popupShown());
        EXPECT_FLOAT_EQ(bar.Group()->Alpha(), bar.ActiveFade()) << "and back in";
        // Ends the visit, so that the second round's StartInteract is a new entry into the same
        // house.
        house.StopInteract();
    }
    // Before the upgrade hint was given, entering leaves another hint alone.
    Core::PrefsContainer::SetIsTutorialUpgrade(false);
    // The target is set again because the entries in the loop cleared it. With the flag now false,
    // the cursor has to stay.
    cursor.SetTarget(&houseObject);
    house.StartInteract();
    EXPECT_TRUE(cursor.IsShowing());
}

class UpgradeWidgetsTest : public Testing::EngineTest {};

TEST_F(UpgradeWidgetsTest, SegmentsAreLitForAValueAtOrAboveTheirIndex) {
    Platform::SceneObject& segment = Platform::SceneObject::Create("Segment");
    segment.AddComponent<Platform::UiRect>();
    Platform::SceneObject& lit = Platform::SceneObject::Create("Lit", &segment.GetTransform());
    lit.AddComponent<Platform::CanvasGroup>();
    auto& templ = segment.AddComponent<SegmentProgrssBar>();
    templ.EditorSetup(&lit.AddComponent<Core::UI::UiFader>());
    Platform::SceneObject& barObject = Platform::SceneObject::Create("Bar");
    auto& bar = barObject.AddComponent<ProgressBarWithSegments>();
    bar.EditorSetup(&templ, &barObject.AddComponent<Platform::UiRect>());
    bar.Init(4);
    ASSERT_EQ(bar.Segments().size(), 4u);
    // value -> lit segments (a level index: -1 nothing bought, 3 the maximum), going up and down.
    const std::vector<std::pair<int, std::vector<bool>>> cases{
        {-1, {false, false, false, false}}, {2, {true, true, true, false}}, {0, {true, false, false, false}},
        {3, {true, true, true, true}},      {9, {true, true, true, true}},  {-1, {false, false, false, false}}};
    // One bar goes through the cases in order, so each value is also a change from the last: 2 to
    // 0 must put out segments 1 and 2, and 9 after 3 must leave all four lit. Segment i is lit
    // when the value is at least i.
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(value);
        bar.SetValue(value);
        StepFrames(30);
        std::vector<bool> seen;
        for (const auto& s : bar.Segments()) {
            const Core::UI::UiFader& f = *s->Fader();
            seen.push_back(f.GetObject().ActiveSelf() && f.Group()->Alpha() == f.ActiveFade());
        }
        EXPECT_EQ(seen, expected);
    }
    // The segments share the parent's width from left to right.
    const auto* first = bar.Segments()[0]->GetComponent<Platform::UiRect>();
    const auto* last = bar.Segments()[3]->GetComponent<Platform::UiRect>();
    EXPECT_FLOAT_EQ(first->AnchorMin().x, 0.f);
    EXPECT_FLOAT_EQ(last->AnchorMax().x, 1.f);
    bar.Init(2);
    // The frame lets the replaced segments go before the count; with the old four still there it
    // would be 6.
    StepFrames(1);
    EXPECT_EQ(barObject.GetTransform().ChildCount(), 2) << "a second Init replaces the segments";
}

TEST_F(UpgradeWidgetsTest, APulseDuringAPulseStartsFromThePresentScaleAndReturnsToTheFirstRestScale) {
    auto& registry = Platform::SceneObject::Create("UpgradeSystem").AddComponent<UpgradeSystem>();
    Platform::SceneObject& part = Platform::SceneObject::Create("Roller");
    part.GetTransform().SetLocalScale({1, 2, 1});
    auto& animator = part.AddComponent<UpgradeAnimator>();
    // The factors apply to the rest scale, so (1, 2, 1) peaks at (2, 4, 2); y tells a factor from
    // an absolute size. The 0.5 s is the whole pulse, half of it out and half back.
    animator.EditorSetup({UpgradeKey::SpikeRings, UpgradeKey::SpikeSize}, {2, 2, 2}, 0.5f);
    StepFrames(1);
    // Other keys, or no key (a start-up call), do not pulse.
    registry.OnPlayerUpgraded(UpgradeType::Damage, UpgradeKey::RotationSpeed);
    registry.OnPlayerUpgraded(UpgradeType::Damage, std::nullopt);
    StepFrames(10);
    EXPECT_EQ(part.GetTransform().LocalScale(), Platform::Vec3(1, 2, 1));
    EXPECT_FALSE(animator.StartSize());

    registry.OnPlayerUpgraded(UpgradeType::Damage, UpgradeKey::SpikeRings);
    StepFrames(9);  // 0.15 s into the 0.25 s swell.
    const Platform::Vec3 mid = part.GetTransform().LocalScale();
    EXPECT_GT(mid.x, 1.2f);
    EXPECT_LT(mid.x, 2.f);
    registry.OnPlayerUpgraded(UpgradeType::Damage, UpgradeKey::SpikeSize);
    EXPECT_EQ(part.GetTransform().LocalScale(), mid) << "the second pulse starts where the first is";
    // This peak shows which scale was doubled: y is above 2.4 at mid, so doubling the scale at the
    // interruption would pass 4.8 instead of stopping at 4.
    StepFrames(15);  // 0.25 s: the second swell's peak.
    EXPECT_NEAR(part.GetTransform().LocalScale().y, 4.f, 1e-3f) << "the peak is the first rest scale doubled";
    StepFrames(30);
    EXPECT_EQ(part.GetTransform().LocalScale(), Platform::Vec3(1, 2, 1));
    EXPECT_EQ(animator.StartSize(), Platform::Vec3(1, 2, 1));
}

TEST_F(UpgradeWidgetsTest, AHouseIsEnteredByTheFirstColliderAndLeftByTheLast) {
    auto& house = Platform::SceneObject::Create("House").AddComponent<PlatformHouse>();
    std::vector<std::string> calls;
    (void)house.OnFirstEnter.Subscribe([&] { calls.push_back("enter"); });
    (void)house.OnLastExit.Subscribe([&] { calls.push_back("exit"); });
    house.StopInteract();  // a leave never entered is not counted
    house.StartInteract();
    house.StartInteract();  // the second collider of the vehicle
    // Colliders inside: 0 after the stray leave, then 1, 2, and 1 again here, so no exit yet. The
    // next leave reaches 0 and raises it, and the entry after that starts a new visit.
    house.StopInteract();
    EXPECT_THAT(calls, testing::ElementsAre("enter"));
    house.StopInteract();
    house.StartInteract();
    EXPECT_THAT(calls, testing::ElementsAre("enter", "exit", "enter"));
    EXPECT_EQ(house.PlayerCollidersInside(), 1);
}

}  // namespace
