// PlaneCollider: flat ground without edges, through its object's position and facing its object's
// up (Center offsets it). Much cheaper for bodies to stand on than a mesh or a box of the same
// ground, so flat levels use it. Always static, like MeshCollider. Navigation and the debug view
// take it as a square of Size() around its centre.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class PlaneCollider : public Collider {
public:
    static void Reflect(TypeBuilder& b) {
        Collider::Reflect(b);
        b.Field("_size", &PlaneCollider::_size);
    }

    /// The extent (local x and z, before scale) that navigation builds ground on; collisions
    /// reach beyond it.
    [[nodiscard]] Vec2 Size() const { return _size; }
    void SetSize(Vec2 size);
    [[nodiscard]] ColliderGeometry Geometry() const override;

private:
    Vec2 _size{100, 100};
};

}  // namespace Platform
