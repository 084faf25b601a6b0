/*
 * Works out which pixels a root canvas covers and how many of them one canvas unit takes, and
 * keeps the canvas registered with the UI service while it is enabled. ScaleFactor draws on the
 * rest: IsRoot decides whether the question goes to the root canvas, and PixelArea gives the size
 * compared with the reference resolution.
 */
#include "platform/ui/Canvas.h"

#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiService.h"

#include <cmath>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Canvas);

void Canvas::Reflect(TypeBuilder& b) {
    UiRect::Reflect(b);
    b.Field("_renderMode", &Canvas::_renderMode)
        .Field("_referenceResolution", &Canvas::_referenceResolution)
        .Field("_matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("_sortingOrder", &Canvas::_sortingOrder)
        .Field("_viewport", &Canvas::_viewport)
        .Field("_camera", &Canvas::_camera);
}

bool Canvas::IsRoot() const {
    for (const Transform* t = GetTransform().Parent(); t; t = t->Parent())
        if (t->GetObject().GetComponent<Canvas>()) return false;
    return true;
}

UiBox Canvas::PixelArea() const {
    const Vec2 screen = Engine::HasCurrent() ? Engine::Current().Input().ScreenSize() : Vec2{0, 0};
    if (_renderMode == CanvasRenderMode::ScreenSpaceCamera) {
        if (const Camera* camera = _camera.Get()) {
            const Vec4 r = camera->PixelRect();
            return {{r.x, r.y}, {r.x + r.z, r.y + r.w}};
        }
        const Vec2 min{_viewport.x * screen.x, _viewport.y * screen.y};
        return {min, min + Vec2{_viewport.z * screen.x, _viewport.w * screen.y}};
    }
    return {{0, 0}, screen};
}

float Canvas::ScaleFactor() const {
    if (!IsRoot()) {
        Canvas* root = RootCanvas();
        return root && root != this ? root->ScaleFactor() : 1.f;
    }
    const Vec2 area = PixelArea().Size();
    // An empty area or reference would mean dividing by zero or taking the logarithm of zero, so
    // the scale falls back to 1 and the remembered one stays untouched.
    if (area.x <= 0 || area.y <= 0 || _referenceResolution.x <= 0 || _referenceResolution.y <= 0) return 1.f;
    if (area == _scaledArea && _referenceResolution == _scaledReference && _matchWidthOrHeight == _scaledMatch)
        return _scale;
    const float w = std::log2(area.x / _referenceResolution.x);
    const float h = std::log2(area.y / _referenceResolution.y);
    const float m = Clamp01(_matchWidthOrHeight);
    // Blending the logarithms gives a weighted geometric mean of the two ratios. With area 1080 x
    // 2400, reference 1080 x 1920 and match 0.5, w is 0, h about 0.32, and the scale about 1.12.
    _scale = std::exp2(w + (h - w) * m);
    _scaledArea = area;
    _scaledReference = _referenceResolution;
    _scaledMatch = _matchWidthOrHeight;
    return _scale;
}

void Canvas::OnEnable() {
    UiService::Instance().Register(*this);
}

void Canvas::OnDisable() {
    // Looks the service up without creating it, and copes with the engine being gone already.
    if (Engine::HasCurrent())
        if (auto* ui = Engine::Current().FindService<UiService>()) ui->Unregister(*this);
}

}  // namespace Platform
