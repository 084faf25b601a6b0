// Tweens, sequences, loops, delayed calls and killing by target, stepped frame by frame.
#include "platform/loop/Time.h"
#include "platform/tween/Tweens.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;

// Frames of a quarter second keep every time below exact in binary.
constexpr float Quarter = 0.25f;

class TweenTest : public Testing::EngineTest {
protected:
    // A fixed step of 1000 seconds is far longer than the 1.75 seconds, seven quarter frames, that
    // the longest test here runs.
    TweenTest() { Time::SetFixedDeltaTime(1000.f); }
    std::vector<std::string> Calls;
    /// Logs "<label>@<frame>" where frame counts from 1 for the first stepped frame.
    std::function<void()> Note(std::string label) {
        // The frame count still reads 0 while the first stepped frame runs, hence the + 1. The
        // label is copied into the closure because the parameter is gone by the time the callback
        // runs.
        return [this, label] { Calls.push_back(label + "@" + std::to_string(Time::FrameCount() + 1)); };
    }
};

TEST_F(TweenTest, MoveRunsFromItsStartValueOnGameTimeAndCompletesOnce) {
    Transform& t = SceneObject::Create("o").GetTransform();
    t.SetLocalPosition({2, 0, 0});
    int completions = 0;
    Tween tw = Tweens::MoveLocal(t, {6, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    EXPECT_TRUE(tw.IsActive());
    // One of four quarters is done: 2 + (6 - 2) * 0.25 = 3. A tween that started from 0 would show
    // 1.5 here.
    StepFrames(1, Quarter);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 3.f);
    StepFrames(3, Quarter);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 6.f);
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(tw.IsActive());
    // Frames past the end must neither run the completion again nor keep the finished tween in the
    // active count.
    StepFrames(2, Quarter);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillingATargetStopsItsTweensWithoutCompletionAndLeavesOthers) {
    Transform& a = SceneObject::Create("a").GetTransform();
    Transform& b = SceneObject::Create("b").GetTransform();
    int aDone = 0, bDone = 0, seqDone = 0;
    Tweens::MoveLocal(a, {4, 0, 0}, 1.f).SetEase(Ease::Linear).OnComplete([&] { ++aDone; });
    Tweens::Scale(a, 3.f, 1.f).OnComplete([&] { ++aDone; });
    // A tween of `a` nested in a sequence is killed too; the sequence itself goes on.
    Sequence s = Tweens::NewSequence();
    // The joined move of `b` starts together with the turn of `a`, so the sequence still has work
    // after `a` is killed.
    s.Append(Tweens::RotateLocal(a, {0, 90, 0}, 1.f)).Join(Tweens::MoveLocal(b, {0, 8, 0}, 1.f).SetEase(Ease::Linear));
    s.OnComplete([&] { ++seqDone; });
    Tweens::Scale(b, 2.f, 1.f).OnComplete([&] { ++bDone; });
    StepFrames(1, Quarter);
    // The values are taken after one frame, mid-tween, so that any later movement of `a` would
    // show up as a difference.
    float xAtKill = a.LocalPosition().x;
    float yawAtKill = a.LocalEulerAngles().y;
    // The three are the move, the scale and the rotation nested in the sequence; the tweens of `b`
    // are not counted.
    EXPECT_EQ(Tweens::Kill(a), 3);
    StepFrames(4, Quarter);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, xAtKill);
    EXPECT_FLOAT_EQ(a.LocalEulerAngles().y, yawAtKill);
    EXPECT_EQ(aDone, 0);
    EXPECT_FLOAT_EQ(b.LocalPosition().y, 8.f);
    EXPECT_EQ(bDone, 1);
    // The sequence completes although one of its members was killed, because the joined move of
    // `b` runs to its end.
    EXPECT_EQ(seqDone, 1);
    EXPECT_EQ(Tweens::Kill(a), 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndRunsCompletion) {
    Transform& a = SceneObject::Create("a").GetTransform();
    int done = 0;
    Tweens::MoveLocal(a, {4, 0, 0}, 1.f).OnComplete([&] { ++done; });
    StepFrames(1, Quarter);
    // With the second argument true the kill puts the target on its end value and runs the
    // completion at once, with no further frame stepped. The plain kill in the test above does
    // neither.
    EXPECT_EQ(Tweens::Kill(a, true), 1);
    EXPECT_FLOAT_EQ(a.LocalPosition().x, 4.f);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ATweenOfADestroyedObjectStopsSilently) {
    SceneObject& o = SceneObject::Create("o");
    int done = 0;
    Tweens::MoveLocal(o.GetTransform(), {4, 0, 0}, 1.f).OnComplete([&] { ++done; });
    StepFrames(1, Quarter);
    Destroy(o);
    // Six quarters are more than the 0.75 seconds the move had left, so a tween that outlived its
    // object would have completed by now.
    StepFrames(6, Quarter);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, SequenceRunsIntervalsCallbacksAndJoinedTweensAtTheirFrames) {
    float a = 0, b = 0;
    Sequence s = Tweens::NewSequence();
    // The timeline is: wait until 0.5, call "first", run `a` from 0.5 to 1.0 and `b` from 0.5 to
    // 1.5, then call "second". The callback inserted at 0.25 is added last but runs first, since
    // its time counts and not the order of the calls.
    s.AppendInterval(0.5f)
        .AppendCallback(Note("first"))
        .Append(Tweens::Float(0, 1, 0.5f, [&](float v) { a = v; }).SetEase(Ease::Linear).OnComplete(Note("aDone")))
        .Join(Tweens::Float(0, 10, 1.f, [&](float v) { b = v; }).SetEase(Ease::Linear))
        .AppendCallback(Note("second"))
        .InsertCallback(0.25f, Note("inserted"));
    s.OnComplete(Note("seqDone"));
    // The joined tween of one second outlasts the half second it is joined to, so it sets the
    // length: 0.5 + 1.0 = 1.5.
    EXPECT_FLOAT_EQ(s.Duration(), 1.5f);
    StepFrames(2, Quarter);  // t = 0.5
    EXPECT_THAT(Calls, ElementsAre("inserted@1", "first@2"));
    // At t = 0.5 the tween of `a` is only just due, so it still shows its start value.
    EXPECT_FLOAT_EQ(a, 0.f);
    StepFrames(1, Quarter);  // t = 0.75
    // A quarter second into both tweens, `a` is at 0.25 / 0.5 = 0.5 and `b` at 10 * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(a, 0.5f);
    EXPECT_FLOAT_EQ(b, 2.5f);
    StepFrames(3, Quarter);  // t = 1.5
    // "aDone" falls on t = 1.0, which is frame 4. On frame 6 the last callback of the sequence
    // runs before the sequence's own completion.
    EXPECT_THAT(Calls, ElementsAre("inserted@1", "first@2", "aDone@4", "second@6", "seqDone@6"));
    EXPECT_FLOAT_EQ(a, 1.f);
    EXPECT_FLOAT_EQ(b, 10.f);
}

