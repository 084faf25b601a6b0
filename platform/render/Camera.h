// Camera: a perspective view of the scene drawn into a part of the screen (its viewport), with the
// conversions between screen pixels (origin bottom-left), viewport coordinates (0..1 over the
// camera's rectangle) and the world.
#pragma once

#include "platform/object/Component.h"
#include "platform/render/Ray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class Camera final : public Component {
public:
    static void Reflect(TypeBuilder& b);
    ~Camera() override;

    void OnEnable() override;
    void OnDisable() override;

    /// The camera tagged "MainCamera" that is active and enabled, else the first such camera; null when none.
    [[nodiscard]] static Camera* Main();

    /// Vertical field of view in degrees.
    [[nodiscard]] float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    [[nodiscard]] float NearClip() const { return _nearClip; }
    [[nodiscard]] float FarClip() const { return _farClip; }
    void SetClipPlanes(float nearClip, float farClip) {
        _nearClip = nearClip;
        _farClip = farClip;
    }
    /// The viewport rectangle as (x, y, width, height) in fractions of the screen, origin bottom-left.
    [[nodiscard]] Vec4 Viewport() const { return _viewport; }
    void SetViewport(Vec4 rect) { _viewport = rect; }
    /// The colour the viewport is cleared to (the sky).
    [[nodiscard]] Rgba BackgroundColor() const { return _backgroundColor; }
    void SetBackgroundColor(Rgba c) { _backgroundColor = c; }
    /// Cameras draw in increasing depth order.
    [[nodiscard]] float Depth() const { return _depth; }
    /// The layers this camera draws, as a mask of Layers (content names them: "_cullingMask":
    /// ["UI"]; "Everything" is every layer, an empty list none). Default: every layer.
    [[nodiscard]] uint32_t CullingMask() const;
    void SetCullingMask(uint32_t mask);

    /// The viewport in pixels (x, y, width, height) for the current screen size.
    [[nodiscard]] Vec4 PixelRect() const;
    /// Width over height of the pixel rectangle.
    [[nodiscard]] float Aspect() const;
    [[nodiscard]] Mat4 ViewMatrix() const;
    /// OpenGL clip-space projection (depth -1..1) for the current aspect.
    [[nodiscard]] Mat4 ProjectionMatrix() const;

    /// The ray from the camera through a screen point in pixels.
    [[nodiscard]] Ray ScreenPointToRay(Vec2 screenPixels) const;
    /// The ray through a viewport point (0..1 over the camera's rectangle).
    [[nodiscard]] Ray ViewportPointToRay(Vec2 viewport) const;
    /// Screen pixels (x, y) and, in z, the distance in front of the camera along its forward axis.
    [[nodiscard]] Vec3 WorldToScreenPoint(Vec3 world) const;
    /// Viewport coordinates (x, y in 0..1 over the camera's rectangle) and the distance in z.
    [[nodiscard]] Vec3 WorldToViewportPoint(Vec3 world) const;
    /// The world point at screen pixels (x, y) and distance z in front of the camera.
    [[nodiscard]] Vec3 ScreenToWorldPoint(Vec3 screen) const;
    [[nodiscard]] Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    [[nodiscard]] Vec3 ViewportToScreenPoint(Vec3 viewport) const;
    [[nodiscard]] Vec3 ScreenToViewportPoint(Vec3 screen) const;

private:
    float _fieldOfView = 60.f;
    float _nearClip = 0.3f;
    float _farClip = 1000.f;
    Vec4 _viewport{0, 0, 1, 1};
    Rgba _backgroundColor{0.49f, 0.70f, 0.92f, 1.f};
    float _depth = 0.f;
    std::vector<std::string> _cullingMask{"Everything"};
    // The mask of the named layers, worked out again when the names were replaced by code.
    mutable uint32_t _mask = 0;
    mutable bool _maskKnown = false;
    bool _registered = false;
};

}  // namespace Platform
