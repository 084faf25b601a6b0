/*
 * Ties a sprite's enabled time to its place in the renderer's list, and turns a content path into
 * a texture reference. _registered spans OnEnable to OnDisable, so the destructor removes a sprite
 * that is destroyed while still enabled.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/render/RenderService.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::SpriteRenderer);

void SpriteRenderer::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_sprite", &SpriteRenderer::_sprite);
    b.Field("_color", &SpriteRenderer::_color);
    b.Field("_size", &SpriteRenderer::_size);
    b.Field("_overlay", &SpriteRenderer::_overlay);
}

const std::string& SpriteRenderer::Sprite() const {
    // Static, because the caller gets a reference that must outlive this call.
    static const std::string none;
    const Texture* texture = _sprite.Get();
    return texture ? texture->Path() : none;
}

void SpriteRenderer::SetSprite(std::string_view contentPath) {
    if (contentPath.empty()) return SetSprite(static_cast<Texture*>(nullptr));
    Asset& asset = AssetStore::Instance().Load(contentPath);
    // The store returns a plain Asset, so the type is checked here; a mismatch throws before
    // _sprite changes, keeping the previous image.
    auto* texture = dynamic_cast<Texture*>(&asset);
    if (!texture)
        throw ContentError(std::string(contentPath), "",
                           "expected an image file (.png), found a " + asset.Type().Name());
    SetSprite(texture);
}

SpriteRenderer::~SpriteRenderer() {
    if (_registered)
        if (RenderService* s = RenderService::Find()) s->Remove(*this);
}

void SpriteRenderer::OnEnable() {
    RenderService::Instance().Add(*this);
    _registered = true;
}

void SpriteRenderer::OnDisable() {
    // Find, unlike Instance, makes no new renderer during teardown.
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

}  // namespace Platform
