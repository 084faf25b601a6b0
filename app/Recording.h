// Recording: what a run needs to be played again exactly — the seed, the frame length, the number
// of frames, the saved progress it started from and every pointer and key event by frame. The file
// is the --input JSON Lines format with one header line in front:
//   {"recording": 1, "seed": 7, "frameSeconds": 0.0166..., "frames": 3600, "cheats": false,
//    "prefs": {"Level": {"int": 0}, "Money": {"int": 12}}}
#pragma once

#include "platform/input/InputScript.h"
#include "platform/prefs/PrefsValue.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Crushline::App {

struct RecordingParse;

struct Recording {
    /// The version written in the header; other versions are refused.
    static constexpr int Version = 1;

    uint64_t Seed = 0;
    /// The fixed frame length the run stepped with (seconds).
    float FrameSeconds = 1.f / 60.f;
    /// Frames the run ran; a replay runs exactly as many.
    int64_t Frames = 0;
    /// Whether the run had the debug cheat menu.
    bool Cheats = false;
    /// The saved progress when the first frame began (after --start-level was stored).
    Platform::PrefsValues StartPrefs;
    /// Pointer and key events in frame order (reference-screen pixels, origin top-left).
    std::vector<Platform::InputScriptEvent> Events;

    /// The file's text: the header line, then one line per event.
    [[nodiscard]] std::string ToText() const;
    /// Reads the text ToText writes. The header must be the first line; the events follow the
    /// rules of InputScript::Parse, and none may lie at or past `frames`.
    [[nodiscard]] static RecordingParse Parse(std::string_view text);
    /// Reads and parses a file; the error names the file when it cannot be read.
    [[nodiscard]] static RecordingParse Load(const std::filesystem::path& file);
    /// Writes the file (through a temporary file and a rename); false with `error` set on failure.
    [[nodiscard]] bool Save(const std::filesystem::path& file, std::string& error) const;
};

/// A parsed recording, or the reason it was refused ("line 1: ...").
struct RecordingParse {
    std::optional<Recording> Value;
    std::string Error;
};

}  // namespace Crushline::App
