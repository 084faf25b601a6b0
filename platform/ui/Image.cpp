/*
 * Turns an image into textured quads for the draw list. Simple and completely filled images become
 * one quad, a horizontal fill one shortened quad, and a radial fill rows of cells picked by their
 * angle round the centre. Positions and texture coordinates are cut by the same fractions, so a
 * partial fill uncovers the picture instead of squeezing it.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Image);

void Sprite::Reflect(TypeBuilder& b) {
    b.Field("Texture", &Sprite::Texture).Field("Uv", &Sprite::Uv);
}

void Image::Reflect(TypeBuilder& b) {
    Graphic::Reflect(b);
    b.Field("_sprite", &Image::_sprite)
        .Field("_type", &Image::_type)
        .Field("_fillMethod", &Image::_fillMethod)
        .Field("_fillOrigin", &Image::_fillOrigin)
        .Field("_fillClockwise", &Image::_fillClockwise)
        .Field("_fillAmount", &Image::_fillAmount);
}

void Image::SetFillAmount(float f) {
    // std::clamp would let NaN through, so a value that isn't finite becomes 0, infinity included.
    _fillAmount = std::isfinite(f) ? std::clamp(f, 0.f, 1.f) : 0.f;
}

namespace {
// The texture coordinate of a point at fractions (fx, fy) of the box.
Vec2 UvAt(const Vec4& uv, float fx, float fy) {
    return {uv.x + (uv.z - uv.x) * fx, uv.y + (uv.w - uv.y) * fy};
}

void Push(UiDrawList& out, Vec2 min, Vec2 max, Rgba color, const Sprite& s, Vec2 f0, Vec2 f1) {
    Vec2 uv0 = UvAt(s.Uv, f0.x, f0.y);
    Vec2 uv1 = UvAt(s.Uv, f1.x, f1.y);
    const Texture* texture = s.Texture.Get();
    out.Quads.push_back({min, max, color, texture ? texture->Path() : std::string(), {uv0.x, uv0.y, uv1.x, uv1.y}});
}

// Share (0..1) of a full turn from the origin direction to `v`, turning clockwise or not.
float TurnShare(Vec2 v, int origin, bool clockwise) {
    static constexpr Vec2 dirs[4] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
    const Vec2 o = dirs[std::clamp(origin, 0, 3)];
    // The cross and dot products give the signed angle from the origin direction, positive
    // counter-clockwise with y up. From the bottom (0, -1) to the right (1, 0) it is a quarter
    // turn: share 0.25 counter-clockwise, or 0.75 clockwise once the negative angle is wrapped.
    float ccw = std::atan2(o.x * v.y - o.y * v.x, o.x * v.x + o.y * v.y);
    float a = clockwise ? -ccw : ccw;
    if (a < 0) a += 2.f * std::numbers::pi_v<float>;
    return a / (2.f * std::numbers::pi_v<float>);
}
}  // namespace

void Image::Emit(UiDrawList& out, const UiBox& box, float alpha, float) const {
    const Rgba color = DrawColor(alpha);
    const Vec2 size = box.Size();
    if (_type == ImageType::Simple || _fillAmount >= 1.f) {
        Push(out, box.Min, box.Max, color, _sprite, {0, 0}, {1, 1});
        return;
    }
    if (_fillAmount <= 0.f) return;
    if (_fillMethod == FillMethod::Horizontal) {
        // Origin 1 keeps the right part: at fill 0.25, a box from x 0 to 200 draws 150 to 200 with
        // texture fractions 0.75 to 1. Any other origin fills from the left.
        if (_fillOrigin == 1)
            Push(out, {box.Max.x - size.x * _fillAmount, box.Min.y}, box.Max, color, _sprite, {1 - _fillAmount, 0},
                 {1, 1});
        else
            Push(out, box.Min, {box.Min.x + size.x * _fillAmount, box.Max.y}, color, _sprite, {0, 0}, {_fillAmount, 1});
        return;
    }
    // Radial: a grid of cells, each drawn when its centre lies inside the filled turn; runs of
    // cells in a row merge into one quad.
    const int n = RadialGrid;
    const Vec2 cell = size / float(n);
    for (int row = 0; row < n; ++row) {
        int runStart = -1;
        // Runs one column past the end, where `in` stays false, so that a run reaching the right
        // edge is still closed and drawn.
        for (int col = 0; col <= n; ++col) {
            bool in = false;
            if (col < n) {
                // The centre is scaled to -1..1 on both axes, so angles follow the box's
                // proportions: its corners lie on the diagonals even when it isn't square.
                Vec2 centre{(float(col) + 0.5f) / float(n) * 2.f - 1.f, (float(row) + 0.5f) / float(n) * 2.f - 1.f};
                in = TurnShare(centre, _fillOrigin, _fillClockwise) < _fillAmount;
            }
            if (in && runStart < 0) runStart = col;
            if (!in && runStart >= 0) {
                Vec2 f0{float(runStart) / float(n), float(row) / float(n)};
                Vec2 f1{float(col) / float(n), float(row + 1) / float(n)};
                Push(out, box.Min + Vec2{cell.x * float(runStart), cell.y * float(row)},
                     box.Min + Vec2{cell.x * float(col), cell.y * float(row + 1)}, color, _sprite, f0, f1);
                runStart = -1;
            }
        }
    }
}

}  // namespace Platform
