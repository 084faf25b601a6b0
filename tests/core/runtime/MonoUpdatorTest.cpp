// The frame dispatcher: one instance, events raised from the matching engine hooks, subscriber lists
// fixed for the length of a raise, a throwing subscriber logged without stopping the others.
#include "core/runtime/timers/MonoUpdator.h"

#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Core::MonoUpdator;
using ::testing::ElementsAre;

// Drives a dispatcher through a test engine and compares what its subscribers record. Make puts
// the component on a new object, callbacks append to the shared Calls list, and StepFrames makes
// the engine raise the events, so the order in Calls is the order of delivery. Calls gathers
// across frames, so a test that looks at one frame alone clears it first.
class MonoUpdatorTest : public Testing::EngineTest {
protected:
    MonoUpdator& Make(const std::string& name = "MonoUpdator") {
        return SceneObject::Create(name).AddComponent<MonoUpdator>();
    }
    std::vector<std::string> Calls;
};

TEST_F(MonoUpdatorTest, FirstInstanceStaysTheSecondDestroysItsOwnObject) {
    MonoUpdator& first = Make();
    EXPECT_EQ(MonoUpdator::Instance(), &first);
    SceneObject& second = SceneObject::Create("Second");
    // The Ref turns false once its object is destroyed, so it can still be checked after the frame
    // in which the second object goes.
    Ref<SceneObject> secondRef = &second;
    second.AddComponent<MonoUpdator>();
    StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(MonoUpdator::Instance(), &first);
    EXPECT_EQ(first.GetObject().GetScene(), &Engine().PersistentScene());
    Destroy(first.GetObject());
    StepFrames(1);
    EXPECT_EQ(MonoUpdator::Instance(), nullptr);
}

TEST_F(MonoUpdatorTest, EventsFollowFrameAfterFrameAndPhysicsStep) {
    MonoUpdator& m = Make();
    m.SubscribeOnUpdate([&] { Calls.push_back("update"); });
    m.SubscribeOnLateUpdate([&] { Calls.push_back("late"); });
    m.SubscribeOnFixedUpdate([&] { Calls.push_back("fixed " + std::to_string(Time::DeltaTime())); });
    m.SubscribeOnDebugDrawCallback([&] { Calls.push_back("debug"); });
    StepFrames(1, 0.02f);  // one physics step of 0.02 s
    EXPECT_THAT(Calls, ElementsAre("fixed " + std::to_string(0.02f), "update", "late"));
    Calls.clear();
    m.RaiseDebugDraw();
    EXPECT_THAT(Calls, ElementsAre("debug"));
}

TEST_F(MonoUpdatorTest, RaiseUsesTheListAsItStoodWhenItBegan) {
    MonoUpdator& m = Make();
    // Declared ahead of the first callback, which captures it by reference, and filled only by the
    // second subscribe call. No frame may run before that, or the callback would unsubscribe an
    // empty subscription.
    Subscription second;
    bool changed = false;
    m.SubscribeOnUpdate([&] {
        Calls.push_back("first");
        // Without this guard the second frame would subscribe yet another "added" callback.
        if (changed) return;
        changed = true;
        m.UnsubscribeOnUpdate(second);                           // removed, but still called now
        m.SubscribeOnUpdate([&] { Calls.push_back("added"); });  // first called next frame
    });
    second = m.SubscribeOnUpdate([&] { Calls.push_back("second"); });
    StepFrames(1);
    EXPECT_THAT(Calls, ElementsAre("first", "second"));
    Calls.clear();
    StepFrames(1);
    EXPECT_THAT(Calls, ElementsAre("first", "added"));
}

TEST_F(MonoUpdatorTest, ThrowingSubscriberIsLoggedAndTheNextStillRuns) {
    MonoUpdator& m = Make();
    m.SubscribeOnUpdate([] { throw std::runtime_error("boom in update"); });
    m.SubscribeOnUpdate([&] { Calls.push_back("after"); });
    StepFrames(1);
    EXPECT_THAT(Calls, ElementsAre("after"));
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "boom in update"));
}

struct Listener {
    int Count = 0;
    void Tick() { ++Count; }
};

TEST_F(MonoUpdatorTest, MemberSubscriptionsAreRemovedByObjectAndMethod) {
    MonoUpdator& m = Make();
    Listener a, b;
    m.SubscribeOnUpdate(&a, &Listener::Tick);
    m.SubscribeOnUpdate(&b, &Listener::Tick);
    StepFrames(1);
    m.UnsubscribeOnUpdate(&a, &Listener::Tick);
    StepFrames(2);
    // The method is the same for both, so the object decides what is removed: a hears one frame, b
    // hears 1 + 2 = 3.
    EXPECT_EQ(a.Count, 1);
    EXPECT_EQ(b.Count, 3);
    EXPECT_EQ(m.UpdateCount(), 1u);
}

// A plain object runs a routine on the dispatcher's object.
Routine CountFrames(int& frames) {
    // Has no end of its own and runs until stopped. The coroutine holds only a reference, so the
    // caller's counter must outlive it.
    for (;;) {
        ++frames;
        co_await NextFrame{};
    }
}

TEST_F(MonoUpdatorTest, RoutinesRunOnTheDispatcherUntilStopped) {
    MonoUpdator& m = Make();
    int frames = 0;
    RoutineHandle h = m.StartRoutine(CountFrames(frames));
    // StartRoutine runs the body up to its first co_await at once, so the count is 1 before any
    // frame; two frames then make it 3.
    EXPECT_EQ(frames, 1);
    StepFrames(2);
    EXPECT_EQ(frames, 3);
    m.StopRoutine(h);
    StepFrames(2);
    EXPECT_EQ(frames, 3);
}

}  // namespace
