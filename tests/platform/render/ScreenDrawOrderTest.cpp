// The screen pass keeps the order in which the UI handed its quads over: only consecutive quads of
// one texture share a batch, and plain panels share the labels' atlas.
#include "platform/render/Font.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::Pair;

class ScreenDrawOrderTest : public Testing::EngineTest {};

TEST_F(ScreenDrawOrderTest, PanelsAndLabelsKeepTheirOrderAndOnlyNeighboursMerge) {
    RenderService& r = RenderService::Instance();
    r.DrawScreenQuad({0, 0, 500, 500}, {0.1f, 0.1f, 0.1f, 1});     // window panel
    r.DrawScreenText("Cheat Menu", {10, 480}, 20, Rgba::White());  // 9 glyphs: spaces make none
    r.DrawScreenQuad({10, 300, 200, 60}, {0.3f, 0.3f, 0.3f, 1});   // button panel
    r.DrawScreenQuad({20, 310, 20, 20}, {1, 0, 0, 1});             // its icon, same texture: merges
    r.DrawScreenText("Go", {50, 320}, 20, Rgba::White());
    r.DrawScreenQuad({0, 0, 10, 10}, Rgba::White(), "sprites/Star.png");
    r.DrawScreenQuad({0, 0, 10, 10}, Rgba::White());
    auto frame = r.BuildFrame();
    std::vector<std::pair<std::string, size_t>> batches;
    for (const ImmediateBatch& b : frame.Screen) batches.emplace_back(b.Texture, b.Vertices.size() / 6);
    const std::string font = FontTextureName;
    // Plain panels go through the font atlas (at its white block), so they join the labels' batches.
    EXPECT_THAT(batches, ElementsAre(Pair(font, 14u), Pair("sprites/Star.png", 1u), Pair(font, 1u)));
    const Vec2 white = Font::Default().WhiteUv();
    for (size_t v = 0; v < 6; ++v) EXPECT_EQ(frame.Screen[0].Vertices[v].Uv, white) << "the window panel";
}

}  // namespace
