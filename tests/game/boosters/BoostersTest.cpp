// Boosters on the real content, headless, level 1 loaded: the popup's offer as the vehicle's
// colliders come and go and as it moves from one booster to the next; two magnets overlapping
// (the wider reach until the second ends, one timer element each); the blast's velocities; the
// unlimited cargo ending above capacity; a second tap on the take button; buffs whose boosters
// are destroyed by a level change still ending on time; and the state file's boosters.
#include "core/runtime/pools/PoolsManager.h"
#include "core/ui/UiManager.h"
#include "game/boosters/BoosterTntData.h"
#include "game/boosters/MagnetBooster.h"
#include "game/boosters/PickupedBoostersManager.h"
#include "game/boosters/TntBooster.h"
#include "game/boosters/UnlimCapacityBooster.h"
#include "game/loot/CollectableContainer.h"
#include "game/loot/ICollectable.h"
#include "game/screens/BoosterPopup.h"
#include "game/screens/BoosterTimerElement.h"
#include "game/screens/GameplayPage.h"
#include "game/vehicle/Player.h"
#include "game/world/RunState.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"

#include "core/runtime/scenes/SceneManager.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/content/TemplateStore.h"
#include "platform/loop/Time.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/SphereCollider.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/CanvasGroup.h"
#include "tests/support/EngineTest.h"
#include "tests/support/FrameworkStatics.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace Crushline;
using Platform::SceneObject;
using Platform::Vec3;

constexpr float Frame = 1.f / 60.f;
// The authored reach of the vehicle and the magnet's (content values).
constexpr float NormalReach = 2.5f;
// Must match the magnet's content. The tests compare the vehicle's pickup radius with it for as
// long as one magnet runs.
constexpr float MagnetReach = 7.f;

/// A zombie stand-in that records the velocity changes it is given.
class RecordingBot : public Bot {
public:
    // One entry per Push call, so the size tells a zombie that was missed (0) from one pushed once
    // (1) or twice (2).
    std::vector<Vec3> Pushes;
    // The empty override keeps Bot's own start from running on an object that has only a collider
    // and this component.
    void OnStart() override {}
    // A push without a velocity is kept as a zero vector. It still counts, and it fails the
    // velocity check because every expected velocity has an upward part.
    void Push(std::optional<Vec3> velocity) override { Pushes.push_back(velocity.value_or(Vec3{0.f})); }
};

/// A pickup that lands in its slot at once.
class TestLoot : public Platform::Component, public ICollectable {
public:
    void LocalJump(Platform::Transform&, Vec3, float, float, std::function<void(ICollectable&)>) override {}
    // The landing is reported inside the call itself, so the cargo has its answer before Pickup
    // returns and the tests need no frames in between. The callback may be empty.
    void Collect(Platform::Transform&, float, Vec3, std::function<void(ICollectable&)> onComplete) override {
        if (onComplete) onComplete(*this);
    }
    void Sell(Platform::Transform&, std::function<void(int)>) override {}
};

