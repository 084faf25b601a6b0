/*
 * Converts colours to hexadecimal text and back. ToHex turns float channels into bytes through
 * Channel; ToColor reads either a name from a fixed table or the digits after "#". A failed parse
 * gives the same colour as "#00000000", so callers cannot tell the two apart.
 */
#include "core/math/ColorExtensions.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <optional>
#include <utility>

namespace Core {

using Platform::Rgba;

namespace {

// An input of 0.5 gives 127.5, rounded to 128 (80 in hex). The limits are applied while the value
// is still a float, because casting an out-of-range float to int is undefined.
int Channel(float v) {
    const float scaled = std::round(v * 255.f);
    if (!(scaled >= 0.f)) return 0;  // also NaN
    return static_cast<int>(std::min(scaled, 255.f));
}

std::optional<int> HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

// The colour names HTML shares with most engines' colour parsers.
constexpr std::pair<const char*, Rgba> Names[] = {
    {"red", {1, 0, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"aqua", {0, 1, 1, 1}},
    {"blue", {0, 0, 1, 1}},
    {"darkblue", {0, 0, 160 / 255.f, 1}},
    {"lightblue", {173 / 255.f, 216 / 255.f, 230 / 255.f, 1}},
    {"purple", {128 / 255.f, 0, 128 / 255.f, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"lime", {0, 1, 0, 1}},
    {"fuchsia", {1, 0, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"silver", {192 / 255.f, 192 / 255.f, 192 / 255.f, 1}},
    {"grey", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"gray", {128 / 255.f, 128 / 255.f, 128 / 255.f, 1}},
    {"black", {0, 0, 0, 1}},
    {"orange", {1, 165 / 255.f, 0, 1}},
    {"brown", {165 / 255.f, 42 / 255.f, 42 / 255.f, 1}},
    {"maroon", {128 / 255.f, 0, 0, 1}},
    {"green", {0, 128 / 255.f, 0, 1}},
    {"olive", {128 / 255.f, 128 / 255.f, 0, 1}},
    {"navy", {0, 0, 128 / 255.f, 1}},
    {"teal", {0, 128 / 255.f, 128 / 255.f, 1}},
};

}  // namespace

// Alpha is stored as given, even outside 0..1; ToHex limits it on output.
Rgba ColorExtensions::SetColotAlpha(Rgba color, float alpha) {
    return {color.r, color.g, color.b, alpha};
}

std::string ColorExtensions::ToHex(Rgba color) {
    // Room for eight digits and the terminating zero; Channel's 0..255 range keeps each %02X at
    // two digits.
    char text[9];
    std::snprintf(text, sizeof(text), "%02X%02X%02X%02X", Channel(color.r), Channel(color.g), Channel(color.b),
                  Channel(color.a));
    return text;
}

Rgba ColorExtensions::ToColor(std::string_view hex) {
    const Rgba none{0, 0, 0, 0};
    // Must come before hex[0], which is undefined on an empty view.
    if (hex.empty()) return none;
    if (hex[0] != '#') {
        std::string lower(hex);
        // std::tolower is undefined for negative values other than EOF, and a plain char can be
        // negative, hence the unsigned cast.
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        for (const auto& [name, color] : Names)
            if (lower == name) return color;
        return none;
    }
    const std::string_view digits = hex.substr(1);
    const size_t n = digits.size();
    if (n != 3 && n != 4 && n != 6 && n != 8) return none;
    const size_t width = n <= 4 ? 1 : 2;
    // Alpha starts at 1 and stays there for 3 or 6 digits, which fill only the first three
    // channels.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < n / width; ++i) {
        int value = 0;
        for (size_t k = 0; k < width; ++k) {
            std::optional<int> d = HexDigit(digits[i * width + k]);
            if (!d) return none;
            // In "#FF8800" the second pair gives 8, then 8 * 16 + 8 = 136, stored as 136/255.
            value = value * 16 + *d;
        }
        if (width == 1) value *= 17;  // "#F80" is "#FF8800"
        channels[i] = static_cast<float>(value) / 255.f;
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

}  // namespace Core
