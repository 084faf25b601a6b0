/*
 * Blends two pairs of colours by the load and gives each live particle system a random mix of the
 * resulting pair.
 */
#include "game/vehicle/ExhaustSmoke.h"

#include "platform/loop/Random.h"

PLATFORM_REGISTER_TYPE(Crushline::ExhaustSmoke);

namespace Crushline {

void ExhaustSmoke::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_particles", &ExhaustSmoke::_particles)
        .Field("_minLoadColor1", &ExhaustSmoke::_minLoadColor1)
        .Field("_minLoadColor2", &ExhaustSmoke::_minLoadColor2)
        .Field("_maxLoadColor1", &ExhaustSmoke::_maxLoadColor1)
        .Field("_maxLoadColor2", &ExhaustSmoke::_maxLoadColor2);
}

void ExhaustSmoke::SetLoadValue(float value) {
    _colorA = Platform::Lerp(_minLoadColor1, _maxLoadColor1, value);
    _colorB = Platform::Lerp(_minLoadColor2, _maxLoadColor2, value);
    for (const auto& particles : _particles) {
        Platform::ParticleSystem* p = particles.Get();
        if (!p) continue;
        // Drawn anew for each system on each call, so several exhausts differ slightly in shade.
        Platform::Rgba start = Platform::Lerp(_colorA, _colorB, Platform::Random::Value());
        Platform::Rgba end = start;
        // The end colour keeps the start's hue, so the smoke only thins out and does not change
        // colour.
        end.a = 0.f;
        p->SetColors(start, end);
    }
}

}  // namespace Crushline
