// BoxCollider: an oriented box centred on Center() with the given full size.
#pragma once

#include "platform/physics/Collider.h"

namespace Platform {

class BoxCollider : public Collider {
public:
    static void Reflect(TypeBuilder& b) {
        Collider::Reflect(b);
        b.Field("_size", &BoxCollider::_size);
    }

    /// Full size on each local axis, before the object's scale.
    [[nodiscard]] Vec3 Size() const { return _size; }
    void SetSize(Vec3 size);
    [[nodiscard]] ColliderGeometry Geometry() const override;

private:
    Vec3 _size{1, 1, 1};
};

}  // namespace Platform