// Boots the real build for each test and gives short access to the vehicle, its booster manager,
// the popup and the timer row. The helpers look these up anew at each call and dereference them
// unchecked, so they work only once the level is loaded.
class BoostersTest : public Testing::EngineTest {
protected:
    // The process id in the name keeps test processes running side by side out of each other's
    // prefs.
    BoostersTest() : _folder(fs::temp_directory_path() / ("crushline-boosters-" + std::to_string(::getpid()))) {
        // Process ids are reused, so a folder left by a run that ended early could otherwise bring
        // old prefs in.
        fs::remove_all(_folder);
        Testing::ResetFrameworkStatics();
        Platform::ContentRoot::ResetDir();
        Platform::SceneLoader::Instance().ReloadBuild();
        // Opened on the emptied folder before scene 0 loads, so the game boots without any saved
        // progress.
        Platform::Prefs::Open(_folder);
        (void)Platform::SceneLoader::Instance().LoadScene(0, Platform::LoadSceneMode::Single);
        // Loading scene 0 leads on to scene "3" over a number of frames. The instance is tested
        // first because the predicate may run before a scene manager exists; the wait gives up
        // after 300 frames.
        const bool loaded = StepUntil(
            [] { return Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3"); }, 300);
        // A constructor cannot use a fatal assertion, so a failed load is only recorded here and
        // the test body still runs.
        EXPECT_TRUE(loaded) << "level 1 did not load";
        StepFrames(2);
    }
    // Clears the shared statics and the prefs folder, so the next test boots from the same state.
    ~BoostersTest() override {
        Testing::ResetFrameworkStatics();
        fs::remove_all(_folder);
    }

    static Player& Vehicle() { return *WorldManager::Instance()->Player(); }
    static PickupedBoostersManager& Manager() { return *Vehicle().PickupedBoostersManager(); }
    static BoosterPopup& Popup() {
        return *Core::UI::UiManager::Instance()->GetPage<BoosterPopup>(Core::PageName::BoosterPopup);
    }
    static Platform::UiRect& TimerArea() {
        return *Core::UI::UiManager::Instance()->GetPage<GameplayPage>(Core::PageName::GameplayPage)->BoostersParent();
    }
    /// The timer elements shown now, in screen order.
    static std::vector<BoosterTimerElement*> Timers() {
        std::vector<BoosterTimerElement*> out;
        // Children are walked in order, which lets a test take index 0 as the element shown first.
        // Inactive ones are skipped, so an element that is hidden but still parented here does not
        // count as a running timer.
        for (Platform::Transform* child : TimerArea().GetTransform().Children())
            if (child->GetObject().ActiveSelf())
                if (auto* e = child->GetObject().GetComponent<BoosterTimerElement>()) out.push_back(e);
        return out;
    }
    /// A booster cloned from its real template, far from the level's zombies unless told.
    template <class T>
    static T& Place(const std::string& name, Vec3 at = {0, 60, 0}) {
        // Each call makes a separate clone. The default position, 60 units up, keeps the vehicle's
        // colliders off it, so the only interactions are those a test reports by hand.
        SceneObject& o =
            Platform::Clone(Platform::TemplateStore::Instance().Load("templates/Boosters/" + name + ".json"));
        o.GetTransform().SetPosition(at);
        return *o.GetComponent<T>();
    }
    /// Offers the booster as the vehicle driving on would, then presses the popup's take button.
    static void Take(BoosterBase& booster) {
        // The order matters: StartInteract makes this booster the popup's active one, and the
        // button then takes whichever booster is active. StopInteract is not called, as the
        // booster is used up while the vehicle is still on it.
        booster.StartInteract();
        Popup().PickUpButton()->OnClick.Raise();
    }
    /// Runs frames until the game clock reaches `seconds` after `from`.
    void RunUntil(double from, double seconds) {
        while (Platform::Time::GameTime() - from < seconds - 1e-4) StepFrames(1, Frame);
    }
    static bool PopupShown() { return Popup().GetObject().ActiveSelf(); }

    // Holds the prefs of this test only; it is deleted at both ends of the fixture's life.
    fs::path _folder;
};

// Checks the collider count twice: through physics with the whole vehicle, then by reporting
// colliders by hand, where the exact number inside is known.
TEST_F(BoostersTest, SeveralCollidersOfferTheBoosterOnceAndOnlyTheLastToLeaveHidesIt) {
    int shows = 0;
    (void)Popup().OnShowed.Subscribe([&](Core::UI::Page*, Core::UI::PageType, bool) { ++shows; });

    // The real vehicle (body, roller and trigger colliders) driven onto a booster and off again.
    auto& magnet = Place<MagnetBooster>("MagnetBooster", {12, 0, 12});
    StepFrames(2);
    Vehicle().SetTransform({12, 0, 12}, Platform::Rotations::Identity());
    // Several colliders of the vehicle enter during these frames, yet the popup may report only
    // one showing.
    StepFrames(5);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(Popup().ActiveBooster(), &magnet);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Popup().Title()->GetText(), "MAGNET");
    // The origin is about 17 units from the booster, so every collider of the vehicle leaves it.
    Vehicle().SetTransform({0, 0, 0}, Platform::Rotations::Identity());
    StepFrames(40);
    EXPECT_EQ(Popup().ActiveBooster(), nullptr);
    EXPECT_FALSE(PopupShown()) << "leaving hides the popup once its slide ends";

    // Each collider reported on its own: the first shows, the others count, the last out hides.
    auto& other = Place<MagnetBooster>("MagnetBooster");
    // Three colliders enter. Only the first raises the popup, so the number of showings goes from
    // 1 to 2 and not to 4.
    for (int i = 0; i < 3; ++i) other.StartInteract();
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(other.PlayerCollidersInside(), 3);
    other.StopInteract();
    other.StopInteract();
    // Two of three have left. The wait is as long as the one that sees a hide through, so a hide
    // begun too early would show up here.
    StepFrames(40);
    EXPECT_TRUE(PopupShown());
    EXPECT_EQ(Popup().ActiveBooster(), &other);
    other.StopInteract();
    StepFrames(40);
    EXPECT_FALSE(PopupShown());
    EXPECT_EQ(Popup().ActiveBooster(), nullptr);
}

// Pins down the order enter A, enter B, leave A. The latest booster entered owns the offer, while
// leaving any booster hides the popup.
TEST_F(BoostersTest, DrivingFromBoosterAIntoBSwitchesTheOfferAndLeavingAHidesIt) {
    auto& a = Place<MagnetBooster>("MagnetBooster");
    auto& b = Place<UnlimCapacityBooster>("UnlimCapacityBooster", {3, 60, 0});
    a.StartInteract();
    StepFrames(30);
    b.StartInteract();
    EXPECT_EQ(Popup().ActiveBooster(), &b);
    EXPECT_EQ(Popup().Title()->GetText(), "UNLIMITED CARGO");
    EXPECT_EQ(Popup().Icon()->GetSprite().Texture.Get(), b.Data()->Icon.Texture.Get());
    a.StopInteract();
    StepFrames(40);
    EXPECT_FALSE(PopupShown()) << "leaving A hides the popup although the vehicle is still on B";
    // Hiding and forgetting are separate: A's exit hides the popup but leaves B as the active
    // booster, which only B's own exit clears.
    EXPECT_EQ(Popup().ActiveBooster(), &b);
    b.StopInteract();
    EXPECT_EQ(Popup().ActiveBooster(), nullptr);
}

// The first magnet runs from 0 to 10 s and the second from 4 to 14 s. The reach is sampled just
// before and just after each end, to show that it neither drops at 10 s nor outlasts 14 s.
TEST_F(BoostersTest, TwoOverlappingMagnetsKeepTheWideReachUntilTheSecondEndsEachWithItsOwnTimer) {
    ASSERT_FLOAT_EQ(Vehicle().PickupRadius(), NormalReach);
    // Read before the first pick-up; every later deadline in the test is counted from this moment.
    const double start = Platform::Time::GameTime();
    auto& first = Place<MagnetBooster>("MagnetBooster");
    Take(first);
    EXPECT_FALSE(first.GetObject().ActiveSelf()) << "a used booster cannot be taken again";
    EXPECT_FLOAT_EQ(Vehicle().PickupRadius(), MagnetReach);
    ASSERT_EQ(Timers().size(), 1u);
    EXPECT_FLOAT_EQ(Timers()[0]->Fill()->FillAmount(), 1.f);
    EXPECT_EQ(Timers()[0]->IconImage()->GetSprite().Texture.Get(), first.Data()->Icon.Texture.Get());

    RunUntil(start, 4.0);
    auto& second = Place<MagnetBooster>("MagnetBooster");
    Take(second);
    // The pointers are kept so that the element left after 10 s can be recognised as the second
    // one and not a refilled first.
    const std::vector<BoosterTimerElement*> both = Timers();
    ASSERT_EQ(both.size(), 2u) << "each pick-up shows its own timer";
    // After 4 of 10 s the fill is 1 - 4/10 = 0.6. The tolerance of 0.01 equals 0.1 s, which covers
    // the overshoot of a frame.
    EXPECT_NEAR(both[0]->Fill()->FillAmount(), 0.6f, 0.01f) << "the first has emptied linearly for 4 of 10 s";
    EXPECT_FLOAT_EQ(both[1]->Fill()->FillAmount(), 1.f);

    RunUntil(start, 9.9);
    EXPECT_EQ(Timers().size(), 2u);
    RunUntil(start, 10.05);
    ASSERT_EQ(Timers().size(), 1u) << "the first timer is gone at 10 s";
    EXPECT_EQ(Timers()[0], both[1]);
    // The manager's record must go together with the timer element, leaving just the second
    // magnet's.
    EXPECT_EQ(Manager().PickupedBossterDatas().size(), 1u);
    EXPECT_FLOAT_EQ(Vehicle().PickupRadius(), MagnetReach) << "the second magnet still runs";

    RunUntil(start, 13.9);
    EXPECT_FLOAT_EQ(Vehicle().PickupRadius(), MagnetReach);
    // At 13.9 s the second magnet has 0.1 of its 10 s left, a fill of 0.01.
    EXPECT_NEAR(Timers()[0]->Fill()->FillAmount(), 0.01f, 0.01f);
    RunUntil(start, 14.05);
    EXPECT_FLOAT_EQ(Vehicle().PickupRadius(), NormalReach) << "the normal reach returns with the last magnet's end";
    EXPECT_TRUE(Timers().empty());
    EXPECT_TRUE(Manager().PickupedBossterDatas().empty());
    // An element that was only hidden would pass the check on the visible timers; the pool's
    // active count shows that it was really given back.
    Core::Pool& pool = Core::PoolsManager::Instance()->GetPool(Core::PoolEnums::UI::BoosterTimer);
    EXPECT_EQ(pool.ActiveItems().Count(), 0u) << "both elements went back to their pool";
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
}

// Sets up one zombie per case around the booster, sets the blast off once and compares each
// recorded velocity.
TEST_F(BoostersTest, TheBlastThrowsZombiesUpAndAwayByTheirDistanceAndOnlyThoseItReaches) {
    auto& tnt = Place<TntBooster>("TntBooster");
    // The test's own data replaces the content's, so the expected numbers hold however the game is
    // tuned. The booster gets a bare pointer, so the data has to live until the blast is over.
    auto data = std::make_unique<BoosterTntData>();
    data->BoosterInteractType = Core::BoosterInteractType::Placement;
    data->RadiusExplosion = 2.f;
    data->ForceMultiplier = 2.f;
    tnt.SetData(data.get());
    const Vec3 p = tnt.GetTransform().Position();

    struct Case {
        const char* what;
        Vec3 offset;
        float colliderRadius;
        std::optional<Vec3> expected;
    };
    // Added to the flat direction before scaling, so the upward speed is half the force: at 1 unit
    // along x the velocity is (1.1, 0.55, 0).
    const Vec3 up{0, 0.5f, 0};
    // The force falls from F = 2 at the centre to F/10 = 0.2 at the radius 2 and stays there
    // beyond it. At 2.3 units a collider of radius 0.5 reaches in to 1.8 and is pushed with 0.2;
    // at 2.6 units it reaches only 2.1 and is left alone.
    const std::vector<Case> cases = {
        {"at the centre: straight up with F", {0, 0, 0}, 0.3f, up * 2.f},
        {"1 unit away: lerp(2, 0.2, 0.5) = 1.1", {1, 0, 0}, 0.3f, (Vec3{1, 0, 0} + up) * 1.1f},
        {"diagonal, 1 unit away", {0.6f, 0, -0.8f}, 0.3f, (Vec3{0.6f, 0, -0.8f} + up) * 1.1f},
        {"beyond the rim, collider reaching in: a tenth of F", {0, 0, 2.3f}, 0.5f, (Vec3{0, 0, 1} + up) * 0.2f},
        {"collider not reaching the sphere", {-2.6f, 0, 0}, 0.5f, std::nullopt},
    };
    // Kept in the order of the cases, as the checks pair both lists by index and the extra
    // collider below goes to index 1.
    std::vector<RecordingBot*> bots;
    for (const Case& c : cases) {
        SceneObject& o = SceneObject::Create(c.what);
        o.SetLayer(Platform::Layers::NameToLayer("Bot"));
        o.GetTransform().SetPosition(p + c.offset);
        o.AddComponent<Platform::SphereCollider>().SetRadius(c.colliderRadius);
        bots.push_back(&o.AddComponent<RecordingBot>());
    }
    // A second collider of the 1-unit zombie must not push it twice.
    Platform::SceneObject& extra = SceneObject::Create("Arm", &bots[1]->GetTransform());
    extra.SetLayer(Platform::Layers::NameToLayer("Bot"));
    // The arm is given no offset from its zombie, so it lies inside the blast too and would cause
    // a second push if colliders were handled one by one.
    extra.AddComponent<Platform::SphereCollider>().SetRadius(0.2f);
    StepFrames(1);

    std::vector<std::pair<Core::BoosterType, Vec3>> used;
    (void)Manager().OnPickedUp.Subscribe([&](Core::BoosterType t, Vec3 at) { used.emplace_back(t, at); });
    // Goes straight to the manager without the popup. No frame runs before the checks, so the
    // pushes have to be given within this call.
    Manager().PickUp(&tnt);
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].what);
        if (!cases[i].expected) {
            EXPECT_TRUE(bots[i]->Pushes.empty());
            continue;
        }
        // Fatal, because the next line reads the first entry. For index 1 it is also the proof
        // that two colliders make one push.
        ASSERT_EQ(bots[i]->Pushes.size(), 1u);
        const Vec3 v = bots[i]->Pushes[0];
        EXPECT_NEAR(v.x, cases[i].expected->x, 1e-4f);
        EXPECT_NEAR(v.y, cases[i].expected->y, 1e-4f);
        EXPECT_NEAR(v.z, cases[i].expected->z, 1e-4f);
    }
    EXPECT_FALSE(tnt.GetObject().ActiveSelf());
    EXPECT_TRUE(Manager().PickupedBossterDatas().empty()) << "a one-shot booster starts no buff";
    EXPECT_TRUE(Timers().empty());
    // Subscribers hear of a one-shot booster too, and once only, although it leaves no buff or
    // timer.
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(used[0].first, Core::BoosterType::TNT);
    const Core::Pool& effects = Core::PoolsManager::Instance()->GetPool(Core::PoolEnums::FX_Boosters::Tnt);
    ASSERT_EQ(effects.ActiveItems().Count(), 1u);
    // Taking the first item is valid only because the count of 1 was asserted just above.
    const Vec3 at = effects.ActiveItems().Items().front()->GetTransform().Position();
    EXPECT_NEAR(Platform::Distance(at, p + up), 0.f, 1e-4f) << "the effect stands half a unit above the booster";
    StepFrames(150);
    EXPECT_EQ(effects.ActiveItems().Count(), 0u) << "the effect returns to its pool when its particles stop";
}

