// Text: a label in the game's font (DejaVu Sans), drawn as glyph quads of the renderer's font
// atlas. Lines are split at "\n"; nothing wraps and the size is never fitted to the rectangle.
#pragma once

#include "platform/ui/Graphic.h"

#include <string>

namespace Platform {

PLATFORM_ENUM(TextAlignment, UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft,
              LowerCenter, LowerRight)

class Text : public Graphic {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] const std::string& GetText() const { return _text; }
    void SetText(std::string text) { _text = std::move(text); }
    /// Distance between baselines in canvas units (at line spacing 1).
    [[nodiscard]] float FontSize() const { return _fontSize; }
    void SetFontSize(float size) { _fontSize = size; }
    [[nodiscard]] TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment a) { _alignment = a; }
    [[nodiscard]] float LineSpacing() const { return _lineSpacing; }
    void SetLineSpacing(float s) { _lineSpacing = s; }

    /// Width of the widest line in canvas units.
    [[nodiscard]] float PreferredWidth() const;
    /// Height of all lines in canvas units.
    [[nodiscard]] float PreferredHeight() const;
    /// Number of lines ("\n" separates them).
    [[nodiscard]] int LineCount() const;

    void Emit(UiDrawList& out, const UiBox& pixelBox, float alpha, float pixelsPerUnit) const override;

private:
    std::string _text;
    float _fontSize = 40.f;
    TextAlignment _alignment = TextAlignment::UpperLeft;
    float _lineSpacing = 1.f;
};

}  // namespace Platform
