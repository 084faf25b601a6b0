/*
 * Moves a transform by reading its world position, computing a new one and writing it back once,
 * then hands back the same transform. Axis-indexed calls go through Vector3Extensions::Set, which
 * rejects a bad index before anything is written. The named-axis versions just pass 0, 1 or 2. The
 * direction moves follow the object's own axes instead, so their effect depends on its current
 * rotation.
 */
#include "core/math/TransformExtensions.h"

#include "core/math/Vector3Extensions.h"

namespace Core {

using Platform::Transform;
using Platform::Vec3;

Transform& TransformExtensions::SetPosition(Transform& transform, float value, int indexAxis) {
    transform.SetPosition(Vector3Extensions::Set(transform.Position(), value, indexAxis));
    return transform;
}
Transform& TransformExtensions::SetPositionX(Transform& t, float value) {
    return SetPosition(t, value, 0);
}
Transform& TransformExtensions::SetPositionY(Transform& t, float value) {
    return SetPosition(t, value, 1);
}
Transform& TransformExtensions::SetPositionZ(Transform& t, float value) {
    return SetPosition(t, value, 2);
}

Transform& TransformExtensions::Move(Transform& transform, float delta, int indexAxis) {
    const Vec3 p = transform.Position();
    // Set runs for its index check, which must come before p[indexAxis] is read; the 0 it writes
    // is replaced on the next line.
    Vec3 moved = Vector3Extensions::Set(p, 0.f, indexAxis);  // checks the index
    moved[indexAxis] = p[indexAxis] + delta;
    transform.SetPosition(moved);
    return transform;
}
Transform& TransformExtensions::MoveX(Transform& t, float delta) {
    return Move(t, delta, 0);
}
Transform& TransformExtensions::MoveY(Transform& t, float delta) {
    return Move(t, delta, 1);
}
Transform& TransformExtensions::MoveZ(Transform& t, float delta) {
    return Move(t, delta, 2);
}

Transform& TransformExtensions::MoveDirectionX(Transform& t, float delta) {
    // With Right() at (0, 0, -1), a delta of 2 lowers world z by 2 and leaves x alone.
    t.SetPosition(t.Position() + t.Right() * delta);
    return t;
}
Transform& TransformExtensions::MoveDirectionY(Transform& t, float delta) {
    t.SetPosition(t.Position() + t.Up() * delta);
    return t;
}
Transform& TransformExtensions::MoveDirectionZ(Transform& t, float delta) {
    t.SetPosition(t.Position() + t.Forward() * delta);
    return t;
}

Transform& TransformExtensions::ClampUnitSphere(Transform& t, Vec3 center, float minRadius, float maxRadius) {
    t.SetPosition(Vector3Extensions::ClampInsideSphere(t.Position(), center, minRadius, maxRadius));
    return t;
}
Transform& TransformExtensions::ClampUnitSphere(Transform& t, Vec3 center, float maxRadius) {
    // A lower bound of 0 never pushes a position near the center outwards.
    return ClampUnitSphere(t, center, 0.f, maxRadius);
}

Vec3 TransformExtensions::ForwardPosition(const Transform& t) {
    return t.Position() + t.Forward();
}

}  // namespace Core
