// The base of everything a Ref<T> can point at: scene objects, components, scenes and assets.
#pragma once

#include "platform/object/Handle.h"

namespace Platform {

class EngineObject {
public:
    virtual ~EngineObject();
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    [[nodiscard]] Handle GetHandle() const { return _handle; }
    /// False from the moment the object is destroyed (before its teardown runs).
    [[nodiscard]] bool IsAlive() const { return !_destroyed; }

protected:
    EngineObject();

private:
    friend class Engine;
    friend class SceneObject;
    /// Marks the object destroyed: every Ref to it reads null from now on.
    void MarkDestroyed();

    Handle _handle;
    bool _destroyed = false;
};

}  // namespace Platform
