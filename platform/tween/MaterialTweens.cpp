/*
 * Builds tweens that read and write a material through lambdas. These hold the material by
 * reference, so it must exist whenever the tween reads or writes it.
 */
#include "platform/tween/MaterialTweens.h"

#include "platform/render/Material.h"
#include "platform/tween/Tweens.h"

namespace Platform::Tweens {

Tween Fade(Material& m, float endAlpha, float seconds) {
    return To(
        m, std::function<float()>([&m] { return m.Alpha(); }), [&m](float a) { m.SetAlpha(a); }, endAlpha, seconds);
}

Tween Color(Material& m, Rgba end, float seconds) {
    return To(
        m, std::function<Rgba()>([&m] { return m.Color(); }), [&m](Rgba c) { m.SetColor(c); }, end, seconds);
}

}  // namespace Platform::Tweens
