/*
 * Holds a surface's colour, texture reference, named texture offsets and lighting flags, and hands
 * out what is needed to draw with them. SetTextureOffset counts up _version, and Surface rebuilds
 * its cached summary when that count has moved. Textures given by path come from the AssetStore.
 */
#include "platform/render/Material.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/render/RenderService.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Material);

void Material::Reflect(TypeBuilder& b) {
    Asset::Reflect(b);
    b.Field("_color", &Material::_color);
    b.Field("_texture", &Material::_texture);
    b.Field("_textureOffsets", &Material::_textureOffsets);
    b.Field("_lit", &Material::_lit);
    b.Field("_castShadows", &Material::_castShadows);
}

// The name and type are set by hand because make_unique starts from a bare Material; a field added
// to Reflect must be added here too.
std::unique_ptr<Material> Material::Copy() const {
    auto m = std::make_unique<Material>();
    m->SetName(Name());
    m->SetType(TypeRegistry::Of<Material>());
    m->_color = _color;
    m->_texture = _texture;
    m->_textureOffsets = _textureOffsets;
    m->_lit = _lit;
    m->_castShadows = _castShadows;
    return m;
}

const MaterialSurface& Material::Surface() const {
    // A change that does not raise _version leaves the old summary in place.
    if (_surfaceVersion != _version) {
        _surfaceVersion = _version;
        _surface = {_texture.GetHandle(), GetTextureOffset("_MainTex"), _lit};
    }
    return _surface;
}

Material& Material::Create(std::string name, Rgba color) {
    auto m = std::make_unique<Material>();
    m->SetName(std::move(name));
    m->SetType(TypeRegistry::Of<Material>());
    m->_color = color;
    return RenderService::Instance().Adopt(std::move(m));
}

const std::string& Material::TexturePath() const {
    // Static, so the returned reference outlives the call when there is no texture.
    static const std::string none;
    const Platform::Texture* texture = _texture.Get();
    return texture ? texture->Path() : none;
}

void Material::SetTexture(std::string_view contentPath) {
    if (contentPath.empty()) return SetTexture(static_cast<Platform::Texture*>(nullptr));
    Asset& asset = AssetStore::Instance().Load(contentPath);
    auto* texture = dynamic_cast<Platform::Texture*>(&asset);
    // The check comes before the assignment, so a wrong asset type leaves the current texture in
    // place.
    if (!texture)
        throw ContentError(std::string(contentPath), "",
                           "expected an image file (.png), found a " + asset.Type().Name());
    SetTexture(texture);
}

Vec2 Material::GetTextureOffset(std::string_view slot) const {
    for (const TextureOffset& t : _textureOffsets)
        if (t.Name == slot) return t.Offset;
    return {0, 0};
}

void Material::SetTextureOffset(std::string_view slot, Vec2 offset) {
    // Raised even when the offset is unchanged, which costs one rebuild in Surface.
    ++_version;
    for (TextureOffset& t : _textureOffsets)
        if (t.Name == slot) {
            t.Offset = offset;
            return;
        }
    _textureOffsets.push_back({std::string(slot), offset});
}

}  // namespace Platform