// The load goes 25, 20, 19: above the capacity, at it and below it. Pickups are refused in the
// first two states and accepted in the last.
TEST_F(BoostersTest, UnlimitedCargoEndingAboveCapacityKeepsEverythingAndTakesNothingUntilSoldBelow) {
    CollectableContainer& cargo = *Vehicle().CollectableContainer();
    const int capacity = cargo.CapacityWithUpgrade();
    // Fatal, since the pickup and removal counts below are built on a capacity of 20.
    ASSERT_EQ(capacity, 20);
    const double start = Platform::Time::GameTime();
    Take(Place<UnlimCapacityBooster>("UnlimCapacityBooster"));
    EXPECT_TRUE(cargo.IsUnlimitedCapacity());
    auto loot = [] { return &SceneObject::Create("Loot").AddComponent<TestLoot>(); };
    // The last five of these 25 go past the capacity and are accepted only because the buff is
    // running.
    for (int i = 0; i < capacity + 5; ++i) ASSERT_TRUE(cargo.Pickup(*loot(), false)) << i;

    RunUntil(start, 12.05);
    EXPECT_FALSE(cargo.IsUnlimitedCapacity());
    EXPECT_EQ(cargo.CollectableCount(), capacity + 5) << "the cargo keeps everything";
    EXPECT_FALSE(cargo.Pickup(*loot(), false));
    // Brings the load from 25 down to exactly 20, which still counts as full.
    for (int i = 0; i < 5; ++i) (void)cargo.GetLastAndRemove();
    EXPECT_FALSE(cargo.Pickup(*loot(), false)) << "full at the capacity itself";
    (void)cargo.GetLastAndRemove();
    EXPECT_TRUE(cargo.Pickup(*loot(), false)) << "room again below the capacity";
}

