// Routines: resumption points within the frame, time waits, nesting, stopping and failures.
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;
using ::testing::ElementsAre;

// Both components append to this one list, so its order is the order in which frame updates and
// routine steps ran. It outlives a single test, so the fixture has to empty it.
std::vector<std::string> g_log;

class Updater : public Component {
public:
    std::string Label;
    void OnFrame() override { g_log.push_back(Label + ".frame"); }
};

class Runner : public Component {
public:
    Routine EndOfFrameTwice() {
        g_log.push_back("start");
        co_await EndOfFrame{};
        g_log.push_back("end1");
        co_await EndOfFrame{};
        g_log.push_back("end2");
    }
    // The parameters are taken by value because a coroutine keeps them across its waits, where a
    // reference could dangle. The entry is logged only after the inner routine has ended.
    Routine Seconds(bool real, float s) {
        // Awaiting another routine runs it as part of this one.
        if (real)
            co_await WaitRealLoop(s);
        else
            co_await WaitGameLoop(s);
        g_log.push_back(real ? "real" : "game");
    }
    Routine WaitGameLoop(float s) { co_await WaitSeconds{s}; }
    Routine WaitRealLoop(float s) { co_await WaitRealSeconds{s}; }
    // Counting comes before the wait, so the start gives one tick and each frame one more: 3
    // frames make 4.
    Routine Forever() {
        for (;;) {
            ++Ticks;
            co_await NextFrame{};
        }
    }
    Routine Failing() {
        co_await NextFrame{};
        throw std::runtime_error("routine broke");
    }
    // StartRoutine runs to the first wait before it returns the handle, so that wait is what lets
    // the caller fill in Self. After StopRoutine the body still runs on to its next wait, and is
    // not resumed from there.
    Routine StopSelf() {
        co_await NextFrame{};
        StopRoutine(Self);
        co_await NextFrame{};
        g_log.push_back("never");
    }
    int Ticks = 0;
    RoutineHandle Self;
};

class RoutineTest : public Testing::EngineTest {
protected:
    RoutineTest() { g_log.clear(); }
};

TEST_F(RoutineTest, EndOfFrameResumesAfterEveryFrameUpdateOfThatFrame) {
    SceneObject& o = SceneObject::Create("o");
    auto& a = o.AddComponent<Updater>();
    a.Label = "a";
    auto& runner = o.AddComponent<Runner>();
    // This updater belongs to a later object than the runner, so "end1" after "b.frame" shows that
    // the wait covers the whole scene, not just the runner's own object.
    auto& b = SceneObject::Create("p").AddComponent<Updater>();
    b.Label = "b";
    runner.StartRoutine(runner.EndOfFrameTwice());
    EXPECT_THAT(g_log, ElementsAre("start")) << "runs at once up to the first wait";
    StepFrames(2);
    EXPECT_THAT(g_log, ElementsAre("start", "a.frame", "b.frame", "end1", "a.frame", "b.frame", "end2"));
}

TEST_F(RoutineTest, GameSecondsFreezeAtTimeScaleZeroWhileRealSecondsGoOn) {
    auto& runner = SceneObject::Create("o").AddComponent<Runner>();
    runner.StartRoutine(runner.Seconds(false, 0.5f));
    runner.StartRoutine(runner.Seconds(true, 0.5f));
    Time::SetTimeScale(0.f);
    StepFrames(40);  // 0.67 real seconds
    EXPECT_THAT(g_log, ElementsAre("real"));
    Time::SetTimeScale(1.f);
    // 29 frames are about 0.483 game seconds, short of 0.5, and two more make 0.517. Exactly 30
    // would leave the result to rounding.
    StepFrames(29);
    EXPECT_THAT(g_log, ElementsAre("real"));
    StepFrames(2);
    EXPECT_THAT(g_log, ElementsAre("real", "game"));
}

TEST_F(RoutineTest, StopsByHandleFromInsideAndWithItsComponent) {
    SceneObject& o = SceneObject::Create("o");
    auto& runner = o.AddComponent<Runner>();
    RoutineHandle h = runner.StartRoutine(runner.Forever());
    StepFrames(3);
    EXPECT_EQ(runner.Ticks, 4);
    runner.StopRoutine(h);
    StepFrames(2);
    EXPECT_EQ(runner.Ticks, 4);

    runner.Self = runner.StartRoutine(runner.StopSelf());
    StepFrames(3);
    EXPECT_TRUE(g_log.empty());

    runner.StartRoutine(runner.Forever());
    // One means that the routine stopped by handle and the one that stopped itself are both gone.
    EXPECT_EQ(Engine().RoutineCount(), 1u);
    Destroy(o);
    StepFrames(1);
    EXPECT_EQ(Engine().RoutineCount(), 0u) << "a routine stops with its component";
}

TEST_F(RoutineTest, FailingRoutineIsLoggedWithItsObjectAndEnds) {
    auto& runner = SceneObject::Create("owner").AddComponent<Runner>();
    runner.StartRoutine(runner.Failing());
    StepFrames(2);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "owner"));
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "routine broke"));
    EXPECT_EQ(Engine().RoutineCount(), 0u);
}

TEST_F(RoutineTest, WaitUntilResumesTheFrameAfterTheConditionHolds) {
    auto& runner = SceneObject::Create("o").AddComponent<Runner>();
    bool open = false;
    bool passed = false;
    // The captures live in the lambda object, not in the coroutine's frame, so the lambda needs a
    // name that outlasts the routine. Calling a temporary lambda here would leave the captures
    // dangling after the first wait.
    auto routine = [&]() -> Routine {
        co_await WaitUntil([&] { return open; });
        passed = true;
    };
    runner.StartRoutine(routine());
    StepFrames(3);
    EXPECT_FALSE(passed);
    open = true;
    StepFrames(1);
    EXPECT_TRUE(passed);
}

TEST(Random, RangesIncludeOrExcludeTheirEndsAsDocumented) {
    Random::Seed(7);
    bool sawZero = false, sawOne = false;
    for (int i = 0; i < 2000; ++i) {
        // The int overload leaves out its upper end, so only 0 and 1 may come, while the float
        // overload below may return 2.
        int v = Random::Range(0, 2);
        ASSERT_TRUE(v == 0 || v == 1);
        (v == 0 ? sawZero : sawOne) = true;
        float f = Random::Range(1.f, 2.f);
        ASSERT_GE(f, 1.f);
        ASSERT_LE(f, 2.f);
    }
    EXPECT_TRUE(sawZero && sawOne);
    EXPECT_EQ(Random::Range(3, 3), 3);
    Random::Seed(99);
    float first = Random::Value();
    Random::Seed(99);
    EXPECT_EQ(Random::Value(), first) << "seeding replays the sequence";
}

}  // namespace
