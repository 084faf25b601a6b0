/*
 * Evaluates easing curves through tweeny and finds a curve by its name. Each curve runs from 0 to
 * 1, so the result is the fraction of the way from start to end value that a tween should show.
 */
#include "platform/tween/Ease.h"

#include <tweeny/easing.h>

#include <algorithm>

namespace Platform::Easing {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.f, 1.f);
    // The ends are exact whatever the curve's float rounding gives.
    if (t <= 0.f) return 0.f;
    // Besides exact ends, this lets a finished pass land on its end value, since TweenService
    // evaluates progress 1 there.
    if (t >= 1.f) return 1.f;
    using E = tweeny::easing;
    // OutQuad at t = 0.5 gives 0.75; InBack dips below 0 and OutBack passes 1 on the way, so
    // callers must accept values outside 0..1.
    switch (ease) {
        case Ease::Linear:
            return E::linear.run(t, 0.f, 1.f);
        case Ease::InSine:
            return E::sinusoidalIn.run(t, 0.f, 1.f);
        case Ease::OutSine:
            return E::sinusoidalOut.run(t, 0.f, 1.f);
        case Ease::InOutSine:
            return E::sinusoidalInOut.run(t, 0.f, 1.f);
        case Ease::InBack:
            return E::backIn.run(t, 0.f, 1.f);
        case Ease::OutBack:
            return E::backOut.run(t, 0.f, 1.f);
        case Ease::InOutQuint:
            return E::quinticInOut.run(t, 0.f, 1.f);
        case Ease::OutQuad:
            return E::quadraticOut.run(t, 0.f, 1.f);
    }
    // A value outside the enum falls back to linear progress.
    return t;
}

std::optional<Ease> Parse(std::string_view name) {
    if (auto v = EnumInfoOf(static_cast<Ease*>(nullptr)).ValueOf(name)) return static_cast<Ease>(*v);
    return std::nullopt;
}

}  // namespace Platform::Easing
