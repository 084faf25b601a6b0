// ShapeCache: one Bullet shape for every collider of the same primitive and size (a crowd's
// capsules), so that collision tests read one shape that stays in cache instead of thousands of
// copies. A shared shape lives while a collider uses it. Only sources in platform/physics include
// this header.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>

namespace Platform::PhysicsInternal {

class ShapeCache {
public:
    ShapeCache() = default;
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    /// A box of these half extents (with its margin inside).
    [[nodiscard]] std::shared_ptr<btCollisionShape> Box(const btVector3& halfExtents, btScalar margin);
    [[nodiscard]] std::shared_ptr<btCollisionShape> Sphere(btScalar radius);
    /// A capsule along axis 0 (x), 1 (y) or 2 (z): its radius and the length between its caps.
    [[nodiscard]] std::shared_ptr<btCollisionShape> Capsule(int axis, btScalar radius, btScalar cylinder);
    /// An endless plane through the origin facing +y.
    [[nodiscard]] std::shared_ptr<btCollisionShape> Plane();

    /// Distinct shapes in use.
    [[nodiscard]] size_t Size() const { return _shapes.size(); }

private:
    enum class Kind : uint8_t { Box, Sphere, CapsuleX, CapsuleY, CapsuleZ, Plane };
    // Sizes by their bits (a negative zero as zero), so that equal keys always hash alike.
    struct Key {
        Key(Kind shape, float a = 0, float b = 0, float c = 0, float d = 0);
        Kind Shape;
        uint32_t A, B, C, D;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    template <class Make>
    std::shared_ptr<btCollisionShape> Find(const Key& key, Make&& make);

    std::unordered_map<Key, std::weak_ptr<btCollisionShape>, KeyHash> _shapes;
};

}  // namespace Platform::PhysicsInternal