// Raises the button's event directly, which skips the button's own interactable check, so the
// repeat has to be ignored by whatever handles the click.
TEST_F(BoostersTest, ASecondTapOnTheTakeButtonWhileThePopupHidesIsIgnored) {
    auto& magnet = Place<MagnetBooster>("MagnetBooster");
    magnet.StartInteract();
    StepFrames(30);
    Platform::Button& take = *Popup().PickUpButton();
    // Two taps within one frame, then a third a few frames later while the popup is on its way
    // out. Together they may start one buff.
    take.OnClick.Raise();
    take.OnClick.Raise();
    StepFrames(5);
    take.OnClick.Raise();
    EXPECT_EQ(Manager().PickupedBossterDatas().size(), 1u);
    EXPECT_EQ(Timers().size(), 1u);
    StepFrames(40);
    EXPECT_FALSE(PopupShown());
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
    // Picking up nothing is allowed and leaves the running buff as it was.
    Manager().PickUp(nullptr);
    EXPECT_EQ(Manager().PickupedBossterDatas().size(), 1u);
}

// The buffs must live on without their booster objects: the manager keeps time, removes the effect
// and reports the state after the objects are gone.
TEST_F(BoostersTest, BuffsWhoseBoostersALevelChangeDestroyedStillEndOnTime) {
    CollectableContainer& cargo = *Vehicle().CollectableContainer();
    const double start = Platform::Time::GameTime();
    auto& magnet = Place<MagnetBooster>("MagnetBooster");
    auto& unlim = Place<UnlimCapacityBooster>("UnlimCapacityBooster");
    Take(magnet);
    Take(unlim);
    // The vehicle stands on a third one as the level's scene goes: its boosters with it.
    auto& offered = Place<MagnetBooster>("MagnetBooster");
    offered.StartInteract();
    // From here on the three references must not be used; the checks go through the vehicle, the
    // popup and the manager.
    Platform::Destroy(magnet.GetObject());
    Platform::Destroy(unlim.GetObject());
    Platform::Destroy(offered.GetObject());
    StepFrames(40);
    EXPECT_EQ(Popup().ActiveBooster(), nullptr);
    EXPECT_FALSE(PopupShown()) << "a booster that goes withdraws its offer";

    // Kept in a local because Find returns a pointer into this value.
    const StateValue running = RunState::Collect();
    const StateValue* boosters = running.Find("boosters");
    ASSERT_NE(boosters, nullptr);
    // Both running buffs are written out by type even though the boosters that started them no
    // longer exist.
    EXPECT_THAT(boosters->ToJson(), ::testing::HasSubstr(R"("type":"Magnet")"));
    EXPECT_THAT(boosters->ToJson(), ::testing::HasSubstr(R"("type":"UnlimCapacity")"));

    RunUntil(start, 9.9);
    EXPECT_FLOAT_EQ(Vehicle().PickupRadius(), MagnetReach);
    RunUntil(start, 10.05);
    EXPECT_FLOAT_EQ(Vehicle().PickupRadius(), NormalReach);
    // The two buffs end independently: the magnet's end at 10 s must not take the cargo's with it.
    EXPECT_TRUE(cargo.IsUnlimitedCapacity()) << "the unlimited cargo lasts 12 s";
    RunUntil(start, 12.05);
    EXPECT_FALSE(cargo.IsUnlimitedCapacity());
    EXPECT_TRUE(Timers().empty());
    EXPECT_TRUE(Manager().PickupedBossterDatas().empty());
    // The exact text shows that ended buffs leave no entry behind and that the destroyed third
    // booster is not stored as the offer.
    EXPECT_EQ(RunState::Collect().Find("boosters")->ToJson(), R"({"buffs":[],"offered":null})");
    EXPECT_FALSE(Log.Contains(Platform::LogLevel::Error, ""));
}

}  // namespace
