// The page manager: registration, the start page, one base page at a time, overlays, lookups,
// the UI lock and the wait for the UI scene before the next scene is asked for.
#include "core/runtime/scenes/LevelNode.h"
#include "core/runtime/scenes/LevelsTree.h"
#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/RootNode.h"
#include "core/runtime/scenes/SceneManager.h"
#include "core/ui/QuitConfirmPopup.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/ui/PointerHandlers.h"
#include "tests/core/ui/UiFixture.h"

#include <gmock/gmock.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using namespace Core;
using namespace Core::UI;
using ::testing::ElementsAre;

// Each page writes its visibility changes into Calls as its name, ".show" or ".hide", then "!" for
// instant or "~" for animated, so gameplay.Show(false) adds "Gameplay.show~". Tests compare the
// whole list, which checks order and also catches calls that should not happen. The constructor
// makes no manager, so a test can add pages or handlers before registration.
class UiManagerTest : public Testing::UiTest {
protected:
    UiManagerTest()
        : tap(MakePage<SetActivePage>("TapToStart", PageName::TapToStart, PageType::Base)),
          gameplay(MakePage<SetActivePage>("Gameplay", PageName::GameplayPage, PageType::Base)),
          black(MakePage<FadePage>("Black", PageName::BlackScreen, PageType::Overlay)),
          popup(MakePopup("Booster", PageName::BoosterPopup)) {
        // Subscribing here, before a manager exists, is what gets the hides of registration itself
        // into Calls. The page pointer is captured by copy because the loop variable is gone when
        // the event fires.
        for (Page* p : std::vector<Page*>{&tap, &gameplay, &black, &popup}) {
            p->OnPageActiveChanged.Subscribe([this, p](bool active, bool inst) {
                Calls.push_back(p->Name() + (active ? ".show" : ".hide") + (inst ? "!" : "~"));
            });
        }
    }
    // Each call makes another manager, so a test calls this once and keeps the reference. The
    // order of the list is the order in which pages are registered and hidden. Nothing is
    // registered until the next StepFrames.
    UiManager& Manager() { return MakeManager({tap, gameplay, black, popup}, PageName::TapToStart); }

    SetActivePage& tap;
    SetActivePage& gameplay;
    FadePage& black;
    Popup& popup;
    std::vector<std::string> Calls;
};

TEST_F(UiManagerTest, RegistrationHidesEveryPageOnceAndShowsTheStartPage) {
    UiManager& m = Manager();
    StepFrames(1);
    // Four pages give five entries: the start page is hidden with the rest in list order, then
    // shown, all instantly.
    EXPECT_THAT(Calls,
                ElementsAre("TapToStart.hide!", "Gameplay.hide!", "Black.hide!", "Booster.hide!", "TapToStart.show!"));
    EXPECT_TRUE(tap.GetObject().ActiveSelf());
    EXPECT_TRUE(tap.GetCanvas()->Enabled());
    EXPECT_FALSE(gameplay.GetObject().ActiveSelf());
    EXPECT_FALSE(gameplay.GetCanvas()->Enabled());
    EXPECT_FALSE(black.GetObject().ActiveSelf());
    EXPECT_FLOAT_EQ(black.Fader()->Group()->Alpha(), 0.f);
    EXPECT_FALSE(popup.GetObject().ActiveSelf());
    EXPECT_EQ(m.LastBasePage(), &tap);
    EXPECT_EQ(&m.GetPage(PageName::BoosterPopup), &popup);
    // The typed lookup returns null when the page exists but is of another type, while the untyped
    // one below throws for a name that was never registered.
    EXPECT_EQ(m.GetPage<Popup>(PageName::BoosterPopup), &popup);
    EXPECT_EQ(m.GetPage<FadePage>(PageName::BoosterPopup), nullptr);
    EXPECT_THROW((void)m.GetPage(PageName::WinPage), std::out_of_range);
    EXPECT_EQ(UiManager::Instance(), &m);
}

