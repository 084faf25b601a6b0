// Canvas: the root of a UI tree. A root canvas fills its screen area (the whole screen, or a
// camera's viewport) and scales its contents from a reference resolution (1080 x 1920 portrait by
// default), blending between matching the width and the height. A canvas nested under another is
// an ordinary rectangle whose enabled flag shows or hides its subtree. Disabled canvases draw
// nothing and take no hits.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/render/Camera.h"
#include "platform/ui/UiRect.h"

namespace Platform {

PLATFORM_ENUM(CanvasRenderMode, ScreenSpaceOverlay, ScreenSpaceCamera)

class Canvas : public UiRect {
public:
    static void Reflect(TypeBuilder& b);

    [[nodiscard]] CanvasRenderMode RenderMode() const { return _renderMode; }
    void SetRenderMode(CanvasRenderMode mode) { _renderMode = mode; }
    [[nodiscard]] Vec2 ReferenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(Vec2 r) { _referenceResolution = r; }
    /// 0 matches the reference width, 1 the reference height, in between blends logarithmically.
    [[nodiscard]] float MatchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float m) { _matchWidthOrHeight = m; }
    /// Root canvases draw in increasing sorting order (later ones on top).
    [[nodiscard]] int SortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }
    /// For camera canvases: the camera whose viewport the canvas fills (null: the viewport below).
    [[nodiscard]] Camera* GetCamera() const { return _camera.Get(); }
    void SetCamera(Camera* camera) { _camera = camera; }
    /// For camera canvases without a camera: the viewport (x, y, width, height in fractions of the screen).
    [[nodiscard]] Vec4 Viewport() const { return _viewport; }
    void SetViewport(Vec4 v) { _viewport = v; }

    /// True when no canvas is above this one.
    [[nodiscard]] bool IsRoot() const;
    /// The screen area of a root canvas in pixels.
    [[nodiscard]] UiBox PixelArea() const;
    /// Pixels per canvas unit of a root canvas (its nearest root's for nested ones).
    [[nodiscard]] float ScaleFactor() const;

    void OnEnable() override;
    void OnDisable() override;
    /// Hands the UI to the renderer (the first canvas to run in a frame does it for all).

private:
    CanvasRenderMode _renderMode = CanvasRenderMode::ScreenSpaceOverlay;
    Vec2 _referenceResolution{1080, 1920};
    float _matchWidthOrHeight = 0.5f;
    int _sortingOrder = 0;
    Vec4 _viewport{0, 0, 1, 1};
    Ref<Camera> _camera;
    // The last scale worked out and what it was worked out from: the logarithms are not taken again
    // while the screen and the settings stay as they are (the joystick asks several times a frame).
    mutable Vec2 _scaledArea{-1, -1};
    mutable Vec2 _scaledReference{-1, -1};
    mutable float _scaledMatch = -1.f;
    mutable float _scale = 1.f;
};

}  // namespace Platform
