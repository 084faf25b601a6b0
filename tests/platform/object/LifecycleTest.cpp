// Hook order, starting, destruction and handles of components and scene objects.
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/Ref.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;

// One log shared by all recorders, so its order shows how the hooks of different objects
// interleave.
std::vector<std::string> g_calls;
std::string g_nextLabel = "r";

// Records its hooks as "<label>.<hook>"; the label is taken from g_nextLabel when it is made.
class Recorder : public Component {
public:
    // Read while the component is being constructed, so g_nextLabel must be set before
    // AddComponent; a later change does not reach recorders that already exist.
    std::string Label = g_nextLabel;
    static void Reflect(TypeBuilder& b) { b.Field("Label", &Recorder::Label); }
    void OnCreate() override { g_calls.push_back(Label + ".OnCreate"); }
    void OnEnable() override { g_calls.push_back(Label + ".OnEnable"); }
    void OnDisable() override { g_calls.push_back(Label + ".OnDisable"); }
    void OnStart() override { g_calls.push_back(Label + ".OnStart"); }
    void OnFrame() override { g_calls.push_back(Label + ".OnFrame"); }
    void OnPhysicsStep() override { g_calls.push_back(Label + ".OnPhysicsStep"); }
    void OnAfterFrame() override { g_calls.push_back(Label + ".OnAfterFrame"); }
    void OnDestroy() override { g_calls.push_back(Label + ".OnDestroy"); }
};

class LifecycleTest : public Testing::EngineTest {
protected:
    // The globals outlive a single test, so each one starts by emptying the log and resetting the
    // label.
    LifecycleTest() {
        g_calls.clear();
        g_nextLabel = "r";
    }
    /// Attaches a Recorder whose hooks are recorded under `label`.
    static Recorder& Record(SceneObject& o, const std::string& label) {
        // Must come first: OnCreate and OnEnable may run inside AddComponent and already use the
        // label. The label also stays in place for later recorders.
        g_nextLabel = label;
        return o.AddComponent<Recorder>();
    }
    /// Keeps physics steps out of the recorded order.
    static void NoPhysicsSteps() { Time::SetFixedDeltaTime(1000.f); }
};

TEST_F(LifecycleTest, AttachRunsCreateAndEnableInsideTheCallThenStartBeforeFirstSteps) {
    SceneObject& o = SceneObject::Create("o");
    o.AddComponent<Recorder>();
    EXPECT_THAT(g_calls, ElementsAre("r.OnCreate", "r.OnEnable"));
    g_calls.clear();
    StepFrames(1, 0.02f);  // exactly one physics step
    // OnStart comes before the physics step, not merely before OnFrame, so a component is started
    // before any stepping hook.
    EXPECT_THAT(g_calls, ElementsAre("r.OnStart", "r.OnPhysicsStep", "r.OnFrame", "r.OnAfterFrame"));
}

TEST_F(LifecycleTest, AttachToInactiveObjectCreatesButStartsOnlyOnceActive) {
    NoPhysicsSteps();
    SceneObject& o = SceneObject::Create("o");
    o.SetActive(false);
    o.AddComponent<Recorder>();
    EXPECT_THAT(g_calls, ElementsAre("r.OnCreate"));
    // Frames pass without adding a call: an inactive object gets neither OnStart nor per-frame
    // hooks.
    StepFrames(3);
    EXPECT_THAT(g_calls, ElementsAre("r.OnCreate"));
    g_calls.clear();
    o.SetActive(true);
    // SetActive runs OnEnable inside the call, while OnStart waits for the next frame.
    EXPECT_THAT(g_calls, ElementsAre("r.OnEnable"));
    StepFrames(1, 0.01f);  // no physics step this frame
    EXPECT_THAT(g_calls, ElementsAre("r.OnEnable", "r.OnStart", "r.OnFrame", "r.OnAfterFrame"));
}

