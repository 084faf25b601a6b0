// Timers driven by the frame dispatcher: countdown at 60 fps, restart, stop, frozen time, callbacks
// that change or restart the timer, and the missing dispatcher.
#include "core/runtime/timers/Timer.h"

#include "core/runtime/timers/MonoUpdator.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using Core::MonoUpdator;
using Core::Timer;
using ::testing::ElementsAre;

// A timer counts down only when the MonoUpdator made here calls it, and each step of Frames
// advances 1/60 s, so 60 steps are one second. UpdateCount gives the number of current
// subscribers, which the tests use to see that a timer has left the dispatcher.
class TimerTest : public Testing::EngineTest {
protected:
    TimerTest() {
        Time::SetFixedDeltaTime(1000.f);  // no physics steps
        Dispatcher = &SceneObject::Create("MonoUpdator").AddComponent<MonoUpdator>();
    }
    void Frames(int n) { StepFrames(n, 1.f / 60.f); }

    MonoUpdator* Dispatcher = nullptr;
    std::vector<float> Progress;
    int Completions = 0;
};

TEST_F(TimerTest, TwoSecondsAtSixtyFramesCountDownAndCompleteOnce) {
    Timer timer(2.f);
    timer.OnUpdate([&](float left) { Progress.push_back(left); }).OnComplete([&] { ++Completions; });
    int framesToComplete = 0;
    // The limit of 200 keeps a timer that fails to complete from looping forever.
    while (Completions == 0 && framesToComplete < 200) {
        Frames(1);
        ++framesToComplete;
    }
    // 2 s at 60 steps a second is 120 steps. One step of tolerance is needed because taking 1/60
    // away again and again in floats may end just above zero at step 120.
    EXPECT_NEAR(framesToComplete, 120, 1);
    // One report per frame, with the completing frame included.
    EXPECT_EQ(Progress.size(), static_cast<size_t>(framesToComplete));
    for (size_t i = 1; i < Progress.size(); ++i) EXPECT_LT(Progress[i], Progress[i - 1]);
    EXPECT_LE(Progress.back(), 0.f);
    EXPECT_GT(Progress[Progress.size() - 2], 0.f) << "completes in the first frame at or below zero";
    EXPECT_FALSE(timer.IsStarted());
    Frames(10);
    EXPECT_EQ(Completions, 1);
    EXPECT_EQ(Progress.size(), static_cast<size_t>(framesToComplete));
    EXPECT_EQ(Dispatcher->UpdateCount(), 0u);
}

TEST_F(TimerTest, StartingARunningTimerOnlyResetsTheTime) {
    Timer timer(1.f);
    timer.OnComplete([&] { ++Completions; });
    Frames(30);
    // The half second already spent is dropped and the half second left is not added: the new time
    // is 5, not 5.5.
    timer.StartTimer(5.f);
    EXPECT_EQ(timer.Time, 5.f);
    EXPECT_EQ(Dispatcher->UpdateCount(), 1u) << "subscribed once, not twice";
    Frames(1);
    EXPECT_NEAR(timer.Time, 5.f - 1.f / 60.f, 1e-5f);
    // With the single step above this makes 298 steps, just short of the 300 that 5 s take. The
    // three steps that follow reach 301, which leaves one spare for rounding.
    Frames(297);  // 4.97 s of the 5
    EXPECT_EQ(Completions, 0);
    Frames(3);
    EXPECT_EQ(Completions, 1);
}

TEST_F(TimerTest, StopBeforeTheEndKeepsTimeAndNeverCompletes) {
    Timer timer(1.f);
    timer.OnComplete([&] { ++Completions; });
    Frames(30);
    // Taken after half a second, so it must survive both stops and the 120 idle frames, which are
    // longer than the time that was left.
    const float left = timer.Time;
    timer.StopTimer();
    timer.StopTimer();  // stopping a stopped timer does nothing else
    Frames(120);
    EXPECT_EQ(timer.Time, left);
    EXPECT_EQ(Completions, 0);
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_EQ(Dispatcher->UpdateCount(), 0u);
}

TEST_F(TimerTest, ProgressCallbackThatRaisesTimeKeepsTheTimerRunning) {
    Timer timer(0.01f);
    bool extended = false;
    // 0.01 s is shorter than one step of about 0.0167 s, so the time is already below zero when
    // this callback runs. The timer has to look at Time again after the callback, or it would
    // complete despite the new value.
    timer.OnUpdate([&](float) {
        if (!extended) timer.Time = 10.f;
        extended = true;
    });
    timer.OnComplete([&] { ++Completions; });
    Frames(1);
    EXPECT_TRUE(timer.IsStarted());
    // Exactly 10 because the raised time is not reduced until the next frame.
    EXPECT_EQ(timer.Time, 10.f);
    EXPECT_EQ(Completions, 0);
}

