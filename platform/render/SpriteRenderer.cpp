#include "platform/render/SpriteRenderer.h"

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

SpriteRenderer::~SpriteRenderer() {
    if (_registered)
        if (RenderService* s = RenderService::Find()) s->Remove(*this);
}

void SpriteRenderer::OnEnable() {
    RenderService::Instance().Add(*this);
    _registered = true;
}

void SpriteRenderer::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

}  // namespace Platform
