/*
 * Converts a recording to and from text: one JSON header line, then the event lines that
 * InputScript writes and reads. Parse checks the header in steps and stops at the first failure,
 * returning a reason in place of a value. Load and Save wrap these two with file access. ToText
 * and Parse must change together, because Parse refuses header fields it does not know.
 */
#include "app/Recording.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <sstream>
#include <system_error>

namespace Crushline::App {
namespace {

using Json = nlohmann::json;

Json PrefsToJson(const Platform::PrefsValues& values) {
    Json out = Json::object();
    for (const auto& [key, value] : values) {
        // Each value is wrapped in an object naming its type, so an int 2 and a float 2 stay
        // distinct when read back. The last branch assumes PrefsUnknown, and std::get throws for
        // anything else, so a new value type needs its own branch here and in PrefsValueFromJson.
        if (const auto* i = std::get_if<int32_t>(&value))
            out[key] = {{"int", *i}};
        else if (const auto* f = std::get_if<float>(&value))
            out[key] = {{"float", *f}};
        else if (const auto* s = std::get_if<std::string>(&value))
            out[key] = {{"string", *s}};
        else
            out[key] = {{"unknown", std::get<Platform::PrefsUnknown>(value).Json}};
    }
    return out;
}

// One saved value as {"int": n}, {"float": x}, {"string": s} or {"unknown": json text}.
std::optional<Platform::PrefsValue> PrefsValueFromJson(const Json& value) {
    // Exactly one member is allowed, since two such as "int" and "float" together would leave the
    // type ambiguous.
    if (!value.is_object() || value.size() != 1) return std::nullopt;
    // The key and value are read through an iterator that lives here: a binding to the items
    // proxy's element would outlive the proxy.
    const auto entry = value.begin();
    const std::string& kind = entry.key();
    const Json& v = entry.value();
    if (kind == "int" && v.is_number_integer()) {
        // Read as 64 bits so the range can be checked before narrowing: 2147483648 is refused
        // instead of wrapping to a negative number.
        const auto n = v.get<int64_t>();
        if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
        return Platform::PrefsValue(static_cast<int32_t>(n));
    }
    // Whole numbers are accepted too, so {"float": 2} reads as 2.0f.
    if (kind == "float" && v.is_number() && std::isfinite(v.get<double>())) return Platform::PrefsValue(v.get<float>());
    if (kind == "string" && v.is_string()) return Platform::PrefsValue(v.get<std::string>());
    if (kind == "unknown" && v.is_string()) return Platform::PrefsValue(Platform::PrefsUnknown{v.get<std::string>()});
    return std::nullopt;
}

std::string Header(const std::string& what) {
    return "line 1: " + what;
}

}  // namespace

std::string Recording::ToText() const {
    Json header = Json::object();
    header["recording"] = Version;
    header["seed"] = Seed;
    header["frameSeconds"] = FrameSeconds;
    header["frames"] = Frames;
    header["cheats"] = Cheats;
    header["prefs"] = PrefsToJson(StartPrefs);
    // dump() without an indent stays on one line and escapes line breaks inside strings. Parse
    // relies on this when it cuts the header at the first newline.
    return header.dump() + "\n" + Platform::InputScript::Serialize(Events);
}

RecordingParse Recording::Parse(std::string_view text) {
    // Without a newline, end is npos and the whole text is taken as the header, giving a recording
    // with no events.
    const size_t end = text.find('\n');
    const std::string_view first = text.substr(0, end);
    Json header;
    try {
        header = Json::parse(first);
    } catch (const Json::exception&) {
        return {std::nullopt, Header("the first line must be the recording's header object")};
    }
    if (!header.is_object()) return {std::nullopt, Header("the first line must be the recording's header object")};
    // Checked before the unknown fields, so a file of another version is refused for its version
    // and not for a field that version may have added.
    if (!header.contains("recording") || header["recording"] != Version)
        return {std::nullopt, Header("\"recording\" must be " + std::to_string(Version))};
    for (const auto& [key, value] : header.items()) {
        (void)value;
        // Refusing unknown names catches a misspelled optional field, such as "cheat", which would
        // otherwise quietly leave the default. A new header field must be added to this list.
        if (key != "recording" && key != "seed" && key != "frameSeconds" && key != "frames" && key != "cheats" &&
            key != "prefs")
            return {std::nullopt, Header("unknown field \"" + key + "\"")};
    }
    Recording r;
    // The JSON type must be an unsigned integer: 7 passes, while -7 and 7.0 are refused.
    if (!header.contains("seed") || !header["seed"].is_number_unsigned())
        return {std::nullopt, Header("\"seed\" must be a whole number >= 0")};
    r.Seed = header["seed"].get<uint64_t>();
    if (!header.contains("frameSeconds") || !header["frameSeconds"].is_number())
        return {std::nullopt, Header("\"frameSeconds\" must be a number")};
    r.FrameSeconds = header["frameSeconds"].get<float>();
    // Compared after narrowing to float, the type of the bounds, so 0.001 itself passes. The
    // negated form would also refuse a NaN.
    if (!(r.FrameSeconds >= 0.001f && r.FrameSeconds <= 0.25f))
        return {std::nullopt, Header("\"frameSeconds\" must lie in 0.001..0.25")};
    if (!header.contains("frames") || !header["frames"].is_number_unsigned())
        return {std::nullopt, Header("\"frames\" must be a whole number >= 0")};
    r.Frames = header["frames"].get<int64_t>();
    // Optional, as is "prefs": when absent, the member's default stays (no cheats, no saved
    // values).
    if (header.contains("cheats")) {
        if (!header["cheats"].is_boolean()) return {std::nullopt, Header("\"cheats\" must be true or false")};
        r.Cheats = header["cheats"].get<bool>();
    }
    if (header.contains("prefs")) {
        if (!header["prefs"].is_object()) return {std::nullopt, Header("\"prefs\" must be an object")};
        for (const auto& [key, value] : header["prefs"].items()) {
            std::optional<Platform::PrefsValue> v = PrefsValueFromJson(value);
            if (!v)
                return {std::nullopt, Header("saved value \"" + key +
                                             "\" must be {\"int\": n}, {\"float\": x}, {\"string\": s} or "
                                             "{\"unknown\": json}")};
            r.StartPrefs.emplace(key, std::move(*v));
        }
    }
    // The header's line stays as a blank line, so that the events' line numbers are the file's.
    std::string events = end == std::string_view::npos ? std::string() : "\n" + std::string(text.substr(end + 1));
    Platform::InputScriptParse script = Platform::InputScript::Parse(events);
    if (!script.Events) return {std::nullopt, script.Error};
    // Frames count from 0, so a recording of 3600 frames may hold events on frames 0 to 3599. An
    // event past the end would never be reached by a replay of that length.
    for (const Platform::InputScriptEvent& e : *script.Events)
        if (e.Frame >= r.Frames)
            return {std::nullopt, "line " + std::to_string(e.Line) + ": frame " + std::to_string(e.Frame) +
                                      " lies past the recording's " + std::to_string(r.Frames) + " frames"};
    r.Events = std::move(*script.Events);
    return {std::move(r), {}};
}

RecordingParse Recording::Load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {std::nullopt, "cannot read " + file.string()};
    std::ostringstream text;
    text << in.rdbuf();
    RecordingParse parse = Parse(text.str());
    if (!parse.Value) parse.Error = file.string() + ": " + parse.Error;
    return parse;
}

bool Recording::Save(const std::filesystem::path& file, std::string& error) const {
    const std::filesystem::path temporary = file.string() + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        // The flush brings out write errors still held back by buffering, so a failed write is
        // noticed before the rename and an earlier file under the final name stays as it was. The
        // block closes the stream before the rename.
        if (!(out << ToText()) || !out.flush()) {
            error = "cannot write " + temporary.string();
            return false;
        }
    }
    std::error_code ec;
    // The error_code form reports a failure through the return value instead of throwing. The
    // temporary file stands in the target's own folder, so the rename need not move data
    // elsewhere.
    std::filesystem::rename(temporary, file, ec);
    if (ec) {
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

}  // namespace Crushline::App
