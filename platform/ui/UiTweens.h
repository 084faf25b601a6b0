// UI tweens: alpha of canvas groups, images and text, colour, fill amount and anchored position.
// Each tween's target is the component it animates, so Tweens::Kill(component) stops it.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

namespace Platform {

class CanvasGroup;
class Graphic;
class Image;
class UiRect;

namespace Tweens {

Tween Fade(CanvasGroup& group, float endAlpha, float seconds);
/// Alpha of an image's or a text's colour.
Tween Fade(Graphic& graphic, float endAlpha, float seconds);
Tween Color(Graphic& graphic, Rgba end, float seconds);
Tween FillAmount(Image& image, float end, float seconds);
Tween AnchorPos(UiRect& rect, Vec2 end, float seconds);

}  // namespace Tweens
}  // namespace Platform