TEST_F(UiManagerTest, ABasePageHidesTheLastOneWithItsOwnInstantFlag) {
    UiManager& m = Manager();
    // Subscribed before the manager's own handlers, so these see the moment before it acts.
    std::vector<std::string> order;
    gameplay.OnShowed.Subscribe([&](Page*, PageType, bool) { order.push_back("gameplay showed"); });
    tap.OnHidden.Subscribe([&](Page*, PageType, bool) {
        order.push_back(std::string("tap hidden, last is ") + (m.LastBasePage() ? m.LastBasePage()->Name() : "none"));
    });
    StepFrames(1);
    // Registration has already filled the lists, so they are emptied to leave only what the next
    // Show causes.
    Calls.clear();
    order.clear();
    gameplay.Show(false);
    EXPECT_THAT(Calls, ElementsAre("Gameplay.show~", "TapToStart.hide~"));
    // The old page is hidden while it still counts as the last base page; the manager records the
    // new one after that. A handler of OnHidden can therefore still read which page is being
    // replaced.
    EXPECT_THAT(order, ElementsAre("gameplay showed", "tap hidden, last is TapToStart"));
    EXPECT_EQ(m.LastBasePage(), &gameplay);
    EXPECT_FALSE(tap.GetObject().ActiveSelf());  // a set-active page vanishes whatever the flag
    EXPECT_FALSE(tap.GetCanvas()->Enabled());
    Calls.clear();
    gameplay.Show(true);  // already the base page: hides nothing
    EXPECT_THAT(Calls, ElementsAre("Gameplay.show!"));
}

TEST_F(UiManagerTest, OverlaysLeaveTheBasePageAloneAndHidingTheBaseLeavesNone) {
    UiManager& m = Manager();
    StepFrames(1);
    gameplay.Show(true);
    Calls.clear();
    black.Show(false);
    popup.Show(false);
    // Both overlays settle before they are hidden: 40 frames of 1/60 s are about 0.67 s.
    FinishAnimations();
    popup.Hide(false);
    black.Hide(true);
    FinishAnimations();
    EXPECT_THAT(Calls, ElementsAre("Black.show~", "Booster.show~", "Booster.hide~", "Black.hide!"));
    EXPECT_EQ(m.LastBasePage(), &gameplay);
    EXPECT_TRUE(gameplay.GetObject().ActiveSelf());
    Calls.clear();
    // Hiding the base page directly clears LastBasePage, so the tap.Show below has nothing to
    // replace and logs no second hide.
    gameplay.Hide(true);
    EXPECT_EQ(m.LastBasePage(), nullptr);
    tap.Show(true);
    EXPECT_THAT(Calls, ElementsAre("Gameplay.hide!", "TapToStart.show!"));
    EXPECT_EQ(m.LastBasePage(), &tap);
}

TEST_F(UiManagerTest, EscapeClosesPopupsTopFirstThenAsksBeforeQuitting) {
    Popup& upgrade = MakePopup("Upgrade", PageName::UpgradePopup);
    auto& question = MakePopup<QuitConfirmPopup>("Quit", PageName::QuitConfirmPopup);
    auto& leave = Platform::SceneObject::Create("Leave", &question.GetTransform()).AddComponent<Platform::UiRect>();
    Platform::Button& leaveButton = leave.GetObject().AddComponent<Platform::Button>();
    question.EditorSetQuitButton(&leaveButton);
    // The fixture's constructor subscribed only its own four pages, so the two popups made here
    // need the same logging.
    for (Page* p : std::vector<Page*>{&upgrade, &question})
        p->OnPageActiveChanged.Subscribe([this, p](bool active, bool inst) {
            Calls.push_back(p->Name() + (active ? ".show" : ".hide") + (inst ? "!" : "~"));
        });
    MakeManager({tap, gameplay, black, popup, upgrade, question}, PageName::TapToStart);
    StepFrames(1);
    // The order of showing sets what is on top: Upgrade opens after Booster, so the first Escape
    // must close Upgrade.
    popup.Show(false);
    upgrade.Show(false);
    black.Show(false);  // a fading black screen is not Escape's to close
    FinishAnimations();
    Calls.clear();
    // The key goes down for one frame and its release is handled during the animation frames.
    // Without the release the next call would not be a fresh press.
    auto escape = [this] {
        Engine().Input().QueueKeyDown("Escape");
        StepFrames(1);
        Engine().Input().QueueKeyUp("Escape");
        FinishAnimations();
    };
    escape();
    escape();
    EXPECT_THAT(Calls, ElementsAre("Upgrade.hide~", "Booster.hide~"));
    EXPECT_FALSE(Engine().QuitRequested());
    escape();
    EXPECT_THAT(Calls, ElementsAre("Upgrade.hide~", "Booster.hide~", "Quit.show~"));
    escape();  // Escape on the question keeps playing
    EXPECT_EQ(Calls.back(), "Quit.hide~");
    EXPECT_FALSE(Engine().QuitRequested());
    // A refused question can be asked again, and the popup is open once more for the button below.
    escape();
    EXPECT_EQ(Calls.back(), "Quit.show~");
    // The click event is raised directly, so the button needs no image or place on the screen.
    leaveButton.OnClick.Raise();
    EXPECT_TRUE(Engine().QuitRequested());
}

