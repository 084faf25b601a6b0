/*
 * Turns JSON Lines text into a checked list of input events and plays that list into an
 * InputState. Parse validates one line at a time and yields either the whole list or the first
 * error, and Load wraps it for files. During play, QueueFrame walks the list with a cursor that
 * only moves forward, and Queue converts each position and adds the event to the input's queue.
 * The events show in the input state only after its next Sample.
 */
#include "platform/input/InputScript.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>

namespace Platform {
namespace {

using Json = nlohmann::json;

// The "line N: " prefix counts blank lines too, so N matches what an editor shows.
std::string AtLine(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// A coordinate of the reference screen: a finite number within 0..limit.
std::optional<std::string> ReadCoordinate(const Json& object, const char* name, float limit, float& out) {
    // Returns an error text, or nullopt once out is written. Both ends of the range are accepted:
    // with a limit of 540, both 0 and 540 pass and 540.5 is refused.
    auto it = object.find(name);
    if (it == object.end()) return std::string("a pointer event needs \"") + name + "\"";
    if (!it->is_number()) return std::string("\"") + name + "\" must be a number";
    const double v = it->get<double>();
    if (!std::isfinite(v) || v < 0 || v > limit)
        return std::string("\"") + name + "\" must lie in 0.." + std::to_string(int(limit)) +
               " (pixels of the 540 x 960 screen)";
    out = float(v);
    return std::nullopt;
}

}  // namespace

// The pointer state and the last frame carry over from line to line, since the order rules span
// the whole script. Events collect in a local list and reach the result only at the end, so a
// refused script has no Events at all, not a partial list.
InputScriptParse InputScript::Parse(std::string_view text) {
    InputScriptParse result;
    std::vector<InputScriptEvent> events;
    bool pointerDown = false;
    int64_t lastFrame = 0;
    int line = 0;
    size_t start = 0;
    // The comparison includes text.size() so that empty text, or the empty piece after a final
    // newline, gets one pass and leaves through the break. For "a\n" the second pass starts at 2,
    // which is the size, and finds a blank line.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view raw = text.substr(start, end - start);
        start = end + 1;
        ++line;
        if (raw.find_first_not_of(" \t\r") == std::string_view::npos) {
            if (end == text.size()) break;
            continue;
        }
        // With exceptions turned off, malformed JSON comes back as a discarded value, which is
        // tested below. A trailing carriage return is JSON whitespace and does no harm.
        const Json object = Json::parse(raw.begin(), raw.end(), nullptr, false);
        auto fail = [&](const std::string& what) {
            result.Error = AtLine(line, what);
            return result;
        };
        if (object.is_discarded()) return fail("not a JSON object");
        if (!object.is_object()) return fail("each line must be one JSON object");
        // Unknown names are refused so that a misspelt field is reported instead of silently
        // ignored.
        for (const auto& [key, value] : object.items())
            if (key != "frame" && key != "pointer" && key != "x" && key != "y" && key != "key" && key != "down")
                return fail("unknown field \"" + key + "\"");
        InputScriptEvent e;
        e.Line = line;
        auto frame = object.find("frame");
        if (frame == object.end()) return fail("an event needs \"frame\"");
        if (!frame->is_number_integer()) return fail("\"frame\" must be a whole number");
        // The parser stores non-negative integers as unsigned, so these are checked against the
        // signed maximum before the conversion: 9223372036854775808 is refused here rather than
        // turning negative. Signed values only need the test against zero.
        if (frame->is_number_unsigned() ? frame->get<uint64_t>() > uint64_t(INT64_MAX) : frame->get<int64_t>() < 0)
            return fail("\"frame\" must be 0 or more");
        e.Frame = frame->get<int64_t>();
        // Equal frames are allowed, so one frame can hold several events: 30, 30, 31 passes, while
        // 30, 29 fails. QueueFrame depends on this order.
        if (e.Frame < lastFrame)
            return fail("frame " + std::to_string(e.Frame) + " comes after frame " + std::to_string(lastFrame) +
                        " (events must be in frame order)");
        const bool isPointer = object.contains("pointer"), isKey = object.contains("key");
        // Equal flags mean that both fields are present or both are missing; either way the kind
        // of event is unclear.
        if (isPointer == isKey) return fail("an event has either \"pointer\" or \"key\"");
        if (isPointer) {
            if (object.contains("down")) return fail("\"down\" belongs to key events");
            const Json& kind = object["pointer"];
            // A value that is not a string becomes an empty name, which matches none of the
            // choices and ends in the same error as a wrong word.
            const std::string name = kind.is_string() ? kind.get<std::string>() : "";
            if (name == "down")
                e.Type = InputScriptEvent::Kind::PointerDown;
            else if (name == "move")
                e.Type = InputScriptEvent::Kind::PointerMove;
            else if (name == "up")
                e.Type = InputScriptEvent::Kind::PointerUp;
            else
                return fail("\"pointer\" must be \"down\", \"move\" or \"up\"");
            if (auto error = ReadCoordinate(object, "x", ReferenceScreen.x, e.Position.x)) return fail(*error);
            if (auto error = ReadCoordinate(object, "y", ReferenceScreen.y, e.Position.y)) return fail(*error);
            // Downs and ups must alternate, but a move is accepted in either state. A script may
            // end with the pointer still down.
            if (e.Type == InputScriptEvent::Kind::PointerDown && pointerDown)
                return fail("the pointer goes down while it is already down");
            if (e.Type == InputScriptEvent::Kind::PointerUp && !pointerDown)
                return fail("the pointer goes up while it is not down");
            if (e.Type == InputScriptEvent::Kind::PointerDown) pointerDown = true;
            if (e.Type == InputScriptEvent::Kind::PointerUp) pointerDown = false;
        } else {
            if (object.contains("x") || object.contains("y")) return fail("\"x\" and \"y\" belong to pointer events");
            const Json& key = object["key"];
            if (!key.is_string() || key.get<std::string>().empty()) return fail("\"key\" must be a key name");
            auto down = object.find("down");
            if (down == object.end() || !down->is_boolean()) return fail("a key event needs \"down\": true or false");
            e.Key = key.get<std::string>();
            e.Type = down->get<bool>() ? InputScriptEvent::Kind::KeyDown : InputScriptEvent::Kind::KeyUp;
        }
        lastFrame = e.Frame;
        events.push_back(std::move(e));
        if (end == text.size()) break;
    }
    result.Events = std::move(events);
    return result;
}

// Object keys come out in alphabetical order, as in
// {"frame":30,"pointer":"down","x":270.0,"y":700.0}. Line is left out because Parse numbers the
// lines afresh.
std::string InputScript::Serialize(const std::vector<InputScriptEvent>& events) {
    std::string out;
    for (const InputScriptEvent& e : events) {
        Json line = Json::object();
        line["frame"] = e.Frame;
        switch (e.Type) {
            case InputScriptEvent::Kind::PointerDown:
            case InputScriptEvent::Kind::PointerMove:
            case InputScriptEvent::Kind::PointerUp:
                line["pointer"] = e.Type == InputScriptEvent::Kind::PointerDown   ? "down"
                                  : e.Type == InputScriptEvent::Kind::PointerMove ? "move"
                                                                                  : "up";
                line["x"] = e.Position.x;
                line["y"] = e.Position.y;
                break;
            case InputScriptEvent::Kind::KeyDown:
            case InputScriptEvent::Kind::KeyUp:
                line["key"] = e.Key;
                line["down"] = e.Type == InputScriptEvent::Kind::KeyDown;
                break;
        }
        out += line.dump() + "\n";
    }
    return out;
}

InputScriptParse InputScript::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    InputScriptParse result = Parse(text.str());
    if (!result.Events) result.Error = file.string() + ": " + result.Error;
    return result;
}

