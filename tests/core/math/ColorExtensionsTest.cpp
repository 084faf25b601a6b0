// Colour helpers: hex text both ways, rounding and limiting of channels, names and bad text.
#include "core/math/ColorExtensions.h"

#include <gtest/gtest.h>

namespace {

using Core::ColorExtensions;
using Platform::Rgba;

// Converts colours to hex text and back through tables of cases. ToHex writes eight upper-case
// digits, alpha last and without a "#", whereas ToColor requires the "#" for hex and otherwise
// looks for a colour name. Text it cannot read gives transparent black instead of an error.
TEST(ColorExtensionsTest, ToHex) {
    struct Case {
        Rgba color;
        const char* hex;
    };
    const Case cases[] = {
        {{1, 0, 0, 1}, "FF0000FF"},
        {{0, 0, 0, 0}, "00000000"},
        {{0.5f, 0.25f, 0.75f, 1}, "8040BFFF"},  // 127.5 rounds to 128
        {{2, -1, 0.001f, 0.999f}, "FF0000FF"},  // rounded, and limited to 0..255
    };
    for (const Case& c : cases) EXPECT_EQ(ColorExtensions::ToHex(c.color), c.hex);
}

TEST(ColorExtensionsTest, ToColor) {
    struct Case {
        const char* text;
        Rgba expected;
    };
    // Short forms double each digit, so "8" becomes 0x88 = 136. Without alpha digits the colour is
    // opaque.
    const Case cases[] = {
        {"#FF8000", {1, 128 / 255.f, 0, 1}},
        {"#ff800080", {1, 128 / 255.f, 0, 128 / 255.f}},
        {"#F80", {1, 136 / 255.f, 0, 1}},
        {"#F808", {1, 136 / 255.f, 0, 136 / 255.f}},
        {"Red", {1, 0, 0, 1}},
        {"white", {1, 1, 1, 1}},
        {"#12345", {0, 0, 0, 0}},
        {"#GG0000", {0, 0, 0, 0}},
        {"FF0000", {0, 0, 0, 0}},  // no "#" and not a name
        {"", {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        const Rgba r = ColorExtensions::ToColor(c.text);
        EXPECT_FLOAT_EQ(r.r, c.expected.r) << c.text;
        EXPECT_FLOAT_EQ(r.g, c.expected.g) << c.text;
        EXPECT_FLOAT_EQ(r.b, c.expected.b) << c.text;
        EXPECT_FLOAT_EQ(r.a, c.expected.a) << c.text;
    }
    // Survives exactly because a channel n becomes n / 255 and ToHex rounds it back to n.
    EXPECT_EQ(ColorExtensions::ToHex(ColorExtensions::ToColor("#12AB34CD")), "12AB34CD");
    EXPECT_EQ(ColorExtensions::SetColotAlpha({0.1f, 0.2f, 0.3f, 1}, 0.5f), Rgba(0.1f, 0.2f, 0.3f, 0.5f));
}

}  // namespace
