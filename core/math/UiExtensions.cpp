/*
 * Turns a world point into a pixel position for a UI element, without moving the element itself.
 * The shorter overload looks up the canvas and hands it to the longer one, which checks the parent
 * and picks the mapping by render mode.
 */
#include "core/math/UiExtensions.h"

#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <stdexcept>

namespace Core {

using Platform::Vec3;

Vec3 UiExtensions::GetPositionByCanvas(Vec3 worldTargetPosition, const Platform::UiRect& rectTransform,
                                       const Platform::Camera& camera, const Platform::Canvas& canvas) {
    const Platform::Transform* parent = rectTransform.GetTransform().Parent();
    if (!parent || !parent->GetObject().GetComponent<Platform::UiRect>())
        throw std::invalid_argument("UiExtensions::GetPositionByCanvas: the parent of " + rectTransform.Path() +
                                    " is not a UI rectangle");
    if (canvas.RenderMode() == Platform::CanvasRenderMode::ScreenSpaceCamera) {
        const Vec3 viewport = camera.WorldToViewportPoint(worldTargetPosition);
        const Platform::UiBox area = canvas.PixelArea();
        // A pixel area starting at (100, 50) and sized 800 by 600 puts viewport (0.5, 0.25) at
        // (500, 200). Nothing is clamped, so an off-view point lands outside the area.
        return {area.Min.x + viewport.x * area.Size().x, area.Min.y + viewport.y * area.Size().y, viewport.z};
    }
    // Every render mode other than ScreenSpaceCamera ends here.
    return camera.WorldToScreenPoint(worldTargetPosition);
}

Vec3 UiExtensions::GetPositionByCanvas(Vec3 worldTargetPosition, const Platform::UiRect& rectTransform,
                                       const Platform::Camera& camera) {
    const Platform::Canvas* canvas = rectTransform.GetObject().GetComponentInParent<Platform::Canvas>();
    if (!canvas)
        throw std::invalid_argument("UiExtensions::GetPositionByCanvas: no canvas above " + rectTransform.Path());
    return GetPositionByCanvas(worldTargetPosition, rectTransform, camera, *canvas);
}

}  // namespace Core