TEST_F(LifecycleTest, ActivationPropagatesThroughTheHierarchy) {
    SceneObject& parent = SceneObject::Create("parent");
    SceneObject& child = SceneObject::Create("child", &parent.GetTransform());
    SceneObject& grandchild = SceneObject::Create("grandchild", &child.GetTransform());
    Record(parent, "p");
    Record(grandchild, "g");
    child.SetActive(false);
    // Drops the calls from the setup, so only the switches below are counted.
    g_calls.clear();

    parent.SetActive(false);  // child already inactive: only the parent's component notices
    parent.SetActive(true);
    EXPECT_THAT(g_calls, ElementsAre("p.OnDisable", "p.OnEnable"));
    // The child keeps its own switched-off flag, so turning the parent back on does not reach the
    // grandchild.
    EXPECT_FALSE(grandchild.ActiveInHierarchy());
    g_calls.clear();

    child.SetActive(true);
    EXPECT_TRUE(grandchild.ActiveInHierarchy());
    EXPECT_THAT(g_calls, ElementsAre("g.OnEnable"));
    g_calls.clear();

    // Moving under an inactive parent deactivates; moving back reactivates.
    SceneObject& off = SceneObject::Create("off");
    off.SetActive(false);
    // The child's own flag stays on during both moves; only the state of what lies above it
    // changes, and the hooks run inside SetParent.
    child.GetTransform().SetParent(&off.GetTransform());
    child.GetTransform().SetParent(&parent.GetTransform());
    EXPECT_THAT(g_calls, ElementsAre("g.OnDisable", "g.OnEnable"));
}

TEST_F(LifecycleTest, DisabledComponentIsNotDispatchedAndStartsWhenEnabled) {
    NoPhysicsSteps();
    SceneObject& o = SceneObject::Create("o");
    auto& r = o.AddComponent<Recorder>();
    r.SetEnabled(false);
    StepFrames(2);
    // OnEnable had already run inside AddComponent, so disabling adds OnDisable. OnStart is still
    // owed and comes after the component is enabled again.
    EXPECT_THAT(g_calls, ElementsAre("r.OnCreate", "r.OnEnable", "r.OnDisable"));
    g_calls.clear();
    r.SetEnabled(true);
    StepFrames(1, 0.01f);
    EXPECT_THAT(g_calls, ElementsAre("r.OnEnable", "r.OnStart", "r.OnFrame", "r.OnAfterFrame"));
}

// Adds a recorder to its own object in the middle of the frame update, and only the first time.
class Spawner : public Component {
public:
    void OnFrame() override {
        if (!_spawned) {
            // Without this flag every frame would add another recorder.
            _spawned = true;
            g_nextLabel = "late";
            GetObject().AddComponent<Recorder>();
        }
    }
    bool _spawned = false;
};

TEST_F(LifecycleTest, ComponentCreatedDuringFrameUpdateStartsNextFrame) {
    NoPhysicsSteps();
    SceneObject::Create("o").AddComponent<Spawner>();
    StepFrames(1, 0.01f);
    // The new component gets no OnAfterFrame in this frame either, because it has not been started
    // yet.
    EXPECT_THAT(g_calls, ElementsAre("late.OnCreate", "late.OnEnable"));
    g_calls.clear();
    StepFrames(1, 0.01f);
    EXPECT_THAT(g_calls, ElementsAre("late.OnStart", "late.OnFrame", "late.OnAfterFrame"));
}

TEST_F(LifecycleTest, DestroyNullsRefsAtOnceAndTearsDownAtEndOfFrame) {
    SceneObject& root = SceneObject::Create("root");
    SceneObject& child = SceneObject::Create("child", &root.GetTransform());
    Record(root, "root");
    auto& cc = Record(child, "child");
    Ref<SceneObject> rootRef = root, childRef = child;
    Ref<Recorder> childComp = cc;
    // Lets both components start, so that only teardown calls can appear after the log is cleared.
    StepFrames(1, 0.01f);
    g_calls.clear();

    Destroy(root);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(childRef);
    EXPECT_FALSE(childComp);
    EXPECT_TRUE(g_calls.empty()) << "teardown waits for the end of the frame";
    // Going through a dead reference throws instead of reading the component, although its
    // teardown has not run yet.
    EXPECT_THROW((void)childComp->Label, NullRefError);

    // Taken after Destroy and still counting both objects; the count drops by two only when the
    // frame ends.
    size_t objects = Engine().ObjectCount();
    StepFrames(1, 0.01f);
    // Teardown goes in two passes, parent before child in each: every OnDisable comes first, then
    // every OnDestroy.
    EXPECT_THAT(g_calls, ElementsAre("root.OnDisable", "child.OnDisable", "root.OnDestroy", "child.OnDestroy"));
    EXPECT_EQ(Engine().ObjectCount(), objects - 2);
}

