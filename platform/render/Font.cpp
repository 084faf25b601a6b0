/*
 * Bakes the glyphs into an atlas in the constructor, then lays out lines from the recorded glyph
 * boxes without reading the font file again. Sizes stay in pixels at the bake height, so callers
 * scale quads, line height and width by the same factor. After construction nothing in the font
 * changes, and Layout writes only to its caller's arguments.
 */
#include "platform/render/Font.h"

#include <stb_truetype.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace Platform {
namespace {
constexpr const char* FontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr int FirstChar = 32;
// Codes 32 to 126, space to tilde.
constexpr int CharCount = 95;
constexpr float BakePixels = 48.f;
}  // namespace

// The static is built once even when threads race for it; if the constructor throws, the next call
// tries again.
const Font& Font::Default() {
    static const Font font;
    return font;
}

Font::Font() {
    std::ifstream in(FontFile, std::ios::binary);
    if (!in) throw std::runtime_error(std::string("Font: cannot read the font file ") + FontFile);
    std::vector<unsigned char> ttf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    _atlas.assign(size_t(_atlasSize) * _atlasSize, 0);
    _bakedChars.resize(sizeof(stbtt_bakedchar) * CharCount);
    auto* chars = reinterpret_cast<stbtt_bakedchar*>(_bakedChars.data());
    if (stbtt_BakeFontBitmap(ttf.data(), 0, BakePixels, _atlas.data(), _atlasSize, _atlasSize, FirstChar, CharCount,
                             chars) == 0)
        throw std::runtime_error(std::string("Font: cannot bake ") + FontFile);
    // The glyphs fill the atlas from the top; a corner block at the bottom right stays free for white.
    constexpr int Block = 4;
    const int corner = _atlasSize - Block;
    for (int y = corner; y < _atlasSize; ++y)
        for (int x = corner; x < _atlasSize; ++x) {
            uint8_t& texel = _atlas[size_t(y) * size_t(_atlasSize) + size_t(x)];
            if (texel != 0) throw std::runtime_error("Font: the glyphs leave no room for the white block");
            texel = 255;
        }
    // The centre of the block, (508 + 2) / 512, lies two texels from its edges, so filtered
    // sampling still reads only white.
    _whiteUv = Vec2(float(corner) + Block * 0.5f) / float(_atlasSize);
    stbtt_fontinfo info;
    stbtt_InitFont(&info, ttf.data(), stbtt_GetFontOffsetForIndex(ttf.data(), 0));
    float scale = stbtt_ScaleForPixelHeight(&info, BakePixels);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // Descent is negative in stb_truetype for parts below the baseline, so subtracting it adds to
    // the height.
    _lineHeight = float(ascent - descent + gap) * scale;
    int x0, y0, x1, y1;
    stbtt_GetCodepointBox(&info, 'H', &x0, &y0, &x1, &y1);
    _capHeight = float(y1) * scale;
}

std::vector<Font::Glyph> Font::Layout(std::string_view line, float& width) const {
    std::vector<Glyph> out;
    Layout(line, width, out);
    return out;
}

void Font::Layout(std::string_view line, float& width, std::vector<Glyph>& out) const {
    out.clear();
    const auto* chars = reinterpret_cast<const stbtt_bakedchar*>(_bakedChars.data());
    float x = 0, y = 0;
    for (char ch : line) {
        // Each byte of a multi-byte UTF-8 character is above 127, so the whole character is
        // skipped without moving the pen.
        int c = static_cast<unsigned char>(ch);
        if (c < FirstChar || c >= FirstChar + CharCount) continue;
        stbtt_aligned_quad q;
        // Moves x on by the glyph's advance, so that after the last character x is the width of
        // the line.
        stbtt_GetBakedQuad(chars, _atlasSize, _atlasSize, c - FirstChar, &x, &y, &q, 1);
        if (q.x1 <= q.x0 || q.y1 <= q.y0) continue;  // spaces only advance the pen
        // stb lays out with +y down; flip to +y up around the baseline.
        out.push_back({{q.x0, -q.y1}, {q.x1, -q.y0}, {q.s0, q.t0, q.s1, q.t1}});
    }
    width = x;
}

}  // namespace Platform