TEST_F(TweenTest, AppendedTweensReadTheirStartWhenTheSequenceReachesThem) {
    Transform& t = SceneObject::Create("o").GetTransform();
    Sequence s = Tweens::NewSequence();
    s.Append(Tweens::MoveLocal(t, {1, 0, 0}, 0.5f).SetEase(Ease::Linear))
        .Append(Tweens::MoveLocal(t, {1, 2, 0}, 0.5f).SetEase(Ease::Linear));
    // Three frames reach t = 0.75, half-way through the second move. Its x stays at 1 because it
    // starts from where the first move ended; a start read at creation would be 0 and give 0.5
    // here.
    StepFrames(3, Quarter);
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 1.f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 1.f);
}

TEST_F(TweenTest, IncrementalLoopsAddOneSpanPerPassRestartLoopsGoBack) {
    Transform& inc = SceneObject::Create("inc").GetTransform();
    Transform& rst = SceneObject::Create("rst").GetTransform();
    int steps = 0, done = 0;
    Tweens::MoveLocal(inc, {1, 0, 0}, 0.5f)
        .SetEase(Ease::Linear)
        .SetLoops(3, LoopType::Incremental)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++done; });
    Tweens::MoveLocal(rst, {1, 0, 0}, 0.5f).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
    std::vector<float> incX, rstX;
    for (int i = 0; i < 7; ++i) {
        StepFrames(1, Quarter);
        incX.push_back(inc.LocalPosition().x);
        rstX.push_back(rst.LocalPosition().x);
    }
    // Each pass takes two frames and starts from the previous end, so x climbs by 0.5 a frame up
    // to 3 * 1 = 3. The seventh frame shows that the value then holds.
    EXPECT_THAT(incX, ElementsAre(0.5f, 1.f, 1.5f, 2.f, 2.5f, 3.f, 3.f));
    // The frame that ends a pass already shows the start of the next one, hence 0 on frames 2 and
    // 4. The last pass has no successor and stays on its end value 1.
    EXPECT_THAT(rstX, ElementsAre(0.5f, 0.f, 0.5f, 0.f, 0.5f, 1.f, 1.f));
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopedSequenceRunsNestedCompletionEveryPassAndItsOwnOnce) {
    Transform& t = SceneObject::Create("o").GetTransform();
    Sequence s = Tweens::NewSequence();
    // One pass lasts 0.5 + 0.25 = 0.75 seconds, or three frames: the move ends on the second and
    // the interval on the third.
    s.Append(Tweens::MoveLocal(t, {0, 0, 2}, 0.5f).SetEase(Ease::Linear).OnComplete(Note("move")))
        .AppendCallback(Note("cb"))
        .AppendInterval(0.25f);
    s.SetLoops(2, LoopType::Incremental).OnStepComplete(Note("pass")).OnComplete(Note("seq"));
    StepFrames(3, Quarter);
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 2.f);
    StepFrames(2, Quarter);
    // The second pass continues from where the first ended.
    EXPECT_FLOAT_EQ(t.LocalPosition().z, 4.f);
    StepFrames(2, Quarter);
    // The second pass repeats the first three entries three frames later. On the last frame the
    // pass notice comes before the completion of the whole sequence.
    EXPECT_THAT(Calls, ElementsAre("move@2", "cb@2", "pass@3", "move@5", "cb@5", "pass@6", "seq@6"));
}

