/*
 * Builds Bullet bodies in places taken from a free list, adding a block when the list is empty.
 */
#include "platform/physics/BodyPool.h"

#include <new>

namespace Platform::PhysicsInternal {

btRigidBody* BodyPool::Make(const btRigidBody::btRigidBodyConstructionInfo& info) {
    if (_free.empty()) {
        _blocks.push_back(std::make_unique<Place[]>(BlockSize));
        Place* block = _blocks.back().get();
        // Highest first, so that the block fills from its start.
        for (size_t i = BlockSize; i-- > 0;) _free.push_back(block + i);
    }
    Place* place = _free.back();
    _free.pop_back();
    return new (place->Bytes) btRigidBody(info);
}

void BodyPool::Release(btRigidBody* body) {
    if (!body) return;
    body->~btRigidBody();
    // The body was built at the start of its place, so its address is also the place's.
    _free.push_back(reinterpret_cast<Place*>(body));
}

}  // namespace Platform::PhysicsInternal
