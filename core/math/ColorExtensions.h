// ColorExtensions: colour alpha and hexadecimal text.
#pragma once

#include "platform/math/MathTypes.h"

#include <string>
#include <string_view>

namespace Core {

class ColorExtensions {
public:
    /// The colour with its alpha replaced.
    [[nodiscard]] static Platform::Rgba SetColotAlpha(Platform::Rgba color, float alpha);
    /// "RRGGBBAA": each channel times 255, rounded and limited to 0..255, in upper-case hex, no "#".
    [[nodiscard]] static std::string ToHex(Platform::Rgba color);
    /// Parses "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or a basic HTML colour name (case-insensitive).
    /// Text that cannot be parsed yields transparent black (0, 0, 0, 0).
    [[nodiscard]] static Platform::Rgba ToColor(std::string_view hex);
};

}  // namespace Core
