/*
 * Turns the component's placement and lens settings into matrices, rays and point conversions, and
 * keeps the camera listed with RenderService while it is enabled. Screen and world meet in
 * viewport coordinates: PixelRect relates them to pixels, WorldToViewportPoint projects through
 * the matrices, and ViewportToWorldPoint goes back by trigonometry without inverting them. These
 * are worked out on each call, so a moved camera or resized screen shows at once; the culling mask
 * is cached.
 */
#include "platform/render/Camera.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/render/RenderService.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Platform {

PLATFORM_REGISTER_TYPE(Platform::Camera);

void Camera::Reflect(TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_fieldOfView", &Camera::_fieldOfView);
    b.Field("_nearClip", &Camera::_nearClip);
    b.Field("_farClip", &Camera::_farClip);
    b.Field("_viewport", &Camera::_viewport);
    b.Field("_backgroundColor", &Camera::_backgroundColor);
    b.Field("_depth", &Camera::_depth);
    b.Field("_cullingMask", &Camera::_cullingMask);
}

// Names are combined by OR and the result is cached, so an unknown name is warned about once
// rather than on each call.
uint32_t Camera::CullingMask() const {
    if (_maskKnown) return _mask;
    uint32_t mask = 0;
    for (const std::string& name : _cullingMask) {
        if (name == "Everything") {
            mask = Layers::Everything;
            continue;
        }
        const int layer = Layers::NameToLayer(name);
        if (layer < 0)
            Log::Warning("Camera: {}: no layer named \"{}\" in _cullingMask; it draws nothing of it", Path(), name);
        mask |= Layers::MaskOf(layer);
    }
    _mask = mask;
    _maskKnown = true;
    return mask;
}

// The names are dropped and the mask marked as known; otherwise the next CullingMask() would work
// out 0 from the empty list.
void Camera::SetCullingMask(uint32_t mask) {
    _cullingMask.clear();
    _mask = mask;
    _maskKnown = true;
}

// _registered is false after OnDisable, so a camera already taken off the list is not removed a
// second time.
Camera::~Camera() {
    if (_registered)
        if (RenderService* s = RenderService::Find()) s->Remove(*this);
}

void Camera::OnEnable() {
    (void)CullingMask();  // an unknown layer name is reported as the camera comes in
    RenderService::Instance().Add(*this);
    _registered = true;
}

void Camera::OnDisable() {
    if (RenderService* s = RenderService::Find()) s->Remove(*this);
    _registered = false;
}

Camera* Camera::Main() {
    RenderService* s = RenderService::Find();
    if (!s) return nullptr;
    Camera* first = nullptr;
    for (Camera* c : s->Cameras()) {
        if (!c->IsActiveAndEnabled()) continue;
        if (c->GetObject().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// A viewport of (0.5, 0, 0.5, 1) on a 1920 by 1080 screen gives (960, 0, 960, 1080).
Vec4 Camera::PixelRect() const {
    Vec2 screen = Engine::Current().Input().ScreenSize();
    return {_viewport.x * screen.x, _viewport.y * screen.y, _viewport.z * screen.x, _viewport.w * screen.y};
}

float Camera::Aspect() const {
    Vec4 r = PixelRect();
    return r.w > 0 ? r.z / r.w : 1.f;
}

Mat4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Our frame is right +X, up +Y, forward +Z; GL's view looks down -Z with the same right and up,
    // so the view is the inverse placement followed by a flip of Z.
    Mat4 world = TranslationRotationScale(t.Position(), t.Rotation(), Vec3{1});
    return glm::scale(Mat4{1.f}, Vec3{1, 1, -1}) * Inverse(world);
}

Mat4 Camera::ProjectionMatrix() const {
    return glm::perspective(Radians(_fieldOfView), Aspect(), _nearClip, _farClip);
}

// Both points lie on the same line of sight, one unit apart in depth, so their difference gives
// the direction. The ray starts on the near plane, not at the camera's position.
Ray Camera::ViewportPointToRay(Vec2 viewport) const {
    Vec3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClip});
    Vec3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, _nearClip + 1.f});
    return {nearPoint, Normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(Vec2 screenPixels) const {
    Vec3 v = ScreenToViewportPoint({screenPixels.x, screenPixels.y, 0});
    return ViewportPointToRay({v.x, v.y});
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    Vec4 clip = ProjectionMatrix() * ViewMatrix() * Vec4(world, 1.f);
    float depth = Dot(world - GetTransform().Position(), GetTransform().Forward());
    // w is zero for a point level with the camera, where the division has no result, so the centre
    // is returned. Behind the camera z is negative and x and y come out mirrored, so check z
    // before using them.
    if (clip.w == 0) return {0.5f, 0.5f, depth};
    return {(clip.x / clip.w) * 0.5f + 0.5f, (clip.y / clip.w) * 0.5f + 0.5f, depth};
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vec3 Camera::ViewportToWorldPoint(Vec3 viewport) const {
    // A point at distance z along the forward axis, on the line through the viewport point.
    float tanHalf = std::tan(Radians(_fieldOfView) * 0.5f);
    // With a 60 degree field of view, viewport y 1 and z 10, this gives 1 * 0.577 * 10 = 5.77
    // units above the axis.
    float y = (viewport.y * 2.f - 1.f) * tanHalf * viewport.z;
    float x = (viewport.x * 2.f - 1.f) * tanHalf * Aspect() * viewport.z;
    const Transform& t = GetTransform();
    return t.Position() + t.Forward() * viewport.z + t.Up() * y + t.Right() * x;
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Vec3 Camera::ViewportToScreenPoint(Vec3 viewport) const {
    Vec4 r = PixelRect();
    return {r.x + viewport.x * r.z, r.y + viewport.y * r.w, viewport.z};
}

Vec3 Camera::ScreenToViewportPoint(Vec3 screen) const {
    Vec4 r = PixelRect();
    return {r.z > 0 ? (screen.x - r.x) / r.z : 0.f, r.w > 0 ? (screen.y - r.y) / r.w : 0.f, screen.z};
}

}  // namespace Platform