class SelfDestroyer : public Component {
public:
    // Destroys the whole object and not just this component, so the recorder beside it goes too.
    void OnFrame() override { Destroy(GetObject()); }
};

TEST_F(LifecycleTest, DestroyDuringFrameUpdateSkipsLaterHooksOfThatObjectOnly) {
    NoPhysicsSteps();
    SceneObject& a = SceneObject::Create("a");
    // Added before the recorder, so its OnFrame runs first and the recorder's is already cut off.
    a.AddComponent<SelfDestroyer>();
    Record(a, "a");
    Record(SceneObject::Create("b"), "b");
    StepFrames(1, 0.01f);
    // Both recorders start, then a is destroyed in the frame update: a.OnFrame and a.OnAfterFrame
    // are absent, b runs on, and a is torn down last.
    EXPECT_THAT(g_calls, ElementsAre("a.OnCreate", "a.OnEnable", "b.OnCreate", "b.OnEnable", "a.OnStart", "b.OnStart",
                                     "b.OnFrame", "b.OnAfterFrame", "a.OnDisable", "a.OnDestroy"));
}

TEST_F(LifecycleTest, StaleRefStaysNullAfterItsSlotIsReused) {
    Ref<SceneObject> stale = SceneObject::Create("first");
    Destroy(*stale.Get());
    // Ends the frame, so the first object is really gone and its slot is free before the second is
    // made.
    StepFrames();
    SceneObject& second = SceneObject::Create("second");
    EXPECT_FALSE(stale);
    EXPECT_TRUE(Ref<SceneObject>(second));
}

// At its own teardown, destroys another object's component and then that object.
class TakesOthersDown : public Component {
public:
    Ref<Recorder> Victim;
    void OnDestroy() override {
        // The raw pointer is kept because Victim reads null after the first Destroy, while the
        // owning object is still needed for the second.
        Recorder* v = Victim.Get();
        // The victim may have been destroyed earlier, in which case there is nothing left to do.
        if (!v) return;
        Destroy(*v);
        Destroy(v->GetObject());
    }
};

TEST_F(LifecycleTest, ComponentDestroyedThenItsObjectDuringTeardownIsTornDownOnce) {
    NoPhysicsSteps();
    SceneObject& killer = SceneObject::Create("killer");
    SceneObject& victim = SceneObject::Create("victim");
    killer.AddComponent<TakesOthersDown>().Victim = &Record(victim, "v");
    StepFrames(1, 0.01f);
    g_calls.clear();
    const size_t objects = Engine().ObjectCount();

    Destroy(killer);
    // The killer is torn down at the end of the first frame, so the victim still gets one full
    // frame. The second frame shows that no hook follows its teardown.
    StepFrames(2, 0.01f);
    // OnDisable and OnDestroy appear once each, although the component was destroyed directly and
    // again through its object.
    EXPECT_THAT(g_calls, ElementsAre("v.OnFrame", "v.OnAfterFrame", "v.OnDisable", "v.OnDestroy"));
    EXPECT_EQ(Engine().ObjectCount(), objects - 2);
}

class Thrower : public Component {
public:
    void OnFrame() override { throw std::runtime_error("boom"); }
};

TEST_F(LifecycleTest, ExceptionInOneFrameHookIsLoggedAndOthersStillRun) {
    SceneObject& bad = SceneObject::Create("bad");
    bad.AddComponent<Thrower>();
    Record(SceneObject::Create("good"), "good");
    // Two frames of 0.01 s lie well within one second, so both throws share a single log entry
    // while the good recorder runs twice.
    StepFrames(2, 0.01f);
    EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "good.OnFrame"), 2);
    EXPECT_EQ(Log.Count("bad ("), 1) << "a repeat within the second is counted, not logged";
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "OnFrame failed: boom"));
}

}  // namespace
