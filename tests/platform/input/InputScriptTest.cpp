// The input script: what it accepts, how a refusal names its line, and that events reach the
// engine's input in their frame, turned from the top-left 540 x 960 screen into real pixels.
#include "platform/input/InputScript.h"
#include "platform/loop/Time.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// The tests feed text with one JSON object per line to the parser and check either the resulting
// events or the exact complaint. Parse and Load report failure through an empty Events and a
// filled Error, so each test looks at Events before using it. The last test hands parsed events to
// an InputScript, queues them frame by frame into a running engine and records what the input
// state shows after each frame. Script points use a top-left origin on a 540 x 960 screen, while
// the engine's positions start at the bottom left in real pixels.
TEST(InputScriptTest, ReadsPointerAndKeyEventsSkippingBlankLines) {
    // Besides the blank line, the text mixes in a Windows line ending, fields in another order, a
    // fractional x and a last line without a newline, all of which must be accepted.
    InputScriptParse r = InputScript::Parse(
        "{\"frame\": 30, \"pointer\": \"down\", \"x\": 270, \"y\": 700}\n"
        "\n"
        "{\"frame\": 30, \"pointer\": \"move\", \"x\": 270.5, \"y\": 0}\r\n"
        "{\"y\": 960, \"x\": 540, \"pointer\": \"up\", \"frame\": 31}\n"
        "{\"frame\": 40, \"key\": \"Up\", \"down\": true}\n"
        "{\"frame\": 41, \"key\": \"Up\", \"down\": false}");
    ASSERT_TRUE(r.Events) << r.Error;
    using K = InputScriptEvent::Kind;
    const std::vector<InputScriptEvent> expected = {
        {30, K::PointerDown, {270, 700}, "", 1}, {30, K::PointerMove, {270.5f, 0}, "", 3},
        {31, K::PointerUp, {540, 960}, "", 4},   {40, K::KeyDown, {0, 0}, "Up", 5},
        {41, K::KeyUp, {0, 0}, "Up", 6},
    };
    EXPECT_EQ(*r.Events, expected);
    // A script without events is valid: it gives an empty list, not a missing one.
    EXPECT_TRUE(InputScript::Parse("").Events);
    EXPECT_TRUE(InputScript::Parse("\n  \n").Events);
    // What Serialize writes reads back as the same events.
    InputScriptParse again = InputScript::Parse(InputScript::Serialize(*r.Events));
    ASSERT_TRUE(again.Events) << again.Error;
    ASSERT_EQ(again.Events->size(), expected.size());
    // Source lines are not compared, since the blank line is not among the events that get written
    // back.
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*again.Events)[i].Type, expected[i].Type);
        EXPECT_EQ((*again.Events)[i].Position, expected[i].Position);
        EXPECT_EQ((*again.Events)[i].Frame, expected[i].Frame);
    }
}

TEST(InputScriptTest, RefusesMalformedLinesNamingTheLine) {
    const std::string down = "{\"frame\": 1, \"pointer\": \"down\", \"x\": 10, \"y\": 10}\n";
    struct Case {
        std::string Text;
        std::string Error;
    };
    // Some refusals depend on earlier lines: frames may not go backwards, and pointer downs and
    // ups must alternate. The limits are inclusive, since 541 is refused here while 540 and 960
    // are accepted above. The frame 18446744073709551615 is 2^64 - 1, which does not fit a signed
    // 64-bit number and gets the same message as -1.
    const Case cases[] = {
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 10, \"y\": 10", "line 1: not a JSON object"},
        {"\n[1, 2]", "line 2: each line must be one JSON object"},
        {"{\"pointer\": \"down\", \"x\": 1, \"y\": 1}", "line 1: an event needs \"frame\""},
        {"{\"frame\": 2.5, \"key\": \"A\", \"down\": true}", "line 1: \"frame\" must be a whole number"},
        {"{\"frame\": -1, \"key\": \"A\", \"down\": true}", "line 1: \"frame\" must be 0 or more"},
        {"{\"frame\": 18446744073709551615, \"key\": \"A\", \"down\": true}", "line 1: \"frame\" must be 0 or more"},
        {down + "{\"frame\": 0, \"pointer\": \"up\", \"x\": 1, \"y\": 1}", "line 2: frame 0 comes after frame 1"},
        {"{\"frame\": 1}", "line 1: an event has either \"pointer\" or \"key\""},
        {"{\"frame\": 1, \"pointer\": \"down\", \"key\": \"A\", \"x\": 1, \"y\": 1}", "line 1: an event has either"},
        {"{\"frame\": 1, \"pointer\": \"tap\", \"x\": 1, \"y\": 1}", "line 1: \"pointer\" must be \"down\", \"move\""},
        {"{\"frame\": 1, \"pointer\": \"down\", \"y\": 1}", "line 1: a pointer event needs \"x\""},
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": \"1\", \"y\": 1}", "line 1: \"x\" must be a number"},
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 541, \"y\": 1}", "line 1: \"x\" must lie in 0..540"},
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": -0.5}", "line 1: \"y\" must lie in 0..960"},
        {"{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 1, \"down\": true}",
         "line 1: \"down\" belongs to key"},
        {"{\"frame\": 1, \"pointer\": \"up\", \"x\": 1, \"y\": 1}", "line 1: the pointer goes up while it is not down"},
        {down + down, "line 2: the pointer goes down while it is already down"},
        {"{\"frame\": 1, \"key\": \"\", \"down\": true}", "line 1: \"key\" must be a key name"},
        {"{\"frame\": 1, \"key\": 4, \"down\": true}", "line 1: \"key\" must be a key name"},
        {"{\"frame\": 1, \"key\": \"A\"}", "line 1: a key event needs \"down\""},
        {"{\"frame\": 1, \"key\": \"A\", \"down\": 1}", "line 1: a key event needs \"down\""},
        {"{\"frame\": 1, \"key\": \"A\", \"down\": true, \"x\": 3}", "line 1: \"x\" and \"y\" belong to pointer"},
        {"{\"frame\": 1, \"key\": \"A\", \"down\": true, \"fram\": 3}", "line 1: unknown field \"fram\""},
    };
    for (const Case& c : cases) {
        InputScriptParse r = InputScript::Parse(c.Text);
        EXPECT_FALSE(r.Events) << c.Text;
        // Error holds only the beginning of the message, so wording after the listed part may
        // change without breaking a case.
        EXPECT_THAT(r.Error, StartsWith(c.Error)) << c.Text;
    }
}

