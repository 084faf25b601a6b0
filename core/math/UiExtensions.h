// UiExtensions: placing a UI element over a point of the 3D world.
#pragma once

#include "platform/math/MathTypes.h"

namespace Platform {
class Camera;
class Canvas;
class UiRect;
}  // namespace Platform

namespace Core {

class UiExtensions {
public:
    /// Where a UI element under `rectTransform`'s parent should sit to cover `worldTargetPosition` as
    /// seen by `camera`: for a canvas drawn into a camera's viewport, the world point's viewport
    /// position mapped into that canvas's pixel area; for an overlay canvas, the world point's screen
    /// point. Pixels (origin bottom-left) in x and y, the depth in front of the camera in z. Throws when
    /// rectTransform's parent is not a UI rectangle.
    [[nodiscard]] static Platform::Vec3 GetPositionByCanvas(Platform::Vec3 worldTargetPosition,
                                                            const Platform::UiRect& rectTransform,
                                                            const Platform::Camera& camera,
                                                            const Platform::Canvas& canvas);
    /// The same with the nearest canvas on rectTransform or its ancestors; throws when there is none.
    [[nodiscard]] static Platform::Vec3 GetPositionByCanvas(Platform::Vec3 worldTargetPosition,
                                                            const Platform::UiRect& rectTransform,
                                                            const Platform::Camera& camera);
};

}  // namespace Core
