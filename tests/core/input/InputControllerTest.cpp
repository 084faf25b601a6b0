// The touch service: event order within a frame, the data each event sees, durations under a
// frozen time scale, and the single-instance rule.
#include "core/input/InputController.h"
#include "platform/loop/Time.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using Core::InputController;
using Core::TouchData;
using ::testing::ElementsAre;

// Records what the touch service reports and compares it with scripted pointer input. The fixture
// subscribes to the three touch events and appends each one, with a copy of its data, to a single
// list, so the order between different events is kept too. Tests move the pointer first and then
// step a frame, in which the service raises its events. Those events carry the data built at the
// end of the frame before, while GetTouchData after the step returns the newly built data.
struct Seen {
    std::string Event;
    TouchData Data;
};

class InputControllerTest : public Testing::EngineTest {
protected:
    // Subscribes before returning, so no event of a later frame can be missed.
    InputController& MakeService() {
        auto& service = SceneObject::Create("InputController").AddComponent<InputController>();
        Listen(service);
        return service;
    }
    void Listen(InputController& service) {
        service.OnTouched.Subscribe([this](const TouchData& d) { seen.push_back({"touched", d}); });
        service.OnTouchHold.Subscribe([this](const TouchData& d) { seen.push_back({"hold", d}); });
        service.OnTouchReleased.Subscribe([this](const TouchData& d) { seen.push_back({"released", d}); });
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Seen& s : seen) out.push_back(s.Event);
        return out;
    }
    // Entries are copies, so later frames do not alter their stored values. TouchPosition is the
    // exception: it is read live even through a copy and must be checked before the pointer moves
    // again.
    std::vector<Seen> seen;
};

TEST_F(InputControllerTest, PressFrameGivesTouchedThenHoldWithTheSameStartData) {
    InputController& service = MakeService();
    StepFrames(1);
    PointerDown({100, 200});
    StepFrames(1);

    ASSERT_THAT(Names(), ElementsAre("touched", "hold"));
    // Both events come before this frame's data is built, so neither knows a first or previous
    // position yet, though the touch time is already set.
    for (const Seen& s : seen) {
        EXPECT_FALSE(s.Data.IsTouching()) << s.Event;
        EXPECT_FALSE(s.Data.PrevMousePos().has_value()) << s.Event;
        EXPECT_FALSE(s.Data.FirstMousePos().has_value()) << s.Event;
        EXPECT_EQ(s.Data.SummaryDragDistance(), 0.f);
        EXPECT_FLOAT_EQ(s.Data.TouchTimeScaled(), seen[0].Data.TouchTimeScaled());
    }
    EXPECT_FLOAT_EQ(seen[0].Data.TouchTimeScaled(), static_cast<float>(Time::GameTime()));
    EXPECT_TRUE(service.IsTouchHold());
    // The data built at the end of the press frame already holds the first position.
    EXPECT_TRUE(service.GetTouchData().IsTouching());
    EXPECT_EQ(service.GetTouchData().FirstMousePos(), Vec2(100, 200));
}

TEST_F(InputControllerTest, HeldFramesCarryThePreviousFramesDragAndReleaseEndsTheHold) {
    InputController& service = MakeService();
    PointerDown({100, 200});
    StepFrames(1);  // press frame
    seen.clear();

    StepFrames(1);  // second held frame: sees the data of the press frame
    ASSERT_THAT(Names(), ElementsAre("hold"));
    // This reference points into the list, which may reallocate when the next event is appended.
    // Its checks must therefore stay ahead of the next StepFrames.
    const TouchData& second = seen[0].Data;
    EXPECT_TRUE(second.IsTouching());
    EXPECT_EQ(second.FirstMousePos(), Vec2(100, 200));
    EXPECT_EQ(second.PrevMousePos(), Vec2(100, 200));
    EXPECT_EQ(second.DragDelta(), Vec2(0, 0));
    EXPECT_EQ(second.SummaryDragDistance(), 0.f);

    PointerMove({103, 204});  // a move of length 5
    StepFrames(1);            // the hold of this frame still sees the old data
    EXPECT_EQ(seen.back().Data.DragDelta(), Vec2(0, 0));
    PointerMove({103, 194});  // a move of length 10
    StepFrames(1);
    const TouchData& fourth = seen.back().Data;
    // From (100, 200) to (103, 204) is (3, 4), of length 5. The move to (103, 194) has already
    // happened but reaches the events one frame later.
    EXPECT_EQ(fourth.DragDelta(), Vec2(3, 4));
    EXPECT_EQ(fourth.DragDeltaByStartTouch(), Vec2(3, 4));
    EXPECT_FLOAT_EQ(fourth.SummaryDragDistance(), 5.f);
    EXPECT_EQ(fourth.TouchPosition(), Vec2(103, 194));  // read live, not stored

    seen.clear();
    PointerUp({103, 194});
    StepFrames(1);
    ASSERT_THAT(Names(), ElementsAre("released"));
    // The summary is the length of the path, 5 + 10 = 15, and not the straight distance from the
    // start. The delta by start touch is the straight offset: (103 - 100, 194 - 200) = (3, -6).
    EXPECT_FLOAT_EQ(seen[0].Data.SummaryDragDistance(), 15.f);
    EXPECT_EQ(seen[0].Data.DragDeltaByStartTouch(), Vec2(3, -6));
    EXPECT_FALSE(service.IsTouchHold());
    EXPECT_FALSE(service.GetTouchData().IsTouching());
    EXPECT_FALSE(service.GetTouchData().FirstMousePos().has_value());
}

