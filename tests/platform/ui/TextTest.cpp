// Text labels: glyph quads from the font atlas, alignment in the rectangle, lines split at "\n",
// and the read-only text field with its placeholder.
#include "platform/render/RenderFrame.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UiService.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace Platform;
using Testing::MakeCanvas;
using Testing::MakeRect;

// Holds one label, 600 by 300 units, in the middle of the canvas. The members initialise each
// other in order of declaration: canvas, rectangle, then text.
class TextTest : public Testing::EngineTest {
protected:
    TextTest() { Engine().Input().SetScreenSize({1080, 1920}); }
    Canvas& canvas = MakeCanvas();
    UiRect& rect = MakeRect(canvas, "label", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 300});
    Text& text = rect.GetObject().AddComponent<Text>();

    // Returns the box around all quads of the draw list, in pixels. The start box is inverted so
    // that the first quad sets every side; with no quads it stays inverted. Other drawn elements
    // would widen it, so the label must be the only one.
    UiBox Bounds() {
        UiDrawList l = UiService::Instance().BuildDrawList();
        UiBox b{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const UiQuad& q : l.Quads) {
            b.Min = glm::min(b.Min, q.Min);
            b.Max = glm::max(b.Max, q.Max);
        }
        return b;
    }
};

TEST_F(TextTest, GlyphQuadsComeFromTheFontAtlasAndSkipSpaces) {
    text.SetText("AB C");
    text.SetColor({1, 0, 0, 0.5f});
    UiDrawList l = UiService::Instance().BuildDrawList();
    // Four characters give three quads, because the space draws nothing.
    ASSERT_EQ(l.Quads.size(), 3u);
    for (const UiQuad& q : l.Quads) {
        EXPECT_EQ(q.Texture, FontTextureName);
        EXPECT_FLOAT_EQ(q.Color.a, 0.5f);
        EXPECT_GT(q.Max.x, q.Min.x);
        // Atlas rows grow downwards, so the glyph's bottom reads the larger v.
        EXPECT_GT(q.Uv.y, q.Uv.w);
    }
    // Neighbouring glyphs may overlap by less than one pixel.
    EXPECT_LT(l.Quads[0].Max.x, l.Quads[1].Min.x + 1.f);
    text.SetText("");
    EXPECT_TRUE(UiService::Instance().BuildDrawList().Quads.empty());
}

TEST_F(TextTest, AlignmentPlacesTheBlockInsideTheRectangle) {
    text.SetText("Level 12");
    text.SetFontSize(60);
    const float width = text.PreferredWidth();
    EXPECT_GT(width, 100.f);
    EXPECT_LT(width, 400.f);
    // The rectangle spans x 240..840, y 810..1110 on this screen.
    text.SetAlignment(TextAlignment::UpperLeft);
    UiBox b = Bounds();
    EXPECT_NEAR(b.Min.x, 240.f, 8.f);
    EXPECT_LE(b.Max.y, 1110.f);
    // The top of the glyphs has to lie within one font size of the rectangle's upper edge, that
    // is, in the first line.
    EXPECT_GT(b.Max.y, 1110.f - 60.f);
    text.SetAlignment(TextAlignment::MiddleCenter);
    b = Bounds();
    EXPECT_NEAR(b.Center().x, 540.f, 4.f);
    EXPECT_NEAR(b.Center().y, 960.f, 8.f);
    text.SetAlignment(TextAlignment::LowerRight);
    b = Bounds();
    EXPECT_NEAR(b.Max.x, 840.f, 8.f);
    EXPECT_GE(b.Min.y, 810.f - 15.f);  // descenders may dip a little below the last line's slot
}

TEST_F(TextTest, NewlinesMakeLinesAndTheBlockGrowsDownwards) {
    text.SetText("one");
    text.SetFontSize(50);
    const UiBox single = Bounds();
    text.SetText("one\ntwo\nthree");
    EXPECT_EQ(text.LineCount(), 3);
    // Each line takes exactly the font size: 3 * 50 = 150.
    EXPECT_FLOAT_EQ(text.PreferredHeight(), 150.f);
    const UiBox triple = Bounds();
    EXPECT_NEAR(triple.Max.y, single.Max.y, 1.f);
    // The top edge stays while two more lines of 50 push the bottom down by about 100; the
    // tolerance allows for different glyph shapes in the last line.
    EXPECT_NEAR(single.Min.y - triple.Min.y, 100.f, 15.f);
}

TEST_F(TextTest, TextFieldShowsItsTextOrThePlaceholder) {
    auto& placeholderRect = MakeRect(canvas, "placeholder", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {600, 300});
    Text& placeholder = placeholderRect.GetObject().AddComponent<Text>();
    placeholder.SetText("Enter...");
    SceneObject& fieldObj = SceneObject::Create("field", &canvas.GetTransform());
    // The object stays inactive until the field has been given its label and placeholder.
    fieldObj.SetActive(false);
    auto& field = fieldObj.AddComponent<TextField>();
    field.EditorSetup(&text, &placeholder);
    text.SetText("stale");
    fieldObj.SetActive(true);
    // Activation shows the field's own text, still empty, in place of what the label held before.
    EXPECT_EQ(text.GetText(), "");
    EXPECT_TRUE(placeholder.Enabled());
    field.SetText("1,250");
    EXPECT_EQ(text.GetText(), "1,250");
    EXPECT_FALSE(placeholder.Enabled());
    field.SetText("");
    EXPECT_TRUE(placeholder.Enabled());
}

}  // namespace
