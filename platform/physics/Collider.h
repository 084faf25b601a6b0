// Collider: the base of the collision shapes. A collider under a Rigidbody (on its object or a
// child) moves with that body; one without a body is static and follows its transform. A trigger
// collider never pushes anything and reports OnTriggerEnter/OnTriggerExit instead.
#pragma once

#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsTypes.h"

#include <cstdint>

namespace Platform {

class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
public:
    static void Reflect(TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_center", &Collider::_center)
            .Field("_isTrigger", &Collider::_isTrigger)
            .Field("_material", &Collider::_material);
    }

    /// Centre of the shape in the object's local space (scaled with the object).
    [[nodiscard]] Vec3 Center() const { return _center; }
    void SetCenter(Vec3 center);
    [[nodiscard]] bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool isTrigger);
    /// The surface; null means the default friction and bounce.
    [[nodiscard]] Ref<PhysicsMaterial> Material() const { return _material; }
    /// Swaps the surface at run time (null: defaults). Takes effect at once.
    void SetMaterial(Ref<PhysicsMaterial> material);
    /// The body this collider moves with, or null when it is static.
    [[nodiscard]] Rigidbody* AttachedRigidbody() const;
    /// The shape in local space before scale.
    [[nodiscard]] virtual ColliderGeometry Geometry() const = 0;

    void OnEnable() override;
    void OnDisable() override;

protected:
    /// Rebuilds the shape in the world after a size field changed.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    Vec3 _center{0, 0, 0};
    bool _isTrigger = false;
    Ref<PhysicsMaterial> _material;

    PhysicsWorld* _world = nullptr;
    int32_t _slot = -1;
};

}  // namespace Platform
