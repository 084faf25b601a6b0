// Font: the game's text face (DejaVu Sans) baked once into a glyph atlas of printable ASCII, and
// the layout of a line of text into glyph quads. CPU only; the GPU backend uploads the atlas.
#pragma once

#include "platform/math/MathTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace Platform {

class Font {
public:
    /// One laid-out glyph: a rectangle in font units (origin at the pen's start, +y up) and its
    /// atlas rectangle (u0, v0, u1, v1), v growing downwards in the atlas image.
    struct Glyph {
        Vec2 Min, Max;
        Vec4 Uv;
    };

    /// The shared font, baked on first use. Throws std::runtime_error naming the font file when it is missing.
    [[nodiscard]] static const Font& Default();

    /// Atlas side in pixels and its alpha values (row 0 at the top).
    [[nodiscard]] int AtlasSize() const { return _atlasSize; }
    [[nodiscard]] const std::vector<uint8_t>& Atlas() const { return _atlas; }
    /// Height of a capital letter in font units; scale glyphs by size / CapHeight().
    [[nodiscard]] float CapHeight() const { return _capHeight; }
    /// An atlas point inside a block of fully opaque texels: plain quads drawn at it through the
    /// atlas look untextured, so they share a batch with the text around them.
    [[nodiscard]] Vec2 WhiteUv() const { return _whiteUv; }
    /// Distance between baselines in font units.
    [[nodiscard]] float LineHeight() const { return _lineHeight; }
    /// Glyphs of one line (characters outside printable ASCII are skipped); `width` gets the advance.
    [[nodiscard]] std::vector<Glyph> Layout(std::string_view line, float& width) const;
    /// The same into `out` (cleared first), whose storage is kept: for per-frame layout.
    void Layout(std::string_view line, float& width, std::vector<Glyph>& out) const;

private:
    Font();
    int _atlasSize = 512;
    std::vector<uint8_t> _atlas;
    std::vector<uint8_t> _bakedChars;  // stbtt_bakedchar records
    float _capHeight = 1.f;
    float _lineHeight = 1.f;
    Vec2 _whiteUv{0, 0};
};

}  // namespace Platform