TEST_F(UiManagerTest, DuplicatePageNamesStopRegistrationWithAnError) {
    SetActivePage& twin = MakePage<SetActivePage>("Twin", PageName::GameplayPage, PageType::Base);
    twin.OnPageActiveChanged.Subscribe(
        [this](bool a, bool) { Calls.push_back(std::string("Twin.") + (a ? "show" : "hide")); });
    // The twin stands third, after the page whose name it repeats and before black. Registration
    // stops there: neither twin nor black is hidden and the start page is not shown, which leaves
    // two entries in Calls.
    MakeManager({tap, gameplay, twin, black}, PageName::TapToStart);
    StepFrames(1);
    EXPECT_TRUE(Log.Contains(Platform::LogLevel::Error, "two pages are named GameplayPage"));
    EXPECT_THAT(Calls, ElementsAre("TapToStart.hide!", "Gameplay.hide!"));
}

TEST_F(UiManagerTest, SecondManagerRemovesItselfAndTheFirstStays) {
    UiManager& first = Manager();
    // The Ref is taken before the frame and turns false once its object is destroyed, so it can be
    // tested afterwards where a plain reference would dangle.
    Platform::Ref<Platform::SceneObject> second = MakeManager({}, PageName::TapToStart).GetObject();
    StepFrames(1);
    EXPECT_EQ(UiManager::Instance(), &first);
    EXPECT_FALSE(second) << "the second manager's object is destroyed";
}

// A locking element: sets the UI lock on pointer-down, as the game's lockers do.
class Locker : public Platform::Component, public Platform::IPointerDownHandler {
public:
    // Instance() is used without a null check, so a manager must be in place before this element
    // is pressed.
    void OnPointerDown(const Platform::PointerEventData&) override { UiManager::Instance()->SetLockedByUi(true); }
};

TEST_F(UiManagerTest, LockingPointerDownHoldsTheLockUntilTheTouchIsReleased) {
    Platform::SceneObject::Create("InputController").AddComponent<InputController>();
    auto& lockRect = Platform::SceneObject::Create("Lock", &Main->GetTransform()).AddComponent<Platform::UiRect>();
    lockRect.GetObject().AddComponent<Platform::Image>();
    lockRect.GetObject().AddComponent<Locker>();
    UiManager& m = Manager();
    StepFrames(1);
    EXPECT_FALSE(m.IsLockedByUi());
    const Platform::Vec2 centre = Engine().Input().ScreenSize() * 0.5f;
    PointerDown(centre);
    StepFrames(1);
    EXPECT_TRUE(m.IsLockedByUi());
    // Dragging 200 units aside and waiting ten frames must not drop the lock; only the release
    // does.
    PointerMove(centre + Platform::Vec2{200, 0});
    StepFrames(10);
    EXPECT_TRUE(m.IsLockedByUi());
    PointerUp(centre + Platform::Vec2{200, 0});
    StepFrames(1);
    EXPECT_FALSE(m.IsLockedByUi());
    // A touch that does not start on a locking element does not lock.
    PointerDown({5, 5});
    StepFrames(1);
    EXPECT_FALSE(m.IsLockedByUi());
}

