// PrefsFormat: the text of the preference file, one JSON object of key -> value. Ints are written as
// JSON integers and floats always with a fraction or exponent, so the type of every key survives a
// round trip. Pure functions without logging or file access (the fuzz target drives Parse directly).
#pragma once

#include "platform/prefs/PrefsValue.h"

#include <optional>
#include <string>
#include <string_view>

namespace Platform {

/// The outcome of reading a preference file's text.
struct PrefsParseResult {
    /// The values, or empty when the text is not a preference file.
    std::optional<PrefsValues> Values;
    /// Why the text could not be read (empty on success).
    std::string Error;
};

class PrefsFormat {
public:
    /// Reads the text of a preference file. Any text that is not one JSON object fails with a reason;
    /// inside the object, integers within 32 bits read as ints, finite numbers within float range as
    /// floats, strings as strings, and everything else as PrefsUnknown.
    [[nodiscard]] static PrefsParseResult Parse(std::string_view text);
    /// The file text for the values (pretty-printed, keys in order, ending in a newline). Float values
    /// must be finite and strings valid UTF-8 (the store refuses others before they get here).
    [[nodiscard]] static std::string Serialize(const PrefsValues& values);
    /// True when the text is valid UTF-8 (JSON can only hold such text).
    [[nodiscard]] static bool IsValidUtf8(std::string_view text);
};

}  // namespace Platform
