// Material tweens: alpha and colour of a material. The material is the tween's target, so
// Tweens::Kill(material) stops them.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/tween/Tween.h"

namespace Platform {

class Material;

namespace Tweens {

Tween Fade(Material& material, float endAlpha, float seconds);
Tween Color(Material& material, Rgba end, float seconds);

}  // namespace Tweens
}  // namespace Platform
