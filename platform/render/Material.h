// Material: how a surface is drawn — a colour (with alpha), an optional texture and named texture
// offsets ("_MainTex", "_BumpMap"). A settings-style asset, so content can author it; renderers hold
// it shared and make a private copy on first write (see MeshRenderer::GetMaterial).
#pragma once

#include "platform/content/Asset.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Ref.h"
#include "platform/render/Texture.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

/// An authored offset of one named texture slot.
struct TextureOffset {
    std::string Name;
    Vec2 Offset{0, 0};
    static void Reflect(TypeBuilder& b) {
        b.Field("Name", &TextureOffset::Name);
        b.Field("Offset", &TextureOffset::Offset);
    }
};

/// The drawn state of a material apart from its colour: main texture, its offset and lighting.
struct MaterialSurface {
    Handle Texture;
    Vec2 MainOffset{0, 0};
    bool Lit = true;
    friend bool operator==(const MaterialSurface&, const MaterialSurface&) = default;
};

class Material final : public Asset {
public:
    static void Reflect(TypeBuilder& b);

    Material() = default;
    /// A copy with the same values (name, colour, texture, offsets, lighting) and its own identity.
    [[nodiscard]] std::unique_ptr<Material> Copy() const;

    /// Makes a material owned by the live engine's renderer store; it lives as long as that engine.
    [[nodiscard]] static Material& Create(std::string name, Rgba color = Rgba::White());

    [[nodiscard]] Rgba Color() const { return _color; }
    void SetColor(Rgba color) {
        _color = color;
        ++_version;
    }
    /// The colour's alpha; below 1 the material is drawn blended after opaque surfaces.
    [[nodiscard]] float Alpha() const { return _color.a; }
    void SetAlpha(float alpha) {
        _color.a = alpha;
        ++_version;
    }
    [[nodiscard]] bool IsTransparent() const { return _color.a < 0.999f; }

    /// The main texture ({"asset": "textures/Car.png"} in content), or null for none.
    [[nodiscard]] Platform::Texture* MainTexture() const { return _texture.Get(); }
    /// Content path of the main texture, or "" for none; the renderer keys its GPU copies by it.
    [[nodiscard]] const std::string& TexturePath() const;
    void SetTexture(Platform::Texture* texture) {
        _texture = texture;
        ++_version;
    }
    /// Sets the main texture from an image file of the content folder, loaded through the asset
    /// store now; throws ContentError naming the file when it is missing or broken ("" for none).
    void SetTexture(std::string_view contentPath);

    /// The offset of a named texture slot; (0, 0) when it was never set.
    [[nodiscard]] Vec2 GetTextureOffset(std::string_view slot) const;
    void SetTextureOffset(std::string_view slot, Vec2 offset);

    /// False draws the surface in its plain colour, without light or shadow.
    [[nodiscard]] bool Lit() const { return _lit; }
    void SetLit(bool lit) {
        _lit = lit;
        ++_version;
    }
    /// Whether surfaces with this material throw shadows.
    [[nodiscard]] bool CastShadows() const { return _castShadows; }

    /// Grows with every change, so copies made by code can be told apart from their source.
    [[nodiscard]] uint64_t Version() const { return _version; }

    /// What the renderer draws of this material besides its colour. Materials with equal surfaces
    /// share a batch, each instance bringing its own colour. Worked out again after a change.
    [[nodiscard]] const MaterialSurface& Surface() const;

private:
    mutable MaterialSurface _surface;
    mutable uint64_t _surfaceVersion = ~uint64_t(0);

    Rgba _color = Rgba::White();
    Ref<Platform::Texture> _texture;
    std::vector<TextureOffset> _textureOffsets;
    bool _lit = true;
    bool _castShadows = true;
    uint64_t _version = 0;
};

}  // namespace Platform
