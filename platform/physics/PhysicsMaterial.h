// PhysicsMaterial: the surface of a collider (friction and bounce). An asset, so several colliders
// can share one and content can name it by path; a collider without one uses the defaults.
#pragma once

#include "platform/content/Asset.h"

namespace Platform {

class PhysicsMaterial : public Asset {
public:
    static void Reflect(TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("Friction", &PhysicsMaterial::Friction).Field("Bounce", &PhysicsMaterial::Bounce);
    }

    /// Friction coefficient, 0 (ice) and up; two surfaces touch with the square root of the product.
    float Friction = 0.6f;
    /// Restitution 0 (no bounce) to 1 (elastic); two surfaces touch with the larger value.
    float Bounce = 0.f;
};

}  // namespace Platform