TEST(InputScriptTest, LoadNamesTheFileInItsErrors) {
    InputScriptParse missing = InputScript::Load("/nonexistent/dir/input.jsonl");
    EXPECT_FALSE(missing.Events);
    EXPECT_THAT(missing.Error, HasSubstr("cannot read /nonexistent/dir/input.jsonl"));
}

// Only the frame test needs a running engine; the parser tests above do without one.
class InputScriptFrameTest : public Testing::EngineTest {};

TEST_F(InputScriptFrameTest, EventsArriveInTheirFrameInScreenPixels) {
    InputScriptParse r = InputScript::Parse(
        "{\"frame\": 2, \"pointer\": \"down\", \"x\": 135, \"y\": 240}\n"
        "{\"frame\": 4, \"pointer\": \"move\", \"x\": 540, \"y\": 960}\n"
        "{\"frame\": 4, \"key\": \"Up\", \"down\": true}\n"
        "{\"frame\": 5, \"pointer\": \"up\", \"x\": 0, \"y\": 0}\n");
    ASSERT_TRUE(r.Events) << r.Error;
    // Takes the events out of the parse result, so r.Events must not be read after this.
    InputScript script(std::move(*r.Events));
    // A screen twice the reference size (a high-density window) scales the points.
    Engine().Input().SetScreenSize({1080, 1920});
    // One record per frame, copied out at once because the went-down and went-up flags describe a
    // single frame and are lost at the next step.
    struct Seen {
        int64_t Frame;
        bool Down, Held, Up, Key;
        Vec2 Position;
    };
    std::vector<Seen> seen;
    // Runs frames 0 to 6, one past the last event at frame 5, to show that the pointer stays
    // released.
    for (int i = 0; i < 7; ++i) {
        // Queued before stepping, with the number of the frame about to run; after the step the
        // events would arrive a frame late.
        script.QueueFrame(Time::FrameCount(), Engine().Input());
        StepFrames(1);
        const InputState& in = Engine().Input();
        // The counter has already moved on when the step returns, so the frame just run is one
        // less.
        seen.push_back({Time::FrameCount() - 1, in.PointerWentDown(), in.PointerHeld(), in.PointerWentUp(),
                        in.KeyHeld("Up"), in.PointerPosition()});
    }
    EXPECT_TRUE(script.Finished());
    EXPECT_FALSE(seen[1].Held);
    EXPECT_TRUE(seen[2].Down);
    // Both axes scale by 2: x is 135 * 2 = 270 and y is (960 - 240) * 2 = 1440.
    EXPECT_EQ(seen[2].Position, (Vec2{270, 1440}));  // top-left origin turned to bottom-left
    // Frame 3 has no events, so the pointer simply stays held from frame 2.
    EXPECT_TRUE(seen[3].Held);
    EXPECT_FALSE(seen[3].Key);
    // The bottom-right corner of the script's screen: y becomes (960 - 960) * 2 = 0.
    EXPECT_EQ(seen[4].Position, (Vec2{1080, 0}));
    EXPECT_TRUE(seen[4].Key);
    EXPECT_TRUE(seen[5].Up);
    // The script's origin is the top left, which is the full height of 1920 when counted from the
    // bottom.
    EXPECT_EQ(seen[5].Position, (Vec2{0, 1920}));
    EXPECT_FALSE(seen[6].Held);
}

}  // namespace
