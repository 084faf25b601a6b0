/*
 * Wraps a component's getter and setter in lambdas and passes them to the general To with the
 * component as target, an end value and a duration. The lambdas capture the component by
 * reference, so it must still exist whenever they run.
 */
#include "platform/ui/UiTweens.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiRect.h"

namespace Platform::Tweens {

Tween Fade(CanvasGroup& g, float endAlpha, float seconds) {
    // The explicit std::function spells out the animated value type: float here, Rgba or Vec2 in
    // others.
    return To(
        g, std::function<float()>([&g] { return g.Alpha(); }), [&g](float a) { g.SetAlpha(a); }, endAlpha, seconds);
}

Tween Fade(Graphic& g, float endAlpha, float seconds) {
    return To(
        g, std::function<float()>([&g] { return g.Alpha(); }), [&g](float a) { g.SetAlpha(a); }, endAlpha, seconds);
}

Tween Color(Graphic& g, Rgba end, float seconds) {
    return To(
        g, std::function<Rgba()>([&g] { return g.Color(); }), [&g](Rgba c) { g.SetColor(c); }, end, seconds);
}

Tween FillAmount(Image& i, float end, float seconds) {
    return To(
        i, std::function<float()>([&i] { return i.FillAmount(); }), [&i](float f) { i.SetFillAmount(f); }, end,
        seconds);
}

Tween AnchorPos(UiRect& r, Vec2 end, float seconds) {
    return To(
        r, std::function<Vec2()>([&r] { return r.AnchoredPosition(); }), [&r](Vec2 p) { r.SetAnchoredPosition(p); },
        end, seconds);
}

}  // namespace Platform::Tweens
