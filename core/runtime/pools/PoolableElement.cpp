#include "core/runtime/pools/PoolableElement.h"

#include "core/runtime/pools/Pool.h"

#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"

PLATFORM_REGISTER_TYPE(Core::PoolableElement);

namespace Core {

Core::Pool* PoolableElement::Pool() const {
    return _pool.Get();
}

void PoolableElement::SetPool(Core::Pool* pool) {
    _pool = pool;
}

void PoolableElement::OnCreate() {
    // Until the clone's first active frame the template's scale stands in, so that a clone handed
    // out and returned within one frame keeps its scale rather than collapsing to an unset one.
    _startSize = GetTransform().LocalScale();
}

void PoolableElement::OnStart() {
    _startSize = GetTransform().LocalScale();
}

void PoolableElement::Return() {
    GetTransform().SetLocalScale(_startSize);
    if (Core::Pool* pool = Pool()) pool->Return(GetObject());
}

}  // namespace Core
