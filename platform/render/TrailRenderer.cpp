#include "platform/render/TrailRenderer.h"

#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/render/RenderService.h"

#include <algorithm>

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
    RenderService* s = RenderService::Find();
    if (!s) return;
    if (_registered) s->Remove(*this);
    if (_counted) s->TrailGone();
}

void TrailRenderer::ReservePoints() {
    // Room for a point a frame over a point's life at up to 120 frames a second, so that a faster
    // car does not grow the list during play.
    _points.reserve(static_cast<size_t>(std::max(_time, 0.f) * 120.f) + 8);
}

void TrailRenderer::OnCreate() {
    // Made with its object (a level's load), so a trail first shown in play takes no memory then.
    ReservePoints();
    RenderService::Instance().TrailMade();
    _counted = true;
}

void TrailRenderer::OnEnable() {
    ReservePoints();  // for a trail attached in code, whose life was set after its creation
    RenderService::Instance().Add(*this);
    _registered = true;
}

void TrailRenderer::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

void TrailRenderer::OnAfterFrame() {
    const double now = Time::GameTime();
    while (_head < _points.size() && now - _points[_head].Time > _time) ++_head;
    if (_head == _points.size()) {
        _points.clear();
        _head = 0;
    } else if (_head * 2 >= _points.size()) {
        _points.erase(_points.begin(), _points.begin() + static_cast<std::ptrdiff_t>(_head));
        _head = 0;
    }
    if (!_emitting) return;
    Vec3 p = GetTransform().Position();
    if (_head == _points.size() || Distance(_points.back().Position, p) >= _minVertexDistance)
        _points.push_back({p, now});
}

}  // namespace Platform
