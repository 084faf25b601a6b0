// The cheat menu built from its content template: paths, nested groups, key-bound labels, the
// trailing spaces, navigation, opening and closing, and live values.
#include "core/cheat/CheatManager.h"
#include "platform/content/TemplateStore.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Core;
using namespace Core::Cheat;
using ::testing::ElementsAre;

// Checks the cheat menu from recorded elements to the objects on screen. Each test except the
// first clones the menu template, then records elements through static CheatManager calls that
// reach that clone. BuildCanvas turns the records into windows, groups and controls, so window
// contents are inspected only after it has run. ElementPaths shows the records and Describe shows
// the built objects, which hold extra spaces and links. Key presses, clicks and StepFrames then
// drive the finished menu.
class CheatManagerTest : public Testing::EngineTest {
protected:
    // The component pointer is dereferenced unchecked, so the template's root object must carry a
    // CheatManager. Working on a clone keeps the loaded template itself out of the test.
    CheatManager& Make() {
        Platform::SceneObject& t = Platform::TemplateStore::Instance().Load("templates/CheatManager.json");
        return *Platform::Clone(t).GetComponent<CheatManager>();
    }
    // What a window's body (or a group's body) holds, as "kind:text" in order.
    static std::vector<std::string> Describe(Platform::Transform& body) {
        std::vector<std::string> out;
        for (Platform::Transform* child : body.Children()) {
            Platform::SceneObject& o = child->GetObject();
            // Dead children can still be listed under their parent, for example after a rebuild,
            // and must not count as content.
            if (!o.IsAlive()) continue;
            // The first matching component decides the entry. An object with none of the five
            // kinds adds nothing, so a new element kind needs its own branch here to become
            // visible to the tests.
            if (auto* b = o.GetComponent<Cheat::Button>())
                out.push_back("button:" + b->Text());
            else if (auto* s = o.GetComponent<Space>())
                out.push_back("space:" + std::to_string(int(s->GetSpace())));
            else if (auto* t = o.GetComponent<Title>())
                out.push_back("title:" + t->GetTitle());
            else if (auto* p = o.GetComponent<ParamRef>())
                out.push_back("value:" + p->Name());
            else if (auto* g = o.GetComponent<Group>())
                out.push_back("group:" + g->Path);
        }
        return out;
    }
};

TEST_F(CheatManagerTest, WithoutAMenuEveryCallDoesNothing) {
    int runs = 0;
    CheatManager::AddButton(
        "W", "", "B", [&] { ++runs; }, "F1");
    CheatManager::AddSpace("W", "", 3);
    CheatManager::AddTitle("W", "", "T");
    CheatManager::AddParamRef([] { return std::string("1"); }, "W", "", "P");
    CheatManager::BuildCanvas();
    // The button above was given this key while no menu existed, so the press also shows that no
    // binding was kept.
    KeyPress("F1");
    StepFrames(1);
    EXPECT_EQ(CheatManager::Instance(), nullptr);
    EXPECT_EQ(runs, 0);
}

