// ParticleDrawSource: what the renderer needs from a particle system — the live particles as
// camera-facing quads. A particle component implements it and adds itself to the RenderService
// while enabled (RenderService::Add / Remove); the simulation stays the component's own business.
#pragma once

#include "platform/math/MathTypes.h"

#include <span>
#include <string>
#include <string_view>

namespace Platform {

/// One particle to draw: centre in world space, full width in world units, colour with alpha.
struct ParticleQuad {
    Vec3 Position;
    float Size = 1.f;
    Rgba Color = Rgba::White();
    /// Turn about the view axis in degrees.
    float Rotation = 0.f;
};

class ParticleDrawSource {
public:
    virtual ~ParticleDrawSource() = default;
    /// The particles to draw this frame; read during Render, not kept.
    [[nodiscard]] virtual std::span<const ParticleQuad> DrawParticles() const = 0;
    /// Content path of the particle image; "" draws soft round dots.
    [[nodiscard]] virtual std::string_view DrawTexture() const { return {}; }
    /// Added (glowing) rather than alpha blended.
    [[nodiscard]] virtual bool DrawAdditive() const { return false; }
    /// The layer the particles are on (0..31); cameras draw only the layers of their culling mask.
    [[nodiscard]] virtual int DrawLayer() const { return 0; }
};

}  // namespace Platform