TEST_F(InputControllerTest, DownAndUpInOneFrameGivesTouchedThenReleasedWithoutHold) {
    InputController& service = MakeService();
    PointerDown({10, 10});
    // The release arrives before any frame has run, so no hold is raised and no touching data is
    // built in between. The release event therefore still reports no touch.
    PointerUp({12, 10});
    StepFrames(1);
    EXPECT_THAT(Names(), ElementsAre("touched", "released"));
    EXPECT_FALSE(service.IsTouchHold());
    EXPECT_FALSE(seen[1].Data.IsTouching());
}

TEST_F(InputControllerTest, ScaledDurationStopsWhileTimeIsFrozenUnscaledKeepsGrowing) {
    InputController& service = MakeService();
    PointerDown({0, 0});
    StepFrames(1, 0.1f);
    // Durations count from the press frame, whose own 0.1 s is not included: two further frames
    // give 0.2 s.
    StepFrames(2, 0.1f);
    const TouchData& data = service.GetTouchData();
    EXPECT_NEAR(data.TouchDurationScaled(), 0.2f, 1e-4f);
    EXPECT_NEAR(data.TouchDurationUnscaled(), 0.2f, 1e-4f);

    Time::SetTimeScale(0.f);
    // Three frozen frames add 3 x 0.1 s to the unscaled duration only, taking it from 0.2 to 0.5
    // s.
    StepFrames(3, 0.1f);
    const TouchData& frozen = service.GetTouchData();
    EXPECT_NEAR(frozen.TouchDurationScaled(), 0.2f, 1e-4f);
    EXPECT_NEAR(frozen.TouchDurationUnscaled(), 0.5f, 1e-4f);
}

TEST_F(InputControllerTest, SecondServiceRemovesItselfAndEventsStayOnTheFirst) {
    InputController& first = MakeService();
    Ref<SceneObject> secondObject = SceneObject::Create("InputController (2)");
    auto& second = secondObject->AddComponent<InputController>();
    int secondCalls = 0;
    second.OnTouched.Subscribe([&](const TouchData&) { ++secondCalls; });

    // The Ref turns false once its object is destroyed, which a plain reference could not show.
    EXPECT_FALSE(secondObject) << "the second service destroys its own object on creation";
    EXPECT_EQ(InputController::Instance(), &first);
    // The surviving service has left the active scene for the persistent one.
    EXPECT_EQ(first.GetObject().GetScene(), &Engine().PersistentScene());

    PointerDown({1, 1});
    StepFrames(1);
    EXPECT_THAT(Names(), ElementsAre("touched", "hold"));
    EXPECT_EQ(secondCalls, 0);
}

TEST_F(InputControllerTest, InstanceIsNullOnceTheServiceIsDestroyed) {
    InputController& service = MakeService();
    EXPECT_EQ(InputController::Instance(), &service);
    Destroy(service.GetObject());
    // The instance must be cleared by Destroy itself, before any further frame runs. Otherwise a
    // service created next would take itself for a second one and remove itself.
    EXPECT_EQ(InputController::Instance(), nullptr);
    StepFrames(1);
    InputController& next = MakeService();
    EXPECT_EQ(InputController::Instance(), &next);
}

}  // namespace
