/*
 * Plays one burst in stages: OnEnable marks it pending, the next OnFrame calls Begin to fix the
 * target, starts and colours, and each frame moves the pieces until Finish restores them and gives
 * the object back. Pieces, starts and colours are matched by index, so the piece list must not
 * change during a flight. Time is unscaled, so slowing or pausing the game's time scale does not
 * hold the effect up.
 */
#include "game/screens/UiFlyToPoint.h"

#include "core/runtime/pools/PoolableElement.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiRect.h"

#include <algorithm>
#include <cmath>
#include <numbers>

PLATFORM_REGISTER_TYPE(Crushline::UiFlyToPoint);

namespace Crushline {

float UiFlyToPoint::TotalSeconds() const {
    const size_t n = _pieces.size();
    // Five pieces with the default times take 0.45 + 4 * 0.05 = 0.65 s. The check for zero keeps
    // the unsigned n - 1 from wrapping round.
    return _flightSeconds + _stagger * static_cast<float>(n > 0 ? n - 1 : 0);
}

void UiFlyToPoint::OnCreate() {
    _starts.reserve(_pieces.size());
    _colors.reserve(_pieces.size());
}

void UiFlyToPoint::OnEnable() {
    // The pool sets the position in its get callback, after activation: the flight starts with
    // the next frame, from the position given by then.
    _pending = true;
    _flying = false;
    // Each piece stays hidden until its own start time, so none shows at a place left from an
    // earlier flight.
    for (const auto& ref : _pieces)
        if (Platform::Image* piece = ref.Get()) piece->GetObject().SetActive(false);
}

void UiFlyToPoint::Begin() {
    _pending = false;
    _flying = true;
    _elapsed = 0.f;
    const Platform::Vec3 p = GetTransform().Position();
    _target = {p.x, p.y};
    float scale = 1.f;
    // The ring radius is in canvas units but the starts are screen pixels, so the canvas scale
    // converts it; without a canvas the two count as equal.
    if (const Platform::UiRect* rect = GetComponent<Platform::UiRect>())
        if (const Platform::Canvas* canvas = rect->RootCanvas()) scale = canvas->ScaleFactor();
    const size_t n = _pieces.size();
    _starts.assign(n, _target);
    _colors.assign(n, Platform::Rgba::White());
    for (size_t i = 0; i < n; ++i) {
        // An even ring with a fixed wobble of angle and radius, so the burst looks scattered but
        // every run draws the same.
        const float angle = (static_cast<float>(i) + 0.37f * std::sin(static_cast<float>(i) * 2.3f)) /
                            static_cast<float>(n) * 2.f * std::numbers::pi_v<float>;
        // The factor lies between 0.6 and 1, so at scale 1 the default radius puts the starts 102
        // to 170 pixels from the target.
        const float radius = _startRadius * scale * (0.8f + 0.2f * std::cos(static_cast<float>(i) * 1.7f));
        _starts[i] = _target + Platform::Vec2(std::cos(angle), std::sin(angle)) * radius;
        // Saved before the flight changes the alpha; Finish writes it back, or the next flight
        // would take a faded colour as its base.
        if (Platform::Image* piece = _pieces[i].Get()) _colors[i] = piece->Color();
    }
}

void UiFlyToPoint::Finish() {
    _flying = false;
    for (size_t i = 0; i < _pieces.size(); ++i)
        if (Platform::Image* piece = _pieces[i].Get()) {
            piece->SetColor(_colors[i]);
            piece->GetObject().SetActive(false);
        }
    // Without a pool element the object is only switched off, and enabling it again starts a new
    // flight.
    if (Core::PoolableElement* element = GetComponent<Core::PoolableElement>())
        element->Return();
    else
        GetObject().SetActive(false);
}

void UiFlyToPoint::OnFrame() {
    if (_pending) Begin();
    if (!_flying) return;
    _elapsed += Platform::Time::UnscaledDeltaTime();
    for (size_t i = 0; i < _pieces.size(); ++i) {
        Platform::Image* piece = _pieces[i].Get();
        if (!piece) continue;
        // Progress on the piece's own delayed clock: at 0.2 s the piece at index 2 is at (0.2 -
        // 0.1) / 0.45, about 0.22, while the one at index 5 is still below 0 and hidden.
        const float t = (_elapsed - _stagger * static_cast<float>(i)) / _flightSeconds;
        const bool visible = t >= 0.f && t < 1.f;
        piece->GetObject().SetActive(visible);
        if (!visible) continue;
        // Eases in: the pieces gather speed as they are drawn into the point.
        const float e = t * t;
        Platform::UiRect* rect = piece->Rect();
        if (!rect) continue;
        rect->SetScreenPosition(_starts[i] + (_target - _starts[i]) * e);
        const float size = 1.f - 0.55f * e;
        piece->GetTransform().SetLocalScale(Platform::Vec3(size, size, 1.f));
        piece->GetTransform().SetLocalRotation(Platform::Rotations::Euler(0.f, 0.f, 45.f + _spin * t));
        Platform::Rgba c = _colors[i];
        // Alpha rises over the first eighth of the flight and falls over the last quarter: at t =
        // 0.875 it is half. It multiplies the saved colour, not the current one, so the fade does
        // not build up from frame to frame.
        c.a *= std::min(1.f, (1.f - t) * 4.f) * std::min(1.f, t * 8.f);
        piece->SetColor(c);
    }
    if (_elapsed >= TotalSeconds()) Finish();
}

}  // namespace Crushline
