/*
 * Exposes the light's fields to reflection and keeps it registered with the RenderService while
 * enabled.
 */
#include "platform/render/Light.h"

#include "platform/object/SceneObject.h"
#include "platform/render/RenderService.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Light);

void Light::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_color", &Light::_color);
    b.Field("_intensity", &Light::_intensity);
    b.Field("_ambientColor", &Light::_ambientColor);
    b.Field("_shadows", &Light::_shadows);
    b.Field("_shadowStrength", &Light::_shadowStrength);
    b.Field("_shadowDistance", &Light::_shadowDistance);
}

Light::~Light() {
    // Covers a light destroyed while still registered, so the service is told to drop it; Find may
    // give null, and then there is nothing to remove it from.
    if (_registered)
        if (RenderService* s = RenderService::Find()) s->Remove(*this);
}

void Light::OnEnable() {
    RenderService::Instance().Add(*this);
    _registered = true;
}

void Light::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

Vec3 Light::Direction() const {
    return Normalize(GetTransform().Forward());
}

}  // namespace Platform
