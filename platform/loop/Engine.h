// Engine: owns the scene objects, scenes, clocks, routines and services, and runs the frame.
// One engine is live at a time (tests make a fresh one per test); Engine::Current() reaches it.
//
// One call of RunFrame (services run at each point by declared phase, then as added):
//  1. input is sampled                       6. routines (next frame, seconds, until) resume;
//  2. scene-load work advances                  tweens and delayed calls advance
//  3. OnStart of newly active components     7. every OnAfterFrame
//  4. fixed physics steps: OnPhysicsStep,    8. services prepare drawing (the UI), then render
//     world step, trigger events             9. routines waiting for the end of the frame resume
//  5. OnStart of components activated        10. deferred destructions; services flush (saves)
//     during the steps, then every OnFrame
#pragma once

#include "platform/input/InputState.h"
#include "platform/loop/EngineService.h"
#include "platform/loop/ErrorThrottle.h"
#include "platform/loop/Routine.h"
#include "platform/loop/Time.h"
#include "platform/object/Component.h"
#include "platform/object/Scene.h"
#include "platform/object/SceneObject.h"

#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Platform {

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    /// The live engine. Asserts when there is none.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static bool HasCurrent();

    /// Runs one frame of `realDeltaSeconds` of real time (the game time is that times the time scale).
    void RunFrame(float realDeltaSeconds);

    [[nodiscard]] Clock& GetClock() { return _clock; }
    [[nodiscard]] InputState& Input() { return _input; }
    /// The game asks the program to end after this frame (the frame loop stops; the program saves).
    void RequestQuit() { _quitRequested = true; }
    [[nodiscard]] bool QuitRequested() const { return _quitRequested; }
    /// The game asks the program to start it afresh after this frame (the frame loop stops, the
    /// program saves and builds a new engine that boots again; a reset of the progress uses it).
    void RequestRestart() { _restartRequested = true; }
    [[nodiscard]] bool RestartRequested() const { return _restartRequested; }

    // ---- objects ----
    /// Makes an empty object: under `parent` when given, else a root of the active scene.
    SceneObject& CreateObject(std::string name, Transform* parent = nullptr);
    /// Makes an empty root object in the given scene (content loading uses this).
    SceneObject& CreateObjectIn(Scene& scene, std::string name);
    /// Marks the object, its children and their components destroyed at once; teardown
    /// (OnDisable, OnDestroy, routines stopped, memory freed) happens at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);
    /// Deep copy of a hierarchy with its components; references inside the copy are remapped to
    /// the copies, others kept. OnCreate (then OnEnable) of the copies run inside this call.
    SceneObject& Clone(const SceneObject& original, Transform* parent = nullptr, CloneOptions options = {});
    /// Clones the component's object and returns the copy of that component (found through the
    /// copy's reference remap, so dead components on the original do not shift it).
    Component& CloneComponent(const Component& original, Transform* parent = nullptr, CloneOptions options = {});
    /// Several objects that were made with `BeginConstruction` become live together: every
    /// OnCreate, then OnEnable of the active ones (used by cloning and scene loading).
    void FinishConstruction(const std::vector<SceneObject*>& roots);
    /// Marks a new object as under construction: its components get no hooks until FinishConstruction.
    void BeginConstruction(SceneObject& root);
    [[nodiscard]] size_t ObjectCount() const { return _objects.size(); }

    // ---- live lists ----
    /// Fills `out` with every active and enabled component of type T or a type derived from it,
    /// without walking any scene (each type keeps a live list; joining and leaving it is O(1)).
    /// A component leaves when disabled, deactivated or destroyed. No order is promised.
    template <class T>
    void FindAllOfType(std::vector<T*>& out) const {
        out.clear();
        std::vector<uint8_t>& match = LiveMatches(typeid(T));
        for (size_t i = 0; i < _liveLists.size(); ++i) {
            const std::vector<Component*>& items = _liveLists[i]->Items;
            if (items.empty()) continue;
            if (match[i] == 0) match[i] = dynamic_cast<T*>(items.front()) ? 1 : 2;
            if (match[i] != 1) continue;
            for (Component* c : items) {
                if constexpr (std::is_base_of_v<Component, T>)
                    out.push_back(static_cast<T*>(c));
                else
                    out.push_back(dynamic_cast<T*>(c));
            }
        }
    }
    template <class T>
    [[nodiscard]] std::vector<T*> FindAllOfType() const {
        std::vector<T*> out;
        FindAllOfType(out);
        return out;
    }
    /// How many live (active and enabled) components override a contact hook (OnCollisionEnter,
    /// OnCollisionStay or OnCollisionExit). The physics world gathers no contacts while it is zero.
    [[nodiscard]] int CollisionListenerCount() const { return _collisionListeners; }
    /// A number that changes whenever a component with a contact hook becomes live or stops being
    /// live, so that what was worked out about who hears contacts can be kept until then.
    [[nodiscard]] uint64_t CollisionListenerGeneration() const { return _collisionListenerGeneration; }

    // ---- scenes ----
    [[nodiscard]] Scene& ActiveScene() const { return *_activeScene; }
    void SetActiveScene(Scene& scene);
    /// Makes a new scene (loaded, empty). Content loading fills it.
    Scene& CreateScene(std::string name, int buildIndex);
    /// Destroys every object of the scene and removes the scene at the end of the frame.
    void RemoveScene(Scene& scene);
    [[nodiscard]] Scene& PersistentScene();
    [[nodiscard]] Scene& TemplateScene();
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& Scenes() const { return _scenes; }
    /// Moves a root object into another scene.
    void MoveToScene(SceneObject& root, Scene& scene);

    // ---- routines ----
    RoutineHandle StartRoutine(Component& owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutinesOf(const Component& owner);
    [[nodiscard]] size_t RoutineCount() const { return _liveRoutines; }

    // ---- services ----
    template <class T, class... A>
    T& AddService(A&&... args) {
        auto s = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *s;
        const size_t slot = ServiceSlot<T>();
        if (_serviceBySlot.size() <= slot) _serviceBySlot.resize(slot + 1, nullptr);
        _serviceBySlot[slot] = s.get();
        _services.push_back(std::move(s));
        PlaceInOrder(ref);
        return ref;
    }
    /// The service of type T, or null.
    template <class T>
    [[nodiscard]] T* FindService() const {
        const size_t slot = ServiceSlot<T>();
        return slot < _serviceBySlot.size() ? static_cast<T*>(_serviceBySlot[slot]) : nullptr;
    }
    template <class T>
    T& GetOrAddService() {
        if (T* s = FindService<T>()) return *s;
        return AddService<T>();
    }

    /// Calls one hook of a component, logging (with the object's path) what it throws.
    void CallHook(Component& component, void (Component::*hook)(), const char* hookName);
    /// Logs an error met in a callback of something named `where`. A fault that repeats (same
    /// source, callback and message) is logged the first time, then as a count at most once a second.
    static void ReportCallbackError(const std::string& where, const char* what, const std::exception* error);
    /// The same for a callback of an engine object, named by its path only when a line is written.
    static void ReportCallbackError(const EngineObject& object, const char* what, const std::exception* error);
    /// Log lines written for callback errors (first occurrences and counts) by the live engine.
    [[nodiscard]] int64_t CallbackErrorLines() const { return _errors.LinesWritten(); }

    /// Internal: a component was created (just before its OnCreate). The lists it joins when it
    /// becomes active keep room for every created component, so that showing an object made
    /// earlier (a pooled clone, a wheel set) takes no memory then.
    void NoteCreated(Component& component);
    /// Internal: the component is being torn down.
    void NoteGone(Component& component);
    /// Internal: the component's effective active state may have changed.
    void RefreshComponent(Component& component);
    /// Internal: recompute active-in-hierarchy below the object and fire OnEnable/OnDisable.
    void RefreshActive(SceneObject& object);
    /// Internal: a root object of a scene was parented or unparented.
    void AddRoot(SceneObject& object, Scene& scene);
    void RemoveRoot(SceneObject& object);

private:
    struct HookList {
        std::vector<Component*> Items;
        // Position of each component in Items by its handle index, or -1.
        std::vector<int32_t> SlotOf;
        size_t Holes = 0;
        size_t Created = 0;  // created components with this hook, not gone
    };
    struct LiveList {
        std::vector<Component*> Items;
        size_t Created = 0;  // created components of this type, not gone
    };
    struct RoutineRecord {
        uint64_t Id = 0;  // 0: the slot is free
        uint32_t Uses = 0;
        Component* Owner = nullptr;
        Routine::Handle Top;
        RoutineState State;
        bool Running = false;
        bool StopRequested = false;
    };

    void PlaceInOrder(EngineService& service);
    // Service lookups happen many times a frame: each service type gets a small number once, so a
    // lookup is an index instead of a hash of the type's name.
    static size_t NextServiceSlot();
    template <class T>
    static size_t ServiceSlot() {
        static const size_t slot = NextServiceSlot();
        return slot;
    }
    template <class F>
    void ForEachService(const char* step, F&& call);
    void RunStarts();
    void RunPhysicsSteps();
    template <void (Component::*Hook)()>
    void Dispatch(HookList& list, const char* hookName);
    void AddToHooks(Component& c);
    void RemoveFromHooks(Component& c);
    static void AddTo(HookList& list, Component& c);
    static void RemoveFrom(HookList& list, const Component& c);
    void CompactHooks();
    LiveList& LiveListOf(const TypeInfo& type);
    void JoinLiveList(Component& c);
    void LeaveLiveList(Component& c);
    // Per live list, whether its type matches the queried one: 0 not known yet, 1 yes, 2 no.
    std::vector<uint8_t>& LiveMatches(std::type_index query) const;
    void ResumeRoutines(std::vector<uint64_t>& list, bool endOfFrame);
    void Resume(RoutineRecord& r);
    void QueueRoutine(RoutineRecord& r);
    void FinishRoutine(uint64_t id);
    // The live record of a routine id, or null.
    [[nodiscard]] RoutineRecord* FindRoutine(uint64_t id) const;
    void MarkDestroyed(SceneObject& object);
    void RunTeardown();
    void Teardown(SceneObject& object);
    void TeardownComponent(Component& c);
    void CallOnCreate(SceneObject& object);
    SceneObject& CloneWithRemap(const SceneObject& original, Transform* parent, CloneOptions options,
                                std::unordered_map<Handle, Handle>& remap);
    void DestroyEverything();

    Clock _clock;
    InputState _input;
    std::vector<std::unique_ptr<SceneObject>> _objects;
    std::vector<std::unique_ptr<Scene>> _scenes;
    Scene* _activeScene = nullptr;
    Scene* _persistentScene = nullptr;
    Scene* _templateScene = nullptr;

    HookList _frameHooks;
    HookList _afterFrameHooks;
    HookList _physicsHooks;
    size_t _createdComponents = 0;  // created and not gone: room for _pendingStart and _startBatch
    std::vector<Component*> _pendingStart;
    std::vector<Component*> _startBatch;  // RunStarts' buffer

    std::vector<std::unique_ptr<LiveList>> _liveLists;
    std::unordered_map<const TypeInfo*, size_t> _liveListOf;
    mutable std::unordered_map<std::type_index, std::vector<uint8_t>> _liveQueries;
    int _collisionListeners = 0;
    uint64_t _collisionListenerGeneration = 0;

    // Routine records by slot: an id is the slot's index in its low 32 bits and a count of the
    // slot's uses above them, so a stale id finds nothing. Ended records stay for the next routine.
    std::vector<std::unique_ptr<RoutineRecord>> _routines;
    std::vector<uint32_t> _freeRoutineSlots;
    size_t _liveRoutines = 0;
    std::vector<uint64_t> _stoppingRoutines;  // StopRoutinesOf's ids
    std::vector<uint64_t> _frameWaits;        // next frame, seconds and until waits
    std::vector<uint64_t> _endOfFrameWaits;
    std::vector<uint64_t> _frameBatch, _endOfFrameBatch;  // ResumeRoutines' buffers

    std::vector<Transform*> _activeWalk;  // the children RefreshActive still has to visit
    std::vector<SceneObject*> _destroyQueue;
    std::vector<Component*> _componentDestroyQueue;
    std::vector<Scene*> _sceneRemoveQueue;

    std::vector<std::unique_ptr<EngineService>> _services;  // in the order they were added
    std::vector<EngineService*> _serviceOrder;              // by phase, then as added
    ErrorThrottle _errors;
    std::vector<EngineService*> _serviceBySlot;  // the latest service of each type, by ServiceSlot
    bool _shuttingDown = false;
    bool _quitRequested = false;
    bool _restartRequested = false;
};

/// Clones the template's object and returns the copy of the given component.
template <class T>
T& Clone(const T& templateComponent, Transform* parent = nullptr, CloneOptions options = {}) {
    return static_cast<T&>(Engine::Current().CloneComponent(templateComponent, parent, options));
}

}  // namespace Platform
