// CapsuleCollider: a capsule centred on Center(), its length along a local axis. Height is the
// full length, caps included; a height below twice the radius gives a sphere.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class CapsuleCollider : public Collider {
public:
    static void Reflect(TypeBuilder& b) {
        Collider::Reflect(b);
        b.Field("_radius", &CapsuleCollider::_radius)
            .Field("_height", &CapsuleCollider::_height)
            .Field("_axis", &CapsuleCollider::_axis);
    }

    /// Radius in local units, before scale.
    [[nodiscard]] float Radius() const { return _radius; }
    void SetRadius(float radius);
    /// Full length in local units, caps included, before scale.
    [[nodiscard]] float Height() const { return _height; }
    void SetHeight(float height);
    [[nodiscard]] CapsuleAxis Axis() const { return _axis; }
    void SetAxis(CapsuleAxis axis);
    [[nodiscard]] ColliderGeometry Geometry() const override;

private:
    float _radius = 0.5f;
    float _height = 2.f;
    CapsuleAxis _axis = CapsuleAxis::Y;
};

}  // namespace Platform