TEST_F(TimerTest, FrozenTimeReportsTheSameValueEveryFrame) {
    Timer timer(1.f);
    timer.OnUpdate([&](float left) { Progress.push_back(left); });
    // A scale of 0 makes the frame's time step 0, so progress is still reported in each frame but
    // the value stays at 1.
    Time::SetTimeScale(0.f);
    Frames(5);
    EXPECT_THAT(Progress, ElementsAre(1.f, 1.f, 1.f, 1.f, 1.f));
    EXPECT_TRUE(timer.IsStarted());
    Time::SetTimeScale(1.f);
}

TEST_F(TimerTest, ZeroOrNegativeTimeCompletesInTheNextFrame) {
    for (float start : {0.f, -3.f}) {
        Timer timer(start);
        int done = 0;
        // The constructor has already started the timer, so this subscription comes in time only
        // because completion waits for the next frame.
        timer.OnComplete([&] { ++done; });
        EXPECT_EQ(done, 0) << "not inside StartTimer";
        Frames(1);
        EXPECT_EQ(done, 1) << start;
        EXPECT_FALSE(timer.IsStarted());
    }
}

TEST_F(TimerTest, CompletionCallbacksRunInOrderEveryTimeAndMayRestart) {
    Timer timer;
    std::vector<std::string> calls;
    int runs = 0;
    timer.OnComplete([&] { calls.push_back("a"); });
    timer.OnComplete([&] {
        calls.push_back("b");
        // Runs 1 and 2 restart the timer and run 3 does not, which gives three completions and six
        // entries in the list. Restarting from inside a completion callback must leave the timer
        // subscribed.
        if (++runs < 3) timer.StartTimer(0.05f);
    });
    timer.StartTimer(0.05f);
    // A run of 0.05 s takes three or four steps, so three runs fit easily into 30.
    Frames(30);
    EXPECT_THAT(calls, ElementsAre("a", "b", "a", "b", "a", "b"));
    EXPECT_FALSE(timer.IsStarted());
    EXPECT_EQ(Dispatcher->UpdateCount(), 0u);
}

TEST_F(TimerTest, StoppedDuringItsLastProgressCallbackDoesNotComplete) {
    Timer timer(0.01f);
    // The time is already below zero at this point, so the timer must check that it is still
    // started before it goes on to complete.
    timer.OnUpdate([&](float) { timer.StopTimer(); });
    timer.OnComplete([&] { ++Completions; });
    Frames(1);
    EXPECT_EQ(Completions, 0);
}

TEST_F(TimerTest, TimerStoppedByAnEarlierSubscriberInTheSameFrameDoesNotCount) {
    auto timer = std::make_unique<Timer>();
    // Subscribed before the timer starts, so it is called ahead of the timer in the same frame.
    // The unchanged 0.01 at the end shows that a subscriber removed during a dispatch is skipped
    // in that very dispatch.
    Dispatcher->SubscribeOnUpdate([&] {
        if (timer) timer->StopTimer();
    });
    timer->StartTimer(0.01f);
    timer->OnComplete([&] { ++Completions; });
    Frames(1);
    EXPECT_EQ(Completions, 0);
    EXPECT_EQ(timer->Time, 0.01f);
}

TEST_F(TimerTest, DestroyedRunningTimerIsNoLongerCalled) {
    auto timer = std::make_unique<Timer>(1.f);
    EXPECT_EQ(Dispatcher->UpdateCount(), 1u);
    timer.reset();
    // No frame is stepped in between: the destructor itself has to unsubscribe.
    EXPECT_EQ(Dispatcher->UpdateCount(), 0u);
    Frames(2);  // would touch freed memory under the sanitizers if still subscribed
}

TEST_F(TimerTest, ThrowingProgressCallbackIsLoggedAndTheCountdownGoesOn) {
    Timer timer(0.01f);
    timer.OnUpdate([](float) { throw std::runtime_error("progress failed"); });
    timer.OnComplete([&] { ++Completions; });
    Frames(1);
    EXPECT_TRUE(Log.Contains(LogLevel::Error, "progress failed"));
    // The exception must not leave the timer's step early, since completion is due in the same
    // frame as the failed report.
    EXPECT_EQ(Completions, 1);
}

TEST_F(TimerTest, StartingWithoutADispatcherThrowsNamingIt) {
    Destroy(Dispatcher->GetObject());
    // Gives the engine a frame to carry out the destruction before the timer looks for its
    // dispatcher.
    StepFrames(1);
    Timer timer;
    try {
        timer.StartTimer(3.f);
        FAIL() << "expected a throw";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("MonoUpdator"), std::string::npos);
    }
    // The time is stored before the dispatcher is looked up, so it keeps the new value although
    // the start failed.
    EXPECT_EQ(timer.Time, 3.f);
    EXPECT_FALSE(timer.IsStarted());
}

}  // namespace
