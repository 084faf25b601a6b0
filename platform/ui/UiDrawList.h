// UiDrawList: the UI of one frame as screen-space quads in draw order (first drawn first), in
// pixels with the origin bottom-left. The renderer's screen pass draws it after the 3D scene.
#pragma once

#include "platform/math/MathTypes.h"

#include <array>
#include <string>
#include <vector>

namespace Platform {

/// One axis-aligned quad: a pixel rectangle, a colour (alpha included) and a texture region.
struct UiQuad {
    Vec2 Min{0, 0};
    Vec2 Max{0, 0};
    Rgba Color;
    /// Texture name; "" for plain colour, the renderer's font texture for glyphs.
    std::string Texture;
    /// Texture coordinates at Min (u0, v0) and at Max (u1, v1).
    Vec4 Uv{0, 0, 1, 1};
    /// Set for a quad of a rotated element: its drawn corners (bottom-left, bottom-right, top-right,
    /// top-left of the unrotated Min/Max box, in that order), which replace Min and Max for drawing.
    bool Turned = false;
    std::array<Vec2, 4> Corners{};
};

struct UiDrawList {
    std::vector<UiQuad> Quads;
};

}  // namespace Platform
