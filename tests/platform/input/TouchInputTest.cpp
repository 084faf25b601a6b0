// Fingers and the primary pointer: the first finger drives the pointer, later fingers count only
// with multi-touch on, and touch phases follow the queued events frame by frame.
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

namespace {

using namespace Platform;

class TouchInputTest : public Testing::EngineTest {
protected:
    InputState& In() { return Engine().Input(); }
};

TEST_F(TouchInputTest, FirstFingerIsThePointerAndLaterFingersAreIgnoredWithoutMultiTouch) {
    In().QueueTouchDown(7, {100, 200});
    In().QueueTouchDown(8, {300, 400});
    StepFrames(1);
    EXPECT_TRUE(In().PointerWentDown());
    EXPECT_TRUE(In().PointerHeld());
    EXPECT_EQ(In().PointerPosition(), Vec2(100, 200));
    ASSERT_EQ(In().Touches().size(), 1u);
    EXPECT_EQ(In().Touches()[0].Id, 7);
    EXPECT_EQ(In().Touches()[0].Phase, TouchPhase::Began);

    In().QueueTouchMove(8, {310, 410});  // the ignored finger moves: nothing happens
    In().QueueTouchMove(7, {120, 220});
    StepFrames(1);
    EXPECT_FALSE(In().PointerWentDown());
    EXPECT_EQ(In().PointerPosition(), Vec2(120, 220));
    EXPECT_EQ(In().Touches()[0].Phase, TouchPhase::Moved);
    StepFrames(1);
    EXPECT_EQ(In().Touches()[0].Phase, TouchPhase::Stationary);
    EXPECT_TRUE(In().PointerHeld());

    In().QueueTouchUp(8, {310, 410});
    StepFrames(1);
    EXPECT_TRUE(In().PointerHeld()) << "the ignored finger's lift does not release the pointer";
    In().QueueTouchUp(7, {130, 230});
    StepFrames(1);
    EXPECT_TRUE(In().PointerWentUp());
    EXPECT_FALSE(In().PointerHeld());
    EXPECT_EQ(In().PointerPosition(), Vec2(130, 230));
    ASSERT_EQ(In().Touches().size(), 1u);
    EXPECT_EQ(In().Touches()[0].Phase, TouchPhase::Ended);
    StepFrames(1);
    EXPECT_TRUE(In().Touches().empty());
}

TEST_F(TouchInputTest, MultiTouchListsEveryFingerButOnlyThePointerFingerMovesThePointer) {
    In().SetMultiTouch(true);
    In().QueueTouchDown(1, {10, 10});
    In().QueueTouchDown(2, {50, 50});
    StepFrames(1);
    ASSERT_EQ(In().Touches().size(), 2u);
    In().QueueTouchMove(2, {60, 60});
    In().QueueTouchUp(1, {11, 11});
    StepFrames(1);
    EXPECT_TRUE(In().PointerWentUp());
    EXPECT_EQ(In().PointerPosition(), Vec2(11, 11));
    EXPECT_EQ(In().Touches()[0].Phase, TouchPhase::Ended);
    EXPECT_EQ(In().Touches()[1].Phase, TouchPhase::Moved);
    // A new finger while another is still down becomes the pointer once the pointer is free.
    In().QueueTouchDown(3, {90, 90});
    StepFrames(1);
    EXPECT_TRUE(In().PointerWentDown());
    EXPECT_EQ(In().PointerPosition(), Vec2(90, 90));
    EXPECT_EQ(In().Touches().size(), 2u);
}

TEST_F(TouchInputTest, MouseAndFingerShareOnePointerAndATapWithinOneFrameIsBothDownAndUp) {
    PointerDown({5, 5});
    StepFrames(1);
    In().QueueTouchDown(4, {70, 70});  // the mouse holds the pointer: this finger is ignored
    StepFrames(1);
    EXPECT_EQ(In().PointerPosition(), Vec2(5, 5));
    EXPECT_TRUE(In().Touches().empty());
    PointerUp({6, 6});
    StepFrames(1);
    In().QueueTouchDown(5, {20, 30});
    In().QueueTouchUp(5, {21, 31});
    StepFrames(1);
    EXPECT_TRUE(In().PointerWentDown());
    EXPECT_TRUE(In().PointerWentUp());
    EXPECT_FALSE(In().PointerHeld());
}

}  // namespace
