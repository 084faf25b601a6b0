/*
 * Ties a collider component to the physics world: enabling registers it, disabling removes it, and
 * the setters store a value and have the world refresh it while _world is set.
 */
#include "platform/physics/Collider.h"

#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

void Collider::SetCenter(Vec3 center) {
    _center = center;
    ShapeChanged();
}

void Collider::SetTrigger(bool isTrigger) {
    if (_isTrigger == isTrigger) return;
    _isTrigger = isTrigger;
    ShapeChanged();
}

void Collider::SetMaterial(Ref<PhysicsMaterial> material) {
    _material = material;
    if (_world) _world->RefreshMaterial(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // Meshes and planes stay static, so a Rigidbody above them is not reported; FindBody in the
    // world applies the same rule.
    if (const ColliderKind k = Geometry().Kind; k == ColliderKind::Mesh || k == ColliderKind::Plane) return nullptr;
    for (const Transform* t = &GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetObject();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* rb = dynamic_cast<Rigidbody*>(&o.ComponentAt(i));
            // The nearest enabled body wins, the collider's own object first.
            if (rb && rb->IsAlive() && rb->IsActiveAndEnabled()) return rb;
        }
    }
    return nullptr;
}

void Collider::OnEnable() {
    PhysicsWorld::Instance().AddCollider(*this);
}

void Collider::OnDisable() {
    if (_world) _world->RemoveCollider(*this);
}

void Collider::ShapeChanged() {
    if (_world) _world->RefreshCollider(*this);
}

}  // namespace Platform
