// MonoUpdator: the framework's frame dispatcher. Turns the engine's per-frame, after-frame and
// physics-step calls into events that plain objects (timers and other non-components) subscribe to.
// One instance lives for the run on a persistent scene object; a second one destroys its own object.
// Plain objects can also run routines on it through the inherited StartRoutine / StopRoutine.
#pragma once

#include "platform/loop/Event.h"
#include "platform/object/Component.h"

#include <functional>

namespace Core {

class MonoUpdator : public Platform::Component {
public:
    using Callback = std::function<void()>;

    static void Reflect(Platform::TypeBuilder& b) { Component::Reflect(b); }

    /// The live dispatcher, or null when there is none.
    [[nodiscard]] static MonoUpdator* Instance();

    /// Every frame, after the physics steps (game delta time). The token removes the callback.
    Platform::Subscription SubscribeOnUpdate(Callback callback) { return _onUpdate.Subscribe(std::move(callback)); }
    void UnsubscribeOnUpdate(Platform::Subscription token) { _onUpdate.Unsubscribe(token); }
    /// The same with a member callback, removed by (object, method).
    template <class C>
    void SubscribeOnUpdate(C* object, void (C::*method)()) {
        _onUpdate.Subscribe(object, method);
    }
    template <class C>
    void UnsubscribeOnUpdate(C* object, void (C::*method)()) {
        _onUpdate.Unsubscribe(object, method);
    }

    /// Every frame, after all per-frame work of the components.
    Platform::Subscription SubscribeOnLateUpdate(Callback callback) {
        return _onLateUpdate.Subscribe(std::move(callback));
    }
    void UnsubscribeOnLateUpdate(Platform::Subscription token) { _onLateUpdate.Unsubscribe(token); }
    template <class C>
    void SubscribeOnLateUpdate(C* object, void (C::*method)()) {
        _onLateUpdate.Subscribe(object, method);
    }
    template <class C>
    void UnsubscribeOnLateUpdate(C* object, void (C::*method)()) {
        _onLateUpdate.Unsubscribe(object, method);
    }

    /// Every fixed physics step (delta time is the step length).
    Platform::Subscription SubscribeOnFixedUpdate(Callback callback) {
        return _onFixedUpdate.Subscribe(std::move(callback));
    }
    void UnsubscribeOnFixedUpdate(Platform::Subscription token) { _onFixedUpdate.Unsubscribe(token); }
    template <class C>
    void SubscribeOnFixedUpdate(C* object, void (C::*method)()) {
        _onFixedUpdate.Subscribe(object, method);
    }
    template <class C>
    void UnsubscribeOnFixedUpdate(C* object, void (C::*method)()) {
        _onFixedUpdate.Unsubscribe(object, method);
    }

    /// In a debug drawing pass (RaiseDebugDraw); the running game has none.
    Platform::Subscription SubscribeOnDebugDrawCallback(Callback callback) {
        return _onDebugDrawCallback.Subscribe(std::move(callback));
    }
    void UnsubscribeOnDebugDrawCallback(Platform::Subscription token) { _onDebugDrawCallback.Unsubscribe(token); }
    template <class C>
    void SubscribeOnDebugDrawCallback(C* object, void (C::*method)()) {
        _onDebugDrawCallback.Subscribe(object, method);
    }
    template <class C>
    void UnsubscribeOnDebugDrawCallback(C* object, void (C::*method)()) {
        _onDebugDrawCallback.Unsubscribe(object, method);
    }

    /// Runs the debug drawing callbacks; called by an authoring or debug view that draws.
    void RaiseDebugDraw() const { _onDebugDrawCallback.Raise(); }

    /// How many callbacks each event holds (for debug views and tests).
    [[nodiscard]] size_t UpdateCount() const { return _onUpdate.Count(); }
    [[nodiscard]] size_t LateUpdateCount() const { return _onLateUpdate.Count(); }
    [[nodiscard]] size_t FixedUpdateCount() const { return _onFixedUpdate.Count(); }

    void OnCreate() override;
    void OnFrame() override { _onUpdate.Raise(); }
    void OnAfterFrame() override { _onLateUpdate.Raise(); }
    void OnPhysicsStep() override { _onFixedUpdate.Raise(); }

private:
    Platform::Event<> _onUpdate;
    Platform::Event<> _onLateUpdate;
    Platform::Event<> _onFixedUpdate;
    Platform::Event<> _onDebugDrawCallback;
};

}  // namespace Core
