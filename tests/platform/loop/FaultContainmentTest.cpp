// Faults in callbacks: repeats are counted instead of flooding the log, anything thrown is
// contained (routine waits, tween callbacks, engine services), and services run by phase.
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;

// The tests let component hooks, routine waits, tween callbacks and engine services throw, then
// step frames and check that the engine keeps running and what it logged. Chaser fails in every
// frame to exercise the counting of repeats, while Waiter and one tween throw an int, which no
// handler for std::exception would catch. The recording services write each call to a shared list,
// so one comparison shows their order and that a failing one does not cut off the rest.
class Chaser : public Component {
public:
    static void Reflect(TypeBuilder& b) { Component::Reflect(b); }
    bool Alternate = false;
    int Frames = 0;
    void OnFrame() override {
        ++Frames;
        // With Alternate set, odd frames say "target lost" and even frames "target destroyed", so
        // one object produces two distinct faults.
        throw std::runtime_error(Alternate && Frames % 2 ? "target lost" : "target destroyed");
    }
};

using FaultContainmentTest = Testing::EngineTest;

TEST_F(FaultContainmentTest, RepeatedFaultIsLoggedOnceThenCountedAtMostOnceASecond) {
    for (int i = 0; i < 40; ++i) SceneObject::Create("zombie" + std::to_string(i)).AddComponent<Chaser>();
    Chaser& mixed = SceneObject::Create("mixed").AddComponent<Chaser>();
    mixed.Alternate = true;
    StepFrames(150);  // 2.5 seconds
    EXPECT_EQ(mixed.Frames, 150) << "the hook keeps being called";
    // Each object's message once in full; the mixed one has two messages.
    EXPECT_EQ(Log.Count("OnFrame failed: target destroyed"), 41);
    EXPECT_EQ(Log.Count("OnFrame failed: target lost"), 1);
    // Then counts: two per fault in 2.5 seconds (after 1 s and after 2 s), each with its number.
    const int counts = Log.Count("more times in the last");
    EXPECT_GE(counts, 2 * 42);
    EXPECT_LE(counts, 3 * 42);
    EXPECT_TRUE(Log.Contains("zombie3 (") && Log.Contains("more times in the last 1.0 s: target destroyed"));
    // Bounds all error lines together at under 168, against 41 * 150 = 6150 failed calls.
    EXPECT_LT(Engine().CallbackErrorLines(), 42 * 4);
}

class Waiter : public Component {
public:
    static void Reflect(TypeBuilder& b) { Component::Reflect(b); }
    bool Resumed = false;
    Routine WaitOnBadCondition() {
        // False when first asked (as the wait begins), then a throw of something that is no exception.
        co_await WaitUntil{[asked = 0]() mutable -> bool {
            if (asked++ == 0) return false;
            throw 42;
        }};
        Resumed = true;
    }
};

TEST_F(FaultContainmentTest, WaitConditionThrowingANonStandardValueEndsOnlyThatRoutine) {
    Waiter& w = SceneObject::Create("waiter").AddComponent<Waiter>();
    (void)w.StartRoutine(w.WaitOnBadCondition());
    // The routine is waiting at this point, so its later disappearance is due to the throwing
    // condition.
    ASSERT_EQ(Engine().RoutineCount(), 1u);
    StepFrames(3);
    // The routine is ended, not resumed, so the code after its wait never runs.
    EXPECT_FALSE(w.Resumed);
    EXPECT_EQ(Engine().RoutineCount(), 0u);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "waiter (") &&
                Log.Contains("routine wait condition failed: unknown exception"));
}

TEST_F(FaultContainmentTest, TweenCallbackErrorNamesTheAnimatedObject) {
    SceneObject& parent = SceneObject::Create("Truck");
    Transform& crate = SceneObject::Create("Crate", &parent.GetTransform()).GetTransform();
    // This tween has a target, so its error carries the object's path, "Truck/Crate". The float
    // tween after it has none and is reported simply as "tween".
    Tweens::MoveLocal(crate, {1, 0, 0}, 0.05f).OnComplete([] { throw std::runtime_error("no slot"); });
    (void)Tweens::Float(0.f, 1.f, 0.05f, [](float) {}).OnComplete([] { throw 7; });
    // At 60 frames a second 0.05 s is about 3 frames, so both tweens finish well within 10.
    StepFrames(10);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "Truck/Crate: tween OnComplete failed: no slot"));
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "tween: tween OnComplete failed: unknown exception"));
}

// Shared by all recording services, so their calls interleave in one list; the test clears it
// first.
std::vector<std::string> g_order;

class RecordingService : public EngineService {
public:
    RecordingService(std::string name, ServicePhase phase, bool throws)
        : _name(std::move(name)), _phase(phase), _throws(throws) {}
    [[nodiscard]] ServicePhase Phase() const override { return _phase; }
    void StepPhysics(float) override { g_order.push_back(_name + ".step"); }
    // Records the call before throwing, so a failing service still appears in the order.
    void EndFrame() override {
        g_order.push_back(_name + ".end");
        if (_throws) throw std::runtime_error("disk full");
    }

private:
    std::string _name;
    ServicePhase _phase;
    bool _throws;
};
// Each service is a type of its own with no constructor arguments, as AddService is given only the
// type.
struct Steering final : RecordingService {
    Steering() : RecordingService("steering", ServicePhase::Navigation, false) {}
};
struct Bodies final : RecordingService {
    Bodies() : RecordingService("bodies", ServicePhase::Simulation, true) {}
};
struct Saver final : RecordingService {
    Saver() : RecordingService("saver", ServicePhase::Storage, false) {}
};

TEST_F(FaultContainmentTest, ServicesRunByDeclaredPhaseAndAFailingServiceDoesNotStopTheOthers) {
    g_order.clear();
    // Matches the fixed step to the frame length, so each frame has exactly one physics step and
    // the expected list stays regular.
    Time::SetFixedDeltaTime(1.f / 60.f);
    Engine().AddService<Saver>();
    Engine().AddService<Steering>();  // added before the simulation, still runs after it
    Engine().AddService<Bodies>();
    StepFrames(2);
    // Added as saver, steering, bodies, yet run as bodies, steering, saver. All steps of a frame
    // come before the first EndFrame, and the throw in bodies.end stops neither the later services
    // nor the next frame.
    EXPECT_THAT(g_order, ::testing::ElementsAre("bodies.step", "steering.step", "saver.step", "bodies.end",
                                                "steering.end", "saver.end", "bodies.step", "steering.step",
                                                "saver.step", "bodies.end", "steering.end", "saver.end"));
    // Bodies throws in both frames, but the repeat falls within the first second and is only
    // counted.
    EXPECT_EQ(Log.Count("EndFrame failed: disk full"), 1);
    EXPECT_TRUE(Log.Contains("Bodies"));
}

}  // namespace

// The unqualified names work here because members of an unnamed namespace stay visible in the rest
// of the file.
PLATFORM_REGISTER_TYPE(Chaser);
PLATFORM_REGISTER_TYPE(Waiter);
