// ExhaustSmoke: the exhaust's particle colours follow the roller's load, from the light-load pair
// to the heavy-load pair.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/particles/ParticleSystem.h"

#include <vector>

namespace Crushline {

class ExhaustSmoke : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// `value` is the load, 0..1 (clamped). Each particle system starts its particles in a colour
    /// picked between the two colours of that load; they fade out to transparent.
    void SetLoadValue(float value);

    /// The two start colours of the last load set.
    [[nodiscard]] Platform::Rgba ColorA() const { return _colorA; }
    [[nodiscard]] Platform::Rgba ColorB() const { return _colorB; }

private:
    std::vector<Platform::Ref<Platform::ParticleSystem>> _particles;
    Platform::Rgba _minLoadColor1{0.85f, 0.85f, 0.85f, 0.6f};
    Platform::Rgba _minLoadColor2{0.7f, 0.7f, 0.7f, 0.6f};
    Platform::Rgba _maxLoadColor1{0.2f, 0.2f, 0.2f, 0.8f};
    Platform::Rgba _maxLoadColor2{0.1f, 0.1f, 0.1f, 0.8f};
    Platform::Rgba _colorA = Platform::Rgba::White();
    Platform::Rgba _colorB = Platform::Rgba::White();
};

}  // namespace Crushline