TEST_F(CheatManagerTest, WindowsHoldTheirElementsInOrderEndWithASpaceOf5AndLinkToTheRoot) {
    CheatManager& m = Make();
    CheatManager::AddButton(CheatManager::RootWindowName, "", "Add 1000 money", [] {});
    CheatManager::AddButton(
        "Progression", "", "Set 50% progress", [] {}, "F5");
    CheatManager::AddTitle("Progression", "", "Kills");
    CheatManager::AddParamRef([] { return std::string("7"); }, "Progression", "Params", "_enemiesKilled");
    CheatManager::AddSpace("PlayerUpgradeParams", "", 5.5f);
    CheatManager::BuildCanvas();
    // A path is the group, a slash, the name and the kind; without a group it starts with the
    // slash. AddTitle put the space of 3 ahead of "Kills" by itself. The closing space and the
    // links are absent because they come from the build, not from the records.
    EXPECT_THAT(m.ElementPaths("Progression"),
                ElementsAre("/Set 50% progress.button", "/3.space", "/Kills.title", "Params/_enemiesKilled.int_ref"));
    EXPECT_THAT(m.ElementPaths("PlayerUpgradeParams"), ElementsAre("/5.5.space"));

    std::vector<Window*> windows = m.Windows();
    ASSERT_EQ(windows.size(), 3u);
    EXPECT_EQ(windows[0]->Title(), "Cheat Menu");
    // After its own elements and the closing space, the root window gets one link per other
    // window, in the order those windows were first used.
    EXPECT_THAT(Describe(windows[0]->Body()), ElementsAre("button:Add 1000 money", "space:5", "button:Progression>>",
                                                          "button:PlayerUpgradeParams>>"));
    EXPECT_THAT(Describe(windows[1]->Body()), ElementsAre("button:Set 50% progress (F5)", "space:3", "title:Kills",
                                                          "group:/Params", "space:5", "button:<<Cheat Menu"));
    EXPECT_THAT(Describe(windows[1]->FindGroup("/Params")->Body()), ElementsAre("value:_enemiesKilled"));
    // The first entry is the requested 5.5, cut to 5 by Describe, and the second is the closing
    // space that the build adds.
    EXPECT_THAT(Describe(windows[2]->Body()), ElementsAre("space:5", "space:5", "button:<<Cheat Menu"));
    EXPECT_FLOAT_EQ(windows[2]->Body().Child(0).GetObject().GetComponent<Space>()->GetSpace(), 5.5f);
}

TEST_F(CheatManagerTest, GroupPathsNestAndReuseTheirGroups) {
    CheatManager& m = Make();
    // Asking for "A/B" first has to create A as well. The later call for "A" must find that group
    // again, which is why the inner group stands before "shallow" in A.
    CheatManager::AddButton("W", "A/B", "deep", [] {});
    CheatManager::AddButton("W", "A", "shallow", [] {});
    CheatManager::AddButton("W", "A/B", "deeper", [] {});
    CheatManager::BuildCanvas();
    Window& w = *m.FindWindow("W");
    EXPECT_THAT(Describe(w.Body()), ElementsAre("group:/A", "space:5", "button:<<Cheat Menu"));
    Group* a = w.FindGroup("/A");
    Group* ab = w.FindGroup("/A/B");
    ASSERT_TRUE(a && ab);
    EXPECT_EQ(ab->Title(), "B");
    EXPECT_THAT(Describe(a->Body()), ElementsAre("group:/A/B", "button:shallow"));
    EXPECT_THAT(Describe(ab->Body()), ElementsAre("button:deep", "button:deeper"));
    // The outer group is tall enough for the inner one and its own button.
    auto height = [](Group* g) { return g->GetObject().GetComponent<Platform::LayoutElement>()->PreferredHeight(); };
    // Heights have to add up from the inside out: B holds two buttons, and A holds all of B plus
    // one more button. A group sized only by its direct buttons would fail here.
    EXPECT_GT(height(a), height(ab) + 100.f);
    EXPECT_GT(height(ab), 200.f);
}

TEST_F(CheatManagerTest, DuplicateButtonsAndKeyBindingsAreRefusedWithoutATrace) {
    CheatManager& m = Make();
    CheatManager::AddButton(
        "W", "", "B", [] {}, "F1");
    // This call names no key, so the repeated window, group and text alone cause the refusal. The
    // next call has a new text but reuses F1, so there the key alone does.
    EXPECT_THROW(CheatManager::AddButton("W", "", "B", [] {}), std::invalid_argument);
    EXPECT_THROW(CheatManager::AddButton(
                     "W", "", "C", [] {}, "F1"),
                 std::invalid_argument);
    // "C" must be missing although only its key was taken: a refused call may not leave a
    // half-made record for the next build to pick up.
    EXPECT_THAT(m.ElementPaths("W"), ElementsAre("/B.button"));
    CheatManager::BuildCanvas();
    EXPECT_THAT(Describe(m.FindWindow("W")->Body()), ElementsAre("button:B (F1)", "space:5", "button:<<Cheat Menu"));
}

