/*
 * Measures text and turns it into one quad per laid-out glyph, using the default font. Both start
 * from Lines, which splits at newlines only: long lines are neither wrapped nor cut to the box.
 * The preferred sizes are in canvas units, while Emit also multiplies by the canvas scale to get
 * pixels.
 */
#include "platform/ui/Text.h"

#include "platform/render/Font.h"
#include "platform/render/RenderFrame.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Text);

void Text::Reflect(TypeBuilder& b) {
    Graphic::Reflect(b);
    b.Field("_text", &Text::_text)
        .Field("_fontSize", &Text::_fontSize)
        .Field("_alignment", &Text::_alignment)
        .Field("_lineSpacing", &Text::_lineSpacing);
}

namespace {
// Empty text gives one empty line, and a trailing newline adds another: "a\n" has two. The views
// point into `text`, which must outlive them unchanged.
std::vector<std::string_view> Lines(const std::string& text) {
    std::vector<std::string_view> lines;
    std::string_view rest = text;
    while (true) {
        size_t nl = rest.find('\n');
        lines.push_back(rest.substr(0, nl));
        if (nl == std::string_view::npos) break;
        rest.remove_prefix(nl + 1);
    }
    return lines;
}
}  // namespace

int Text::LineCount() const {
    return static_cast<int>(Lines(_text).size());
}

float Text::PreferredWidth() const {
    const Font& font = Font::Default();
    float widest = 0;
    for (std::string_view line : Lines(_text)) {
        float w = 0;
        (void)font.Layout(line, w);
        widest = std::max(widest, w);
    }
    // Layout measures in font units, where a line is LineHeight tall; this brings the width to the
    // font size.
    return widest * _fontSize / font.LineHeight();
}

float Text::PreferredHeight() const {
    return float(LineCount()) * _fontSize * _lineSpacing;
}

void Text::Emit(UiDrawList& out, const UiBox& box, float alpha, float ppu) const {
    if (_text.empty() || _fontSize <= 0) return;
    const Font& font = Font::Default();
    const float scale = _fontSize * ppu / font.LineHeight();  // font units to pixels
    const float advance = _fontSize * ppu * _lineSpacing;
    const float cap = font.CapHeight() * scale;
    const std::vector<std::string_view> lines = Lines(_text);
    const float blockHeight = advance * float(lines.size());
    const int a = static_cast<int>(_alignment);
    // The alignment's enum order matters: value 5 gives column 2 and row 1, middle right.
    const int column = a % 3;  // 0 left, 1 centre, 2 right
    const int row = a / 3;     // 0 upper, 1 middle, 2 lower
    float top = box.Max.y;
    if (row == 1) top = box.Center().y + blockHeight * 0.5f;
    // The block is placed by its top edge, so lower alignment raises the top by the block's height
    // to rest the last slot on the box's bottom.
    if (row == 2) top = box.Min.y + blockHeight;
    const Rgba color = DrawColor(alpha);
    for (size_t i = 0; i < lines.size(); ++i) {
        float width = 0;
        std::vector<Font::Glyph> glyphs = font.Layout(lines[i], width);
        width *= scale;
        float x = box.Min.x;
        if (column == 1) x = box.Center().x - width * 0.5f;
        if (column == 2) x = box.Max.x - width;
        // The capital height sits in the middle of each line's slot.
        const float slotTop = top - advance * float(i);
        // With an advance of 40 and capitals 20 tall, the baseline lies 30 below the slot's top,
        // leaving 10 above the capitals and 10 below.
        const float baseline = slotTop - (advance + cap) * 0.5f;
        for (const Font::Glyph& g : glyphs) {
            // Atlas v grows downwards: the glyph's bottom edge reads v1, its top v0.
            out.Quads.push_back({{x + g.Min.x * scale, baseline + g.Min.y * scale},
                                 {x + g.Max.x * scale, baseline + g.Max.y * scale},
                                 color,
                                 FontTextureName,
                                 {g.Uv.x, g.Uv.w, g.Uv.z, g.Uv.y}});
        }
    }
}

}  // namespace Platform