TEST_F(TweenTest, DelayedCallsRunOnGameTimeOrRealTimeUnderTimeScaleZero) {
    // Game time stands still at scale 0, so in the next four frames only the call and the tween
    // set to real time may advance.
    Time::SetTimeScale(0.f);
    Tweens::DelayedCall(0.5f, Note("game"));
    Tweens::DelayedCall(0.5f, Note("real"), true);
    float f = 0;
    Tweens::Float(0, 1, 1.f, [&](float v) { f = v; }).SetEase(Ease::Linear).SetRealTime();
    StepFrames(4, Quarter);
    EXPECT_THAT(Calls, ElementsAre("real@2"));
    EXPECT_FLOAT_EQ(f, 1.f);
    // At scale 2 a single quarter frame adds 0.5 seconds of game time, just enough for the waiting
    // call to run on frame 5.
    Time::SetTimeScale(2.f);
    StepFrames(1, Quarter);
    EXPECT_THAT(Calls, ElementsAre("real@2", "game@5"));
}

TEST_F(TweenTest, TweensMadeInACompletionStartNextFrameAndThrowingCallbacksAreLogged) {
    float v = 0;
    Tweens::DelayedCall(0.25f, [&] {
        // The tween is made before the throw, so it has to survive the exception that ends this
        // callback.
        Tweens::Float(0, 1, 1.f, [&](float x) { v = x; }).SetEase(Ease::Linear);
        throw std::runtime_error("boom");
    });
    int other = 0;
    Tweens::DelayedCall(0.25f, [&] { ++other; });
    StepFrames(1, Quarter);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(Log.Contains("boom"));
    // The new tween gets no share of the frame that created it; its first quarter counts on the
    // next frame.
    EXPECT_FLOAT_EQ(v, 0.f);
    StepFrames(1, Quarter);
    EXPECT_FLOAT_EQ(v, 0.25f);
}

TEST_F(TweenTest, DelayHoldsTheStartAndJumpLandsOnItsEnd) {
    Transform& t = SceneObject::Create("o").GetTransform();
    // The delay takes two frames. The two hops then share one second, so each lasts 0.5 and peaks
    // at height 2 after 0.25.
    Tweens::Jump(t, {4, 0, 0}, 2.f, 2, 1.f).SetDelay(0.5f);
    StepFrames(2, Quarter);
    EXPECT_FLOAT_EQ(t.Position().x, 0.f);
    StepFrames(1, Quarter);  // a quarter into the jump: top of the first hop
    EXPECT_FLOAT_EQ(t.Position().x, 1.f);
    EXPECT_FLOAT_EQ(t.Position().y, 2.f);
    StepFrames(3, Quarter);
    EXPECT_FLOAT_EQ(t.Position().x, 4.f);
    EXPECT_FLOAT_EQ(t.Position().y, 0.f);
}

TEST_F(TweenTest, NestingARunningTweenIsRefused) {
    Tween t = Tweens::Float(0, 1, 1.f, [](float) {});
    StepFrames(1, Quarter);
    Sequence s = Tweens::NewSequence();
    EXPECT_THROW(s.Append(t), std::logic_error);
    // A loop count of -1 is refused as well, although this tween has not run a single frame.
    EXPECT_THROW(s.Append(Tweens::Float(0, 1, 1.f, [](float) {}).SetLoops(-1)), std::logic_error);
}

TEST_F(TweenTest, LocalJumpHopsInTheParentsSpaceAndFollowsAMovingParent) {
    Transform& parent = SceneObject::Create("truck").GetTransform();
    parent.SetPosition({10, 0, 0});
    parent.SetLocalScale(Vec3(2.f));
    Transform& t = SceneObject::Create("crate", &parent).GetTransform();
    t.SetLocalPosition({1, 0, 0});
    Tweens::JumpLocal(t, {3, 0, 0}, 1.f, 1, 1.f);
    StepFrames(1, Quarter);
    parent.SetPosition({20, 0, 0});  // the parent drives on mid-jump
    StepFrames(1, Quarter);          // half-way: top of the hop
    // Half-way from 1 to 3 in the parent's space is 2. The parent's scale and new position then
    // give the world values x = 20 + 2 * 2 = 24 and y = 1 * 2 = 2.
    EXPECT_FLOAT_EQ(t.LocalPosition().x, 2.f);
    EXPECT_FLOAT_EQ(t.LocalPosition().y, 1.f);
    EXPECT_FLOAT_EQ(t.Position().x, 24.f);
    EXPECT_FLOAT_EQ(t.Position().y, 2.f);
    StepFrames(2, Quarter);
    EXPECT_EQ(t.LocalPosition(), Vec3(3, 0, 0));
}

}  // namespace