TEST_F(CheatManagerTest, SecondaryButtonTogglesKeysRunClosedAndNavigationShowsOneWindow) {
    CheatManager& m = Make();
    int runs = 0;
    CheatManager::AddButton(
        "Other", "", "Count", [&] { ++runs; }, "F2");
    CheatManager::BuildCanvas();
    // The menu is open after the build and closes itself during its first frame, so this step has
    // to come before the checks for the closed state.
    StepFrames(1);
    Platform::SceneObject& canvas = m.RootCanvas()->GetObject();
    EXPECT_FALSE(canvas.ActiveSelf()) << "closed after the first frame";
    KeyPress("F2");
    StepFrames(1);
    EXPECT_EQ(runs, 1) << "a bound key works while the menu is closed";
    SecondaryClick();
    StepFrames(1);
    EXPECT_TRUE(m.IsActivatedCheatMenu());
    EXPECT_TRUE(canvas.ActiveSelf());
    Window& root = *m.FindWindow("Cheat Menu");
    Window& other = *m.FindWindow("Other");
    EXPECT_TRUE(root.GetObject().ActiveSelf());
    EXPECT_FALSE(other.GetObject().ActiveSelf());
    // The root window has no elements of its own here, so child 0 is the closing space and child 1
    // is the link.
    root.Body().Child(1).GetObject().GetComponent<Cheat::Button>()->UiButton()->OnClick.Raise();  // "Other>>"
    EXPECT_FALSE(root.GetObject().ActiveSelf());
    EXPECT_TRUE(other.GetObject().ActiveSelf());
    // A rebuild while open keeps the window in view.
    CheatManager::AddButton("Other", "", "More", [] {});
    CheatManager::BuildCanvas();
    EXPECT_TRUE(m.FindWindow("Other")->GetObject().ActiveSelf());
    EXPECT_FALSE(m.FindWindow("Cheat Menu")->GetObject().ActiveSelf());
    // Looked up again after the rebuild, so the test does not depend on the old window object
    // surviving it.
    Window& rebuilt = *m.FindWindow("Other");
    rebuilt.Body()
        .Child(rebuilt.Body().ChildCount() - 1)
        .GetObject()
        .GetComponent<Cheat::Button>()
        ->UiButton()
        ->OnClick.Raise();
    EXPECT_TRUE(m.FindWindow("Cheat Menu")->GetObject().ActiveSelf());
    EXPECT_FALSE(rebuilt.GetObject().ActiveSelf());
    SecondaryClick();
    StepFrames(1);
    EXPECT_FALSE(m.IsActivatedCheatMenu());
    EXPECT_FALSE(canvas.ActiveSelf());
}

TEST_F(CheatManagerTest, ValueDisplaysRefreshEveryPhysicsStepWhileVisible) {
    CheatManager& m = Make();
    int value = 1;
    CheatManager::AddParamRef([&] { return std::to_string(value); }, CheatManager::RootWindowName, "Params",
                              "_damageValue");
    CheatManager::BuildCanvas();
    // This opening does not last, since the first frame closes the menu whatever its state. The
    // second Enable is the one that counts.
    m.Enable();
    StepFrames(1);
    m.Enable();  // the first frame closed it
    ParamRef& display =
        *m.FindWindow("Cheat Menu")->FindGroup("/Params")->Body().Child(0).GetObject().GetComponent<ParamRef>();
    value = 42;
    EXPECT_EQ(display.Value(), "1") << "not before a physics step";
    Platform::Time::SetFixedDeltaTime(0.02f);
    // A frame of 0.021 s is longer than the fixed step of 0.02 s, so at least one physics step is
    // sure to run in it.
    StepFrames(1, 0.021f);
    EXPECT_EQ(display.Value(), "42");
    m.Disable();
    value = 7;
    // Three such frames give 0.063 s, enough for three physics steps, yet the hidden display keeps
    // 42. It picks up 7 only with a step after the menu is open again.
    StepFrames(3, 0.021f);
    EXPECT_EQ(display.Value(), "42") << "hidden displays are not refreshed";
    m.Enable();
    StepFrames(1, 0.021f);
    EXPECT_EQ(display.Value(), "7");
}

}  // namespace
