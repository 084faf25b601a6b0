/*
 * Hands out shared collision shapes. Each public method packs its primitive and sizes into a Key,
 * and Find returns the live shape under that key or builds one with the given callback. The map
 * holds weak pointers, so the callers own the shapes. Each shape's deleter points back to this
 * cache, which must therefore outlive the shapes it has handed out.
 */
#include "platform/physics/ShapeCache.h"

#include <bit>

namespace Platform::PhysicsInternal {

namespace {
uint32_t Bits(float v) {
    // Adding +0 turns -0 into +0, so 0x80000000 becomes 0 and both zeros give one key.
    return std::bit_cast<uint32_t>(v + 0.f);
}
}  // namespace

ShapeCache::Key::Key(Kind shape, float a, float b, float c, float d)
    : Shape(shape), A(Bits(a)), B(Bits(b)), C(Bits(c)), D(Bits(d)) {}

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    uint64_t h = uint64_t(k.Shape) * 0x9E3779B97F4A7C15ull;
    // Multiplying after each xor makes the order count: a 1, 2, 3 box and a 3, 2, 1 box mix
    // differently.
    for (uint32_t v : {k.A, k.B, k.C, k.D}) h = (h ^ v) * 0x100000001B3ull;
    return size_t(h ^ (h >> 29));
}

template <class Make>
std::shared_ptr<btCollisionShape> ShapeCache::Find(const Key& key, Make&& make) {
    std::weak_ptr<btCollisionShape>& entry = _shapes[key];
    if (std::shared_ptr<btCollisionShape> shape = entry.lock()) return shape;
    // The last collider letting go of a shape takes its entry out.
    std::shared_ptr<btCollisionShape> shape(make(), [this, key](btCollisionShape* s) {
        // The entry is erased only while expired, so one refilled with a newer shape stays.
        if (auto it = _shapes.find(key); it != _shapes.end() && it->second.expired()) _shapes.erase(it);
        delete s;
    });
    entry = shape;
    return shape;
}

std::shared_ptr<btCollisionShape> ShapeCache::Box(const btVector3& halfExtents, btScalar margin) {
    return Find({Kind::Box, halfExtents.x(), halfExtents.y(), halfExtents.z(), margin}, [&] {
        auto* box = new btBoxShape(halfExtents);
        box->setMargin(margin);
        return box;
    });
}

std::shared_ptr<btCollisionShape> ShapeCache::Sphere(btScalar radius) {
    return Find({Kind::Sphere, radius}, [&] { return new btSphereShape(radius); });
}

std::shared_ptr<btCollisionShape> ShapeCache::Capsule(int axis, btScalar radius, btScalar cylinder) {
    // An axis other than 0 or 2 gives a y capsule.
    const Kind kind = axis == 0 ? Kind::CapsuleX : axis == 2 ? Kind::CapsuleZ : Kind::CapsuleY;
    return Find({kind, radius, cylinder}, [&]() -> btCollisionShape* {
        if (kind == Kind::CapsuleX) return new btCapsuleShapeX(radius, cylinder);
        if (kind == Kind::CapsuleZ) return new btCapsuleShapeZ(radius, cylinder);
        return new btCapsuleShape(radius, cylinder);
    });
}

std::shared_ptr<btCollisionShape> ShapeCache::Plane() {
    return Find({Kind::Plane}, [] { return new btStaticPlaneShape(btVector3(0, 1, 0), 0.f); });
}

}  // namespace Platform::PhysicsInternal