// Scales each axis on its own and flips y, because the script counts down from the top and
// InputState counts up from the bottom. On a 1080 x 1920 screen, (270, 700) becomes x = 270 / 540
// * 1080 = 540 and y = (960 - 700) / 960 * 1920 = 520.
Vec2 InputScript::ToScreen(Vec2 reference, Vec2 screen) {
    return {reference.x / ReferenceScreen.x * screen.x,
            (ReferenceScreen.y - reference.y) / ReferenceScreen.y * screen.y};
}

// Stops at the first event of a later frame, so the list must be in frame order. If calls skip
// from frame 10 to 12, the events of 11 are queued with those of 12.
void InputScript::QueueFrame(int64_t frame, InputState& input) {
    for (; _next < _events.size() && _events[_next].Frame <= frame; ++_next) Queue(_events[_next], input);
}

// The screen size is read for each event, so a resize affects the events queued after it.
void InputScript::Queue(const InputScriptEvent& e, InputState& input) {
    const Vec2 screen = input.ScreenSize();
    switch (e.Type) {
        case InputScriptEvent::Kind::PointerDown:
            input.QueuePointerDown(ToScreen(e.Position, screen));
            break;
        case InputScriptEvent::Kind::PointerMove:
            input.QueuePointerMove(ToScreen(e.Position, screen));
            break;
        case InputScriptEvent::Kind::PointerUp:
            input.QueuePointerUp(ToScreen(e.Position, screen));
            break;
        case InputScriptEvent::Kind::KeyDown:
            input.QueueKeyDown(e.Key);
            break;
        case InputScriptEvent::Kind::KeyUp:
            input.QueueKeyUp(e.Key);
            break;
    }
}

}  // namespace Platform
