// BodyPool: the world's Bullet bodies side by side in blocks, so that the step's walks over a
// crowd of them read memory in order instead of one scattered heap allocation each. A body stays
// where it was made until it is released. Only sources in platform/physics include this header.
#pragma once

#include <btBulletDynamicsCommon.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace Platform::PhysicsInternal {

class BodyPool {
public:
    BodyPool() = default;
    BodyPool(const BodyPool&) = delete;
    BodyPool& operator=(const BodyPool&) = delete;

    /// Makes a body in a free place (the last one released, else the next of a block); it stays
    /// there until Release.
    [[nodiscard]] btRigidBody* Make(const btRigidBody::btRigidBodyConstructionInfo& info);
    /// Destroys a body made by this pool and frees its place for the next one.
    void Release(btRigidBody* body);
    /// Bodies made and not yet released.
    [[nodiscard]] size_t LiveCount() const { return _blocks.size() * BlockSize - _free.size(); }

    /// Places per block: a block is allocated whenever every place is taken.
    static constexpr size_t BlockSize = 64;

private:
    struct alignas(16) Place {
        std::byte Bytes[sizeof(btRigidBody)];
    };
    std::vector<std::unique_ptr<Place[]>> _blocks;
    std::vector<Place*> _free;  // the next place to use at the back
};

/// Gives a pooled body back to its pool (a unique_ptr deleter).
struct ReleaseToPool {
    BodyPool* Pool = nullptr;
    void operator()(btRigidBody* body) const {
        if (Pool) Pool->Release(body);
    }
};
using PooledBody = std::unique_ptr<btRigidBody, ReleaseToPool>;

}  // namespace Platform::PhysicsInternal
