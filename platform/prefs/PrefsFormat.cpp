#include "platform/prefs/PrefsFormat.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace Platform {
namespace {

using Json = nlohmann::json;

// Deeper nesting than this is refused: the values are flat, and nlohmann's writer recurses, so a
// hostile file must not be able to exhaust the stack.
constexpr int MaxDepth = 64;

struct TooDeep : std::runtime_error {
    TooDeep() : std::runtime_error("values are nested more than 64 levels deep") {}
};

PrefsValue ReadValue(const Json& j) {
    switch (j.type()) {
        case Json::value_t::number_integer: {
            int64_t v = j.get<int64_t>();
            if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())
                return static_cast<int32_t>(v);
            break;
        }
        case Json::value_t::number_unsigned: {
            uint64_t v = j.get<uint64_t>();
            if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(v);
            break;
        }
        case Json::value_t::number_float: {
            // Doubles up to the rounding boundary above FLT_MAX read as the nearest float ("3.4028235e+38"
            // is FLT_MAX's shortest text but lies just above it); larger ones would overflow.
            constexpr double roundsToInfinity = 0x1.ffffffp+127;
            const double v = j.get<double>();
            const double magnitude = std::fabs(v);
            if (!(magnitude < roundsToInfinity)) break;
            constexpr double floatMax = std::numeric_limits<float>::max();
            return magnitude > floatMax ? static_cast<float>(std::copysign(floatMax, v)) : static_cast<float>(v);
        }
        case Json::value_t::string:
            return j.get<std::string>();
        default:
            break;
    }
    return PrefsUnknown{j.dump(-1, ' ', false, Json::error_handler_t::replace)};
}

// The double whose shortest text is the float's shortest text, so that 0.1f is written "0.1" and not
// "0.10000000149011612"; falls back to the exact value when that would not read back as the same float.
double ReadableDouble(float f) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer) - 1, f);
    if (ec != std::errc()) return static_cast<double>(f);
    *end = '\0';
    double d = std::strtod(buffer, nullptr);
    return static_cast<float>(d) == f ? d : static_cast<double>(f);
}

}  // namespace

PrefsParseResult PrefsFormat::Parse(std::string_view text) {
    PrefsParseResult result;
    Json root;
    try {
        Json::parser_callback_t limitDepth = [](int depth, Json::parse_event_t, Json&) {
            if (depth > MaxDepth) throw TooDeep();
            return true;
        };
        root = Json::parse(text.begin(), text.end(), limitDepth);
    } catch (const std::exception& e) {
        // The parser quotes the text it last read, which may be a whole damaged file: keep it short.
        constexpr size_t maxReason = 240;
        result.Error = e.what();
        if (result.Error.size() > maxReason) result.Error = result.Error.substr(0, maxReason) + "...";
        return result;
    }
    if (!root.is_object()) {
        result.Error = "the file does not hold a JSON object";
        return result;
    }
    PrefsValues values;
    for (auto it = root.begin(); it != root.end(); ++it) values.insert_or_assign(it.key(), ReadValue(it.value()));
    result.Values = std::move(values);
    return result;
}

std::string PrefsFormat::Serialize(const PrefsValues& values) {
    Json root = Json::object();
    for (const auto& [key, value] : values) {
        Json& slot = root[key];
        if (const auto* i = std::get_if<int32_t>(&value))
            slot = *i;
        else if (const auto* f = std::get_if<float>(&value))
            slot = ReadableDouble(*f);
        else if (const auto* s = std::get_if<std::string>(&value))
            slot = *s;
        else
            slot = Json::parse(std::get<PrefsUnknown>(value).Json, nullptr, false);
        if (slot.is_discarded()) slot = nullptr;
    }
    return root.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
}

bool PrefsFormat::IsValidUtf8(std::string_view text) {
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra;
        uint32_t cp;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr uint32_t MinOf[4] = {0, 0x80, 0x800, 0x10000};
        if (cp < MinOf[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += extra + 1;
    }
    return true;
}

}  // namespace Platform
