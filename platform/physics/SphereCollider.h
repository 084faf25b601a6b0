// SphereCollider: a sphere centred on Center(); it scales with the largest axis of the object's scale.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class SphereCollider : public Collider {
public:
    static void Reflect(TypeBuilder& b) {
        Collider::Reflect(b);
        b.Field("_radius", &SphereCollider::_radius);
    }

    /// Radius in local units, before the object's scale.
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    [[nodiscard]] ColliderGeometry Geometry() const override;

private:
    float _radius = 0.5f;
};

}  // namespace Platform
