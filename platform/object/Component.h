// Component: behaviour attached to a SceneObject. Hooks are optional and all run on the main
// thread; see the frame order in the engine (Engine::RunFrame).
#pragma once

#include "platform/object/ComponentAllocator.h"
#include "platform/object/EngineObject.h"
#include "platform/object/Ref.h"
#include "platform/object/Reflection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Platform {

class SceneObject;
class Transform;
class Collider;
struct Collision;
class Routine;
class TypeBuilder;

/// Identifies a running routine; stopping a finished or unknown routine does nothing.
struct RoutineHandle {
    uint64_t Id = 0;
    [[nodiscard]] bool IsNull() const { return Id == 0; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;
};

class Component : public EngineObject {
public:
    static constexpr TypeCategory ReflectCategory = TypeCategory::Component;
    static void Reflect(TypeBuilder&) {}

    Component() = default;
    ~Component() override;

    // Components come from slabs (see ComponentAllocator) for dense per-frame dispatch.
    static void* operator new(std::size_t size) { return ComponentAllocator::Allocate(size); }
    static void operator delete(void* block, std::size_t size) { ComponentAllocator::Free(block, size); }

    [[nodiscard]] SceneObject& GetObject() const { return *_object; }
    [[nodiscard]] Transform& GetTransform() const;
    /// The name of the object the component is on.
    [[nodiscard]] const std::string& Name() const;
    /// "Root/Child/Object (Namespace::Type)", for logs.
    [[nodiscard]] std::string Path() const;
    [[nodiscard]] const TypeInfo& Type() const { return *_type; }

    /// The component's own switch; it runs only when enabled and its object is active in the hierarchy.
    [[nodiscard]] bool Enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    /// Enabled, on an object active in the hierarchy, and not destroyed.
    [[nodiscard]] bool IsActiveAndEnabled() const { return _effectiveActive; }

    /// Starts a routine on this component: it runs at once up to its first wait, and stops when
    /// stopped or when this component goes away.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopAllRoutines();

    /// The first live component of type T on the same object (defined in SceneObject.h).
    template <class T>
    [[nodiscard]] T* GetComponent() const;

    // Hooks. Never call Component's own (empty) versions from an override chain's end.
    /// Inside the attach, clone or scene-load call that makes the component.
    virtual void OnCreate() {}
    /// When the component becomes (in)active: enabled and its object active in the hierarchy.
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    /// Once, before the first frame in which the component is active.
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnAfterFrame() {}
    /// Every fixed physics step; Time::DeltaTime() is the step length.
    virtual void OnPhysicsStep() {}
    /// At teardown, at the end of the frame in which the component or its object was destroyed.
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) {}
    virtual void OnTriggerExit(Collider& other) {}
    /// After a physics step in which a solid collider of this object (or of this object's body)
    /// began touching another, kept touching it (every step), or stopped. The data is transient.
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void OnCollisionStay(const Collision& collision) {}
    virtual void OnCollisionExit(const Collision& collision) {}

private:
    friend class SceneObject;
    friend class Engine;

    // Small members first: they fill the base class's tail padding, keeping a component (and the
    // per-frame dispatch's memory walk) small. Dispatch-list positions live in the engine.
    bool _enabled = true;
    bool _created = false;
    bool _effectiveActive = false;
    bool _started = false;
    bool _pendingStart = false;
    bool _mayHaveRoutines = false;
    bool _inDestroyQueue = false;  // waiting in the engine's component teardown queue
    int32_t _liveSlot = -1;        // position in the engine's live list of its type, or -1
    SceneObject* _object = nullptr;
    const TypeInfo* _type = nullptr;
};

}  // namespace Platform
