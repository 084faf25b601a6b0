// InputScript: pointer and key events by frame number, read from a JSON Lines file, fed to the
// engine's InputState the way a device would feed them (flow tests, bug reports, replays).
// One object per line: {"frame": 30, "pointer": "down", "x": 270, "y": 700} ("move", "up"), or
// {"frame": 40, "key": "Up", "down": true}. x and y are pixels of the default 540 x 960 screen with
// the origin at the top-left; they are scaled to the real screen when queued.
#pragma once

#include "platform/input/InputState.h"
#include "platform/math/MathTypes.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

struct InputScriptEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp };
    /// The zero-based frame in which the event is sampled (Time::FrameCount() of that frame).
    int64_t Frame = 0;
    Kind Type = Kind::PointerDown;
    /// Pointer events: pixels of the 540 x 960 reference screen, origin top-left.
    Vec2 Position{0, 0};
    /// Key events: the engine's key name ("Up", "W", "Space").
    std::string Key;
    /// 1-based line of the file.
    int Line = 0;

    bool operator==(const InputScriptEvent&) const = default;
};

class InputScript;

/// A parsed script, or the reason it was refused ("line 3: ...").
struct InputScriptParse {
    std::optional<std::vector<InputScriptEvent>> Events;
    std::string Error;
};

class InputScript {
public:
    /// The screen the script's coordinates refer to.
    static constexpr Vec2 ReferenceScreen{540, 960};

    /// Reads JSON Lines text. Blank lines are skipped; every other line must be one event object
    /// with an integer "frame" (>= 0, never below the line before) and either "pointer" ("down",
    /// "move", "up") with x in 0..540 and y in 0..960, or "key" (a name) with "down" (true/false).
    /// A pointer goes down only while up and up only while down. Nothing else is accepted.
    [[nodiscard]] static InputScriptParse Parse(std::string_view text);
    /// One line per event in the form Parse reads (the inverse of Parse, line numbers aside).
    [[nodiscard]] static std::string Serialize(const std::vector<InputScriptEvent>& events);
    /// Reads and parses a file; the error names the file when it cannot be read.
    [[nodiscard]] static InputScriptParse Load(const std::filesystem::path& file);

    InputScript() = default;
    explicit InputScript(std::vector<InputScriptEvent> events) : _events(std::move(events)) {}

    /// Queues the events of `frame` (and any of earlier frames not yet queued) into `input`, in
    /// file order, scaled from the reference screen to the input's screen size.
    void QueueFrame(int64_t frame, InputState& input);
    /// Queues one event into `input` now, scaled from the reference screen to the input's screen size
    /// (the path of QueueFrame, for drivers that make their events as they go).
    static void Queue(const InputScriptEvent& event, InputState& input);
    /// True once every event has been queued.
    [[nodiscard]] bool Finished() const { return _next >= _events.size(); }
    [[nodiscard]] const std::vector<InputScriptEvent>& Events() const { return _events; }

    /// A reference-screen point (origin top-left) in pixels of `screen` (origin bottom-left).
    [[nodiscard]] static Vec2 ToScreen(Vec2 reference, Vec2 screen);

private:
    std::vector<InputScriptEvent> _events;
    size_t _next = 0;
};

}  // namespace Platform
