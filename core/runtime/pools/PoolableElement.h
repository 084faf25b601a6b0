// PoolableElement: the component a pool puts on each of its clones; it knows its pool, gives the
// clone back with Return() and restores the scale the clone had when it first became active.
#pragma once

#include "platform/loop/Event.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

namespace Core {

class Pool;

class PoolableElement : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// Raised when the clone has gone back into its pool.
    Platform::Event<> OnReturned;

    /// The owning pool, or null when it is gone.
    [[nodiscard]] Core::Pool* Pool() const;
    /// Set by the pool when it makes the clone.
    void SetPool(Core::Pool* pool);

    /// Restores the clone's first-active local scale and gives it back to its pool.
    void Return();

    void OnCreate() override;
    void OnStart() override;

protected:
    Platform::Vec3 _startSize{1.f};

private:
    Platform::Ref<Core::Pool> _pool;
};

}  // namespace Core
