// Image: a coloured rectangle, optionally showing a region of a texture, optionally filled only in
// part: horizontally from the left or right edge, or radially round the centre.
#pragma once

#include "platform/object/Ref.h"
#include "platform/render/Texture.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace Platform {

PLATFORM_ENUM(ImageType, Simple, Filled)
PLATFORM_ENUM(FillMethod, Horizontal, Radial360)

/// A region of a texture ({"Texture": {"asset": "textures/ui/Icon.png"}, "Uv": [0, 0, 1, 1]}). No
/// texture is plain colour.
struct Sprite {
    Ref<Platform::Texture> Texture;
    /// (u0, v0, u1, v1).
    Vec4 Uv{0, 0, 1, 1};
    static void Reflect(TypeBuilder& b);
};

class Image : public Graphic {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] const Sprite& GetSprite() const { return _sprite; }
    void SetSprite(Sprite s) { _sprite = std::move(s); }
    [[nodiscard]] ImageType Type() const { return _type; }
    void SetType(ImageType t) { _type = t; }
    [[nodiscard]] FillMethod Method() const { return _fillMethod; }
    void SetFillMethod(FillMethod m) { _fillMethod = m; }
    /// Horizontal: 0 fills from the left, 1 from the right. Radial: 0 bottom, 1 right, 2 top, 3 left.
    [[nodiscard]] int FillOrigin() const { return _fillOrigin; }
    void SetFillOrigin(int o) { _fillOrigin = o; }
    [[nodiscard]] bool FillClockwise() const { return _fillClockwise; }
    void SetFillClockwise(bool on) { _fillClockwise = on; }
    /// Shown share 0..1 of a filled image; values outside are clamped.
    [[nodiscard]] float FillAmount() const { return _fillAmount; }
    void SetFillAmount(float f);

    void Emit(UiDrawList& out, const UiBox& pixelBox, float alpha, float pixelsPerUnit) const override;

    /// Cells per side of the grid that draws a radial fill as axis-aligned quads.
    static constexpr int RadialGrid = 24;

private:
    Sprite _sprite;
    ImageType _type = ImageType::Simple;
    FillMethod _fillMethod = FillMethod::Horizontal;
    int _fillOrigin = 0;
    bool _fillClockwise = true;
    float _fillAmount = 1.f;
};

}  // namespace Platform