// Gives the manager real scenes to wait for: a temporary content folder with three tiny scenes,
// and a level chain root, 0, 1, 2 whose numbers are their build indices.
class UiSceneWaitTest : public UiManagerTest {
protected:
    UiSceneWaitTest() {
        // Both instances outlive a single test, so leftovers are dropped before new ones are made.
        SceneManager::ResetInstanceForTests();
        LevelsTreeController::ResetInstanceForTests();
        // The process id keeps test processes running side by side out of each other's folder.
        _scratch = std::filesystem::temp_directory_path() / ("crushline-ui-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_scratch);
        std::string list;
        for (int i = 0; i < 3; ++i) {
            std::filesystem::create_directories(_scratch / "scenes");
            std::ofstream(_scratch / ("scenes/Scene" + std::to_string(i) + ".json"))
                << R"({"objects": [{"name": "Root)" << i << R"("}]})";
            list += (i ? ", " : "") + std::string("\"scenes/Scene") + std::to_string(i) + ".json\"";
        }
        std::ofstream(_scratch / "build.json") << "{\"scenes\": [" << list << "]}";
        // The folder is set after build.json is written and before ReloadBuild, which has to find
        // the new list there.
        Platform::ContentRoot::SetDir(_scratch);
        Platform::SceneLoader::Instance().ReloadBuild();
        _tree = std::make_unique<Levels::LevelsTree>();
        auto root = std::make_unique<Levels::RootNode>();
        _tree->RootNode = root.get();
        Levels::Node* last = root.get();
        _nodes.push_back(std::move(root));
        for (int i = 0; i < 3; ++i) {
            auto n = std::make_unique<Levels::LevelNode>();
            n->BuildIndex = i;
            // The tree and the links hold plain pointers; _nodes owns the nodes. Moving a
            // unique_ptr into it leaves the node at the same address, so last stays valid.
            last->ConnectedTo = n.get();
            last = n.get();
            _tree->Nodes.emplace_back(n.get());
            _nodes.push_back(std::move(n));
        }
    }
    ~UiSceneWaitTest() override {
        SceneManager::ResetInstanceForTests();
        LevelsTreeController::ResetInstanceForTests();
        Platform::ContentRoot::ResetDir();
        std::error_code ec;
        // The error_code form keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(_scratch, ec);
    }
    std::filesystem::path _scratch;
    std::unique_ptr<Levels::LevelsTree> _tree;
    std::vector<std::unique_ptr<Levels::Node>> _nodes;
};

TEST_F(UiSceneWaitTest, NextSceneIsAskedForOnceInTheFirstFrameTheUiSceneIsLoaded) {
    SceneManager& scenes = Platform::SceneObject::Create("SceneManager").AddComponent<SceneManager>();
    auto& levels = Platform::SceneObject::Create("LevelsTreeController").AddComponent<LevelsTreeController>();
    levels.Init(_tree.get());
    levels.LoadNextScene(LoadSceneType::Single, true);  // the UI scene (build 1), over frames
    // The current node moves on as soon as a load is asked for, not when it ends. The loop below
    // relies on this to spot the request for scene 2.
    ASSERT_EQ(levels.CurrentLevelNode()->BuildIndex, 1);
    // The manager and the canvas holding its pages must survive the Single loads that replace the
    // scene around them.
    Manager().GetObject().KeepAcrossSceneLoads();
    Main->GetObject().KeepAcrossSceneLoads();
    // -1 means not seen yet, so each variable keeps the first frame in which its condition held.
    int loadedFrame = -1, askedFrame = -1;
    for (int frame = 0; frame < 30; ++frame) {
        StepFrames(1);
        if (loadedFrame < 0 && scenes.IsSceneLoaded("1")) loadedFrame = frame;
        if (askedFrame < 0 && levels.CurrentLevelNode()->BuildIndex == 2) askedFrame = frame;
    }
    // Without this check two values still at -1 would pass as equal below.
    ASSERT_GE(loadedFrame, 0);
    EXPECT_EQ(askedFrame, loadedFrame);
    EXPECT_EQ(levels.CurrentLevelNode()->BuildIndex, 2);  // asked once: the chain did not move on
    EXPECT_TRUE(scenes.IsSceneLoaded("2"));
}

}  // namespace
