#include "platform/render/TrailRenderer.h"

#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/render/RenderService.h"

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::TrailRenderer);

void TrailRenderer::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_time", &TrailRenderer::_time);
    b.Field("_width", &TrailRenderer::_width);
    b.Field("_color", &TrailRenderer::_color);
    b.Field("_minVertexDistance", &TrailRenderer::_minVertexDistance);
    b.Field("_emitting", &TrailRenderer::_emitting);
}

TrailRenderer::~TrailRenderer() {
    if (_registered)
        if (RenderService* s = RenderService::Find()) s->Remove(*this);
}

void TrailRenderer::OnEnable() {
    RenderService::Instance().Add(*this);
    _registered = true;
}

void TrailRenderer::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

void TrailRenderer::OnAfterFrame() {
    const double now = Time::GameTime();
    while (!_points.empty() && now - _points.front().Time > _time) _points.pop_front();
    if (!_emitting) return;
    Vec3 p = GetTransform().Position();
    if (_points.empty() || Distance(_points.back().Position, p) >= _minVertexDistance) _points.push_back({p, now});
}

}  // namespace Platform
