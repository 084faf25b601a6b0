/*
 * Runs one frame of a component-based scene engine and owns the scenes, objects, services and
 * coroutines it works on. RunFrame drives a fixed order of steps: time, input, starts, physics,
 * per-frame hooks, routines, drawing and teardown. Activity changes pass through RefreshActive and
 * RefreshComponent, which keep the hook lists and live lists in step with each component's state.
 * Destroy marks and queues objects, and RunTeardown later calls their last hooks and frees them.
 * Lists are mostly walked by index, because the hooks called on the way may add to them.
 */
#include "platform/loop/Engine.h"

#include "platform/log/Log.h"
#include "platform/loop/Event.h"
#include "platform/loop/KeepRoom.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <cmath>
#include <unordered_map>

namespace Platform {

namespace {

// Set by the constructor and cleared after DestroyEverything has returned, so callbacks run during
// teardown can still reach Engine::Current.
Engine* g_current = nullptr;

// Packs a handle into one number with the generation in the upper half: generation 2 with index 5
// gives 0x0000000200000005. A reused index with a new generation therefore yields a different key.
uint64_t KeyOf(Handle h) {
    return (static_cast<uint64_t>(h.Generation) << 32) | h.Index;
}

}  // namespace

// Relaxed ordering is enough, since the sole demand is that no two calls get the same number;
// nothing else is published through this counter.
size_t Engine::NextServiceSlot() {
    static std::atomic<size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

// Keeps the order sorted by phase. upper_bound finds the place after existing services of the same
// phase, so those run in the order they were added: a new phase 2 service among phases 1, 2, 2, 3
// lands just before the 3.
void Engine::PlaceInOrder(EngineService& service) {
    const ServicePhase phase = service.Phase();
    auto at = std::upper_bound(_serviceOrder.begin(), _serviceOrder.end(), phase,
                               [](ServicePhase p, const EngineService* s) { return p < s->Phase(); });
    _serviceOrder.insert(at, &service);
}

// Services may be added while one of their hooks runs (a scene load reaching a store for the first
// time): the walk goes by index and finds its place again after such an addition, so a service added
// in a later phase is reached in this same walk (one in an earlier phase waits for the next step).
// What a service throws is logged like a component's fault and the next service still runs.
template <class F>
void Engine::ForEachService(const char* step, F&& call) {
    for (size_t i = 0; i < _serviceOrder.size(); ++i) {
        EngineService& s = *_serviceOrder[i];
        // Remembered so that the growth test after the call can tell whether the hook added a
        // service, which may have shifted this one.
        const size_t count = _serviceOrder.size();
        try {
            call(s);
        } catch (const std::exception& e) {
            ReportCallbackError(DemangledName(typeid(s)), step, &e);
        } catch (...) {
            ReportCallbackError(DemangledName(typeid(s)), step, nullptr);
        }
        // An addition at or before i pushes this service up. If it sat at 2 and something went in
        // at 1, it is now at 3, and the loop goes on with 4 instead of calling it a second time.
        if (_serviceOrder.size() != count)
            i = static_cast<size_t>(std::find(_serviceOrder.begin(), _serviceOrder.end(), &s) - _serviceOrder.begin());
    }
}

namespace Detail {

void ReportEventFailure(const std::string& subscriber, const std::exception* error) {
    Engine::ReportCallbackError(subscriber, "event callback", error);
}

// Counts from 1, so 0 is not handed out as an id. The counter is a plain integer without locking,
// so calls must not overlap on different threads.
uint64_t NextSubscriptionId() {
    static uint64_t next = 0;
    return ++next;
}

// A null pointer fails both casts and gets the generic text, as does an object of some other kind.
std::string DescribeEngineObject(const EngineObject* object) {
    if (auto* c = dynamic_cast<const Component*>(object)) return c->Path();
    if (auto* o = dynamic_cast<const SceneObject*>(object)) return o->Path();
    return "engine object";
}

}  // namespace Detail

void ThrowNullRef(const std::type_info& type) {
    throw NullRefError(fmt::format("null or destroyed {} dereferenced", DemangledName(type)));
}

// ---------------------------------------------------------------- lifetime

Engine::Engine() {
    // The assert goes away in builds with NDEBUG, where a second engine would simply take over
    // g_current.
    assert(!g_current && "only one engine may be live at a time");
    g_current = this;
    // A regular scene has to exist from the start, because CreateObject puts objects without a
    // parent into the active scene.
    _scenes.push_back(std::make_unique<Scene>("Untitled", -1, SceneKind::Regular));
    _activeScene = _scenes.back().get();
}

Engine::~Engine() {
    DestroyEverything();
    g_current = nullptr;
}

Engine& Engine::Current() {
    assert(g_current && "no engine is live");
    return *g_current;
}

bool Engine::HasCurrent() {
    return g_current != nullptr;
}

// Ends everything in dependency order: services are told first while objects still exist, then
// objects go with their hooks, then leftover coroutine frames, and the service objects themselves
// after that.
void Engine::DestroyEverything() {
    // From here RefreshComponent does nothing, so nothing is switched on any more, and RunTeardown
    // stops making a replacement for a lost active scene.
    _shuttingDown = true;
    ForEachService("Shutdown", [&](EngineService& s) { s.Shutdown(); });
    // Teardown callbacks may make new objects; a few rounds catch those too.
    for (int round = 0; round < 4 && !_objects.empty(); ++round) {
        for (auto& scene : _scenes) {
            // Destroy marks and queues at this point; the roots leave the scene's list when
            // RunTeardown runs below.
            std::vector<Transform*> roots = scene->_roots;
            for (auto it = roots.rbegin(); it != roots.rend(); ++it) Destroy((*it)->GetObject());
        }
        RunTeardown();
    }
    // Destroys the remaining coroutine frames directly, without going through FinishRoutine. This
    // comes before the objects are cleared, so locals in a frame are destroyed while their owners'
    // memory still stands.
    for (auto& r : _routines)
        if (r->Id && r->Top) r->Top.destroy();
    _routines.clear();
    _freeRoutineSlots.clear();
    _liveRoutines = 0;
    // Whatever the four rounds left over is freed here without this method calling its hooks.
    _objects.clear();
    // Services go in reverse order of creation, so later ones may rely on earlier ones.
    _serviceOrder.clear();
    while (!_services.empty()) _services.pop_back();
    _serviceBySlot.clear();
    for (auto& scene : _scenes) scene->MarkDestroyed();
    _scenes.clear();
}

// Calls one hook on the components in a list. The hook is a template argument, so each use gets
// its own loop with the member function fixed at compile time. An exception is reported for that
// component and the pass goes on with the next.
template <void (Component::*Hook)()>
void Engine::Dispatch(HookList& list, const char* hookName) {
    // Entries added during the pass (newly started components) wait for the next pass.
    const size_t n = list.Items.size();
    // Goes by index because a hook may append to Items and move its storage. RemoveFrom leaves a
    // null instead of shifting entries, so positions stay valid through the pass.
    for (size_t i = 0; i < n; ++i) {
        Component* c = list.Items[i];
        // A component disabled or destroyed by an earlier hook of this pass has become a hole and
        // is not called any more.
        if (!c) continue;
        try {
            (c->*Hook)();
        } catch (const std::exception& e) {
            ReportCallbackError(*c, hookName, &e);
        } catch (...) {
            ReportCallbackError(*c, hookName, nullptr);
        }
    }
}

// ---------------------------------------------------------------- the frame

void Engine::RunFrame(float realDeltaSeconds) {
    Clock& c = _clock;
    // NaN and infinity count as 0, negative values are raised to 0 and long stalls are cut: with
    // MaxFrameDelta at 0.1, a frame of 2 seconds advances the clock by 0.1. One bad reading thus
    // can't poison the running totals.
    float real = std::clamp(std::isfinite(realDeltaSeconds) ? realDeltaSeconds : 0.f, 0.f, c.MaxFrameDelta);
    c.UnscaledDeltaTime = real;
    // TimeScale affects game time but not UnscaledDeltaTime or RealTime, so a scale of 0 halts
    // GameTime while real-time waits still run out.
    c.FrameDeltaTime = real * c.TimeScale;
    c.DeltaTime = c.FrameDeltaTime;
    c.GameTime += c.FrameDeltaTime;
    c.RealTime += real;
    c.InFrame = true;

    _input.Sample();
    ForEachService("SampleInput", [&](EngineService& s) { s.SampleInput(); });
    ForEachService("AdvanceSceneWork", [&](EngineService& s) { s.AdvanceSceneWork(); });
    // Started before physics so that a component newly made active gets its OnStart ahead of its
    // first OnPhysicsStep.
    RunStarts();
    RunPhysicsSteps();
    // A second round for components that became active during the physics steps; without it their
    // first OnFrame would come a frame later.
    RunStarts();
    Dispatch<&Component::OnFrame>(_frameHooks, "OnFrame");
    ResumeRoutines(_frameWaits, false);
    ForEachService("AdvanceAnimations", [&](EngineService& s) { s.AdvanceAnimations(c.FrameDeltaTime, real); });
    Dispatch<&Component::OnAfterFrame>(_afterFrameHooks, "OnAfterFrame");
    ForEachService("PrepareDraw", [&](EngineService& s) { s.PrepareDraw(); });
    ForEachService("Render", [&](EngineService& s) { s.Render(); });
    ResumeRoutines(_endOfFrameWaits, true);
    // Objects destroyed during this frame keep their memory until here, which is why raw component
    // pointers in the batches and lists above stay usable after a Destroy.
    RunTeardown();
    // Moves entries within the hook lists, so it must stay outside any Dispatch pass, which relies
    // on fixed positions.
    CompactHooks();
    ForEachService("EndFrame", [&](EngineService& s) { s.EndFrame(); });
    _errors.Tick(c.RealTime);
    // Raised near the end, so routines that wait in this frame and those resumed in the next see
    // different frame numbers.
    ++c.FrameCount;
    c.InFrame = false;
}

void Engine::RunStarts() {
    if (_pendingStart.empty()) return;
    // The batch and the pending list trade buffers, so that starting the objects a pool hands out
    // takes no memory from the heap once both have grown.
    std::vector<Component*> batch = std::move(_startBatch);
    batch.clear();
    // Components that become pending while this batch runs land in the now empty _pendingStart and
    // wait for the next call of RunStarts.
    batch.swap(_pendingStart);
    for (Component* c : batch) {
        // Cleared before the checks: a component that is inactive now is dropped, and
        // RefreshComponent can queue it again once it becomes active, since _started is still
        // false.
        c->_pendingStart = false;
        if (!c->IsAlive() || !c->_effectiveActive || c->_started) continue;
        c->_started = true;
        CallHook(*c, &Component::OnStart, "OnStart");
        // Checked again because OnStart may have disabled or destroyed its own component. If it
        // was disabled and enabled again inside OnStart, RefreshComponent has already listed it
        // and AddTo ignores the repeat.
        if (c->IsAlive() && c->_effectiveActive) AddToHooks(*c);
    }
    batch.clear();
    _startBatch = std::move(batch);
}

void Engine::RunPhysicsSteps() {
    Clock& c = _clock;
    c.PhysicsAccumulator += c.FrameDeltaTime;
    const double step = c.FixedDeltaTime;
    int steps = 0;
    // The small tolerance keeps rounding from holding back a step when the stored time is just a
    // hair under a whole one.
    while (c.PhysicsAccumulator + 1e-9 >= step && steps < c.MaxPhysicsStepsPerFrame) {
        c.InPhysicsStep = true;
        // Code that reads DeltaTime inside a physics step sees the fixed step; the frame's own
        // value is put back after the step for the hooks that follow.
        c.DeltaTime = c.FixedDeltaTime;
        Dispatch<&Component::OnPhysicsStep>(_physicsHooks, "OnPhysicsStep");
        ForEachService("StepPhysics", [&](EngineService& s) { s.StepPhysics(c.FixedDeltaTime); });
        ForEachService("AfterPhysicsStep", [&](EngineService& s) { s.AfterPhysicsStep(); });
        c.InPhysicsStep = false;
        c.DeltaTime = c.FrameDeltaTime;
        c.PhysicsAccumulator -= step;
        ++steps;
    }
    // A frame too slow to catch up drops the time it could not simulate.
    if (steps == c.MaxPhysicsStepsPerFrame && c.PhysicsAccumulator > step) c.PhysicsAccumulator = step * 0.5;
}

// The counterpart of Dispatch for a single component. Callers change flags and lists before
// calling it, and a throwing hook is reported here so that their remaining work still gets done.
void Engine::CallHook(Component& component, void (Component::*hook)(), const char* hookName) {
    try {
        (component.*hook)();
    } catch (const std::exception& e) {
        ReportCallbackError(component, hookName, &e);
    } catch (...) {
        ReportCallbackError(component, hookName, nullptr);
    }
}

void Engine::ReportCallbackError(const std::string& where, const char* what, const std::exception* error) {
    const char* message = error ? error->what() : "unknown exception";
    // With no live engine there is no error store to report to, so the message goes straight to
    // the log.
    if (!g_current) {
        Log::Error("{}: {} failed: {}", where, what, message);
        return;
    }
    // A plain text source has no handle, so the hash of its text stands in as the key.
    g_current->_errors.Report(std::hash<std::string>()(where), what, message, g_current->_clock.RealTime,
                              [&] { return where; });
}

void Engine::ReportCallbackError(const EngineObject& object, const char* what, const std::exception* error) {
    const char* message = error ? error->what() : "unknown exception";
    if (!g_current) {
        Log::Error("{}: {} failed: {}", Detail::DescribeEngineObject(&object), what, message);
        return;
    }
    // Keyed by handle, so two objects with the same path are told apart. The path is passed as a
    // callable and is worked out only if the report asks for it.
    g_current->_errors.Report(KeyOf(object.GetHandle()), what, message, g_current->_clock.RealTime,
                              [&] { return Detail::DescribeEngineObject(&object); });
}

// ---------------------------------------------------------------- hook lists

void Engine::AddTo(HookList& list, Component& c) {
    const size_t index = c.GetHandle().Index;
    // Grows to at least double the old size, so rising indices don't cause a resize each time.
    if (index >= list.SlotOf.size()) list.SlotOf.resize(std::max<size_t>(index + 1, list.SlotOf.size() * 2), -1);
    if (list.SlotOf[index] >= 0) return;
    list.SlotOf[index] = static_cast<int32_t>(list.Items.size());
    list.Items.push_back(&c);
}

// Leaves a hole instead of closing the gap, as a Dispatch pass may be under way: removing B from
// A, B, C gives A, null, C. A component that is not listed is ignored.
void Engine::RemoveFrom(HookList& list, const Component& c) {
    const size_t index = c.GetHandle().Index;
    if (index >= list.SlotOf.size() || list.SlotOf[index] < 0) return;
    list.Items[static_cast<size_t>(list.SlotOf[index])] = nullptr;
    list.SlotOf[index] = -1;
    ++list.Holes;
}

// Sizes the lists by how many components have been created, not by how many are active, so that
// later switching on and off rarely needs new memory. The third component with a given hook asks
// for room for 3 * 2 + 8 = 14 entries.
void Engine::NoteCreated(Component& c) {
    const uint32_t hooks = c._type->Hooks();
    const size_t index = c.GetHandle().Index;
    for (auto [hook, list] : {std::pair{HookFrame, &_frameHooks}, std::pair{HookAfterFrame, &_afterFrameHooks},
                              std::pair{HookPhysicsStep, &_physicsHooks}}) {
        if (!(hooks & hook)) continue;
        // Holes left by components that went away stay until a quarter of the list is holes.
        KeepRoom(list->Items, ++list->Created * 2 + 8);
        if (index >= list->SlotOf.size()) list->SlotOf.resize(std::max<size_t>(index + 1, list->SlotOf.size() * 2), -1);
    }
    LiveList& live = LiveListOf(*c._type);
    KeepRoom(live.Items, ++live.Created);
    KeepRoom(_pendingStart, ++_createdComponents);
    KeepRoom(_startBatch, _createdComponents);
}

// Undoes the counting of NoteCreated and must run once per created component; both teardown paths
// ensure this by clearing _created just before.
void Engine::NoteGone(Component& c) {
    const uint32_t hooks = c._type->Hooks();
    if (hooks & HookFrame) --_frameHooks.Created;
    if (hooks & HookAfterFrame) --_afterFrameHooks.Created;
    if (hooks & HookPhysicsStep) --_physicsHooks.Created;
    --LiveListOf(*c._type).Created;
    --_createdComponents;
}

void Engine::AddToHooks(Component& c) {
    uint32_t hooks = c._type->Hooks();
    if (hooks & HookFrame) AddTo(_frameHooks, c);
    if (hooks & HookAfterFrame) AddTo(_afterFrameHooks, c);
    if (hooks & HookPhysicsStep) AddTo(_physicsHooks, c);
}

// Tries the three lists without looking at the type's hooks, since RemoveFrom ignores a component
// that is not listed.
void Engine::RemoveFromHooks(Component& c) {
    RemoveFrom(_frameHooks, c);
    RemoveFrom(_afterFrameHooks, c);
    RemoveFrom(_physicsHooks, c);
}

void Engine::CompactHooks() {
    auto compact = [](HookList& list) {
        // With 10 entries, 2 holes are left alone (8 < 10) and 3 trigger a clean-up (12 >= 10).
        // Waiting this way keeps the cost of rewriting the list low compared with the removals
        // behind it.
        if (list.Holes == 0 || list.Holes * 4 < list.Items.size()) return;
        size_t out = 0;
        for (Component* c : list.Items) {
            if (!c) continue;
            // SlotOf must follow the move, or a later RemoveFrom would clear some other
            // component's entry. Writing in place works because out never gets ahead of the read
            // position, and the call order is kept.
            list.SlotOf[c->GetHandle().Index] = static_cast<int32_t>(out);
            list.Items[out++] = c;
        }
        list.Items.resize(out);
        list.Holes = 0;
    };
    compact(_frameHooks);
    compact(_afterFrameHooks);
    compact(_physicsHooks);
}

// ---------------------------------------------------------------- live lists

Engine::LiveList& Engine::LiveListOf(const TypeInfo& type) {
    // A type gets its list on first use, and the map stores the list's index. Lists are held by
    // pointer, so a returned reference stays valid when _liveLists grows.
    auto [it, added] = _liveListOf.try_emplace(&type, _liveLists.size());
    if (added) _liveLists.push_back(std::make_unique<LiveList>());
    return *_liveLists[it->second];
}

// Live lists hold the active components of one type, whether started or not, unlike the hook
// lists, which take a component after its OnStart.
void Engine::JoinLiveList(Component& c) {
    if (c._liveSlot >= 0) return;
    std::vector<Component*>& items = LiveListOf(*c._type).Items;
    c._liveSlot = static_cast<int32_t>(items.size());
    items.push_back(&c);
    if (c._type->Hooks() & (HookCollision | HookCollisionStay)) {
        ++_collisionListeners;
        // Raised on leaving as well as joining, so a swap of one listener for another still shows
        // although the count is the same.
        ++_collisionListenerGeneration;
    }
}

// Fills the gap with the last entry: taking A out of A, B, C gives C, B, and C's _liveSlot becomes
// 0. The order of a live list is therefore not stable.
void Engine::LeaveLiveList(Component& c) {
    if (c._liveSlot < 0) return;
    // at() relies on the type having been registered, which JoinLiveList did when it set
    // _liveSlot.
    std::vector<Component*>& items = _liveLists[_liveListOf.at(c._type)]->Items;
    const auto slot = static_cast<size_t>(c._liveSlot);
    if (slot + 1 != items.size()) {
        items[slot] = items.back();
        items[slot]->_liveSlot = static_cast<int32_t>(slot);
    }
    items.pop_back();
    c._liveSlot = -1;
    if (c._type->Hooks() & (HookCollision | HookCollisionStay)) {
        --_collisionListeners;
        ++_collisionListenerGeneration;
    }
}

// Holds one byte per live list for the queried type, at the same index as in _liveLists. Bytes
// already set are kept when new component types have appeared, and the added ones start at 0.
std::vector<uint8_t>& Engine::LiveMatches(std::type_index query) const {
    std::vector<uint8_t>& match = _liveQueries[query];
    match.resize(_liveLists.size(), 0);
    return match;
}

// ---------------------------------------------------------------- active state

void Engine::RefreshComponent(Component& c) {
    if (!c.IsAlive() || _shuttingDown) return;
    // Being enabled is not enough: until CallOnCreate has set _created, a component stays off,
    // which is what keeps OnEnable behind OnCreate.
    bool want = c._enabled && c._created && c._object->_activeInHierarchy;
    // Acts on changes alone, so a refresh can be repeated freely without calling OnEnable or
    // OnDisable twice.
    if (want == c._effectiveActive) return;
    // Set ahead of the callbacks, so a nested refresh from inside one compares against the new
    // state.
    c._effectiveActive = want;
    if (want) {
        JoinLiveList(c);
        if (!c._started) {
            // Switching on, off and on again before the first start must leave one entry in the
            // queue, not two.
            if (!c._pendingStart) {
                c._pendingStart = true;
                _pendingStart.push_back(&c);
            }
        } else {
            AddToHooks(c);
        }
        // Runs at once, whereas OnStart waits for the next RunStarts, so OnEnable comes first on a
        // new component.
        CallHook(c, &Component::OnEnable, "OnEnable");
    } else {
        // Taken off the lists before OnDisable runs. A component still in _pendingStart is left
        // there; RunStarts skips it if it is inactive by then.
        RemoveFromHooks(c);
        LeaveLiveList(c);
        CallHook(c, &Component::OnDisable, "OnDisable");
    }
}

// Works out the object's state from its parent, applies it to its components and then goes down
// the subtree. The parent's own flag must be up to date, so a change has to be refreshed from its
// topmost object.
void Engine::RefreshActive(SceneObject& object) {
    if (!object.IsAlive()) return;
    const Transform* parent = object._transform.Parent();
    // A root has no parent to ask. Its scene decides instead: roots in the templates scene, or in
    // no scene, count as lying under something inactive, which keeps their whole subtree off.
    bool parentActive;
    if (parent)
        parentActive = parent->GetObject()._activeInHierarchy;
    else
        parentActive = object._scene && object._scene->Kind() != SceneKind::Templates;
    object._activeInHierarchy = object._activeSelf && !object._constructing && parentActive;
    // Callbacks may add components or change the hierarchy; read sizes afresh and walk a copy of
    // the children, kept on one stack shared by the nested calls so that no walk allocates once warm.
    for (size_t i = 0; i < object._components.size(); ++i) RefreshComponent(*object._components[i]);
    const size_t base = _activeWalk.size();
    _activeWalk.insert(_activeWalk.end(), object._transform.Children().begin(), object._transform.Children().end());
    const size_t end = _activeWalk.size();
    // Cuts the shared stack back to where this call found it, also when an exception passes
    // through, so an outer walk finds its own entries untouched.
    struct Unwind {
        std::vector<Transform*>& Stack;
        size_t Base;
        ~Unwind() { Stack.resize(Base); }
    } unwind{_activeWalk, base};
    for (size_t i = base; i < end; ++i) {
        // Read by index each time, since nested calls push onto the same vector and may move its
        // storage.
        Transform* child = _activeWalk[i];
        // A callback may have moved this child elsewhere since the copy was taken; it then no
        // longer takes its state from this object.
        if (child->Parent() == &object._transform) RefreshActive(child->GetObject());
    }
}

// ---------------------------------------------------------------- objects

SceneObject& Engine::CreateObject(std::string name, Transform* parent) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
    SceneObject& o = *owned;
    // The object's position in _objects, which lets Teardown remove it without a search. It must
    // be updated whenever the entry moves.
    o._ownerSlot = _objects.size();
    _objects.push_back(std::move(owned));
    if (parent) {
        o._transform.AttachTo(parent, -1);
    } else {
        AddRoot(o, *_activeScene);
    }
    RefreshActive(o);
    return o;
}

SceneObject& Engine::CreateObjectIn(Scene& scene, std::string name) {
    auto owned = std::unique_ptr<SceneObject>(new SceneObject(std::move(name), nullptr));
    SceneObject& o = *owned;
    o._ownerSlot = _objects.size();
    _objects.push_back(std::move(owned));
    AddRoot(o, scene);
    RefreshActive(o);
    return o;
}

// Does not look for an earlier entry, so an object that is already a root must go through
// RemoveRoot first, as MoveToScene does.
void Engine::AddRoot(SceneObject& object, Scene& scene) {
    object._scene = &scene;
    scene._roots.push_back(&object._transform);
}

void Engine::RemoveRoot(SceneObject& object) {
    if (!object._scene) return;
    // Searched from the back: scenes are torn down last root first, which keeps this cheap.
    auto& roots = object._scene->_roots;
    auto it = std::find(roots.rbegin(), roots.rend(), &object._transform);
    // Converts the reverse iterator to a forward one on the same element. With A, B, C and a match
    // on B, the next reverse position is A, whose base is B.
    if (it != roots.rend()) roots.erase(std::next(it).base());
    object._scene = nullptr;
}

void Engine::MoveToScene(SceneObject& root, Scene& scene) {
    // Scene lists hold roots, so an object with a parent has to be detached before it can be
    // listed in one.
    if (root._transform.Parent()) root._transform.SetParent(nullptr, true);
    if (root._scene == &scene) return;
    RemoveRoot(root);
    AddRoot(root, scene);
    // Needed because the kind of scene takes part in the active state: entering the templates
    // scene switches the object off, leaving it may switch it on.
    RefreshActive(root);
}

// Marks a whole subtree dead and takes its components off the hook and live lists at once, without
// calling any hook. _effectiveActive is left as it was, which is how the later teardown knows that
// OnDisable is still owed.
void Engine::MarkDestroyed(SceneObject& object) {
    if (!object.IsAlive()) return;
    object.MarkDestroyed();
    for (auto& c : object._components) {
        if (!c->IsAlive()) continue;
        c->MarkDestroyed();
        RemoveFromHooks(*c);
        LeaveLiveList(*c);
    }
    for (Transform* child : object._transform.Children()) MarkDestroyed(child->GetObject());
}

// Queues the top object alone, as Teardown gathers everything below it. A second call on the same
// object returns early, so it is queued once.
void Engine::Destroy(SceneObject& object) {
    if (!object.IsAlive()) return;
    MarkDestroyed(object);
    // Lets an ancestor's teardown blank this entry directly if it frees the object first.
    object._destroyQueueSlot = _destroyQueue.size();
    _destroyQueue.push_back(&object);
}

void Engine::Destroy(Component& component) {
    if (!component.IsAlive()) return;
    component.MarkDestroyed();
    RemoveFromHooks(component);
    LeaveLiveList(component);
    // Tells Teardown that the queue holds a raw pointer to this component, to be blanked if the
    // owning object goes first.
    component._inDestroyQueue = true;
    _componentDestroyQueue.push_back(&component);
}

// Repeats until both queues are empty, as the hooks called here may destroy more. Scenes come
// last, when the objects queued with them have been freed.
void Engine::RunTeardown() {
    while (!_destroyQueue.empty() || !_componentDestroyQueue.empty()) {
        std::vector<Component*> components;
        components.swap(_componentDestroyQueue);
        // Entries an object's teardown took out (it freed them) read null.
        for (Component* c : components)
            if (c) TeardownComponent(*c);
        // Index access: teardown callbacks may append entries, and an ancestor's teardown clears
        // the entries of objects inside its subtree.
        for (size_t i = 0; i < _destroyQueue.size(); ++i) {
            SceneObject* o = _destroyQueue[i];
            if (!o) continue;
            // Blanked before the call, because Teardown frees the object and the entry would then
            // point at released memory.
            _destroyQueue[i] = nullptr;
            o->_destroyQueueSlot = SIZE_MAX;
            Teardown(*o);
        }
        _destroyQueue.clear();
    }
    if (!_sceneRemoveQueue.empty()) {
        std::vector<Scene*> scenes;
        scenes.swap(_sceneRemoveQueue);
        for (Scene* s : scenes) {
            s->MarkDestroyed();
            // The cached pointers are dropped before the scene is freed. For the persistent and
            // templates scenes, the next request then makes a new one.
            if (_activeScene == s) _activeScene = nullptr;
            if (_persistentScene == s) _persistentScene = nullptr;
            if (_templateScene == s) _templateScene = nullptr;
            _scenes.erase(std::remove_if(_scenes.begin(), _scenes.end(), [s](auto& p) { return p.get() == s; }),
                          _scenes.end());
        }
        // CreateObject needs an active scene, so the first regular one left takes over, or a fresh
        // empty one if there is none.
        if (!_activeScene && !_shuttingDown) {
            for (auto& s : _scenes)
                if (s->Kind() == SceneKind::Regular) {
                    _activeScene = s.get();
                    break;
                }
            if (!_activeScene) {
                _scenes.push_back(std::make_unique<Scene>("Untitled", -1, SceneKind::Regular));
                _activeScene = _scenes.back().get();
            }
        }
    }
}

void Engine::TeardownComponent(Component& c) {
    // Fetched now because the last statement frees c while the owner's list is still in use.
    SceneObject* owner = c._object;
    c._inDestroyQueue = false;
    if (c._effectiveActive) {
        c._effectiveActive = false;
        LeaveLiveList(c);
        CallHook(c, &Component::OnDisable, "OnDisable");
    }
    // A component whose OnCreate has not run gets no OnDestroy either and was not counted by
    // NoteCreated.
    if (c._created) {
        c._created = false;
        NoteGone(c);
        CallHook(c, &Component::OnDestroy, "OnDestroy");
    }
    if (c._mayHaveRoutines) StopRoutinesOf(c);
    // _pendingStart holds raw pointers, so the entry must go before the component is freed.
    if (c._pendingStart)
        _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), &c), _pendingStart.end());
    auto& list = owner->_components;
    list.erase(std::remove_if(list.begin(), list.end(), [&c](auto& p) { return p.get() == &c; }), list.end());
}

void Engine::Teardown(SceneObject& root) {
    // Lists the subtree with parents ahead of their children. Pushing the children in reverse
    // makes them come off the stack in their normal order.
    auto gather = [&root] {
        std::vector<SceneObject*> subtree;
        std::vector<SceneObject*> stack{&root};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            subtree.push_back(o);
            const auto& children = o->_transform.Children();
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->GetObject());
        }
        return subtree;
    };
    // Callbacks may parent new objects under the dying subtree: those go with it, so gather again
    // until nothing new turns up. Each hook runs once per component (its flag is cleared first).
    std::vector<SceneObject*> subtree = gather();
    // Ends when a round has added nothing. With 3 objects at first and one more parented during
    // the hooks, the second round sees 4, the next gather finds 4 again and the loop stops.
    for (size_t previous = 0; previous != subtree.size(); subtree = gather()) {
        previous = subtree.size();
        // Done for each object, because MarkDestroyed returns early on a dead parent and so would
        // not reach something newly placed under it.
        for (SceneObject* o : subtree) MarkDestroyed(*o);
        // OnDisable runs through the whole subtree before the first OnDestroy, so no hook here
        // finds a relative already past its OnDestroy while others are still being disabled.
        for (SceneObject* o : subtree)
            for (size_t i = 0; i < o->_components.size(); ++i) {
                Component& c = *o->_components[i];
                if (c._effectiveActive) {
                    c._effectiveActive = false;
                    LeaveLiveList(c);
                    CallHook(c, &Component::OnDisable, "OnDisable");
                }
            }
        for (SceneObject* o : subtree)
            for (size_t i = 0; i < o->_components.size(); ++i) {
                Component& c = *o->_components[i];
                if (c._created) {
                    c._created = false;
                    NoteGone(c);
                    CallHook(c, &Component::OnDestroy, "OnDestroy");
                }
            }
    }
    for (SceneObject* o : subtree)
        for (auto& c : o->_components) {
            // A component destroyed on its own and queued goes with its object here: its queued
            // teardown must not run again on freed memory.
            if (c->_inDestroyQueue) {
                std::replace(_componentDestroyQueue.begin(), _componentDestroyQueue.end(), c.get(),
                             static_cast<Component*>(nullptr));
                c->_inDestroyQueue = false;
            }
            if (c->_mayHaveRoutines) StopRoutinesOf(*c);
            if (c->_pendingStart)
                _pendingStart.erase(std::remove(_pendingStart.begin(), _pendingStart.end(), c.get()),
                                    _pendingStart.end());
        }

    // Unlinked from its parent or scene before anything is freed, so neither keeps a pointer to
    // released memory. Inner objects need no such step, as their parents go too.
    if (root._transform.Parent())
        root._transform.RemoveFromParentList();
    else
        RemoveRoot(root);

    // Children first, so no object outlives its parent's memory.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        SceneObject* o = *it;
        // An object destroyed on its own before its ancestor has its own queue entry. It is
        // blanked here, after checking that the slot still holds this object, so RunTeardown does
        // not visit it once freed.
        if (o->_destroyQueueSlot != SIZE_MAX && o->_destroyQueueSlot < _destroyQueue.size() &&
            _destroyQueue[o->_destroyQueueSlot] == o)
            _destroyQueue[o->_destroyQueueSlot] = nullptr;
        size_t slot = o->_ownerSlot;
        assert(_objects[slot].get() == o);
        std::unique_ptr<SceneObject> owned = std::move(_objects[slot]);
        if (slot + 1 != _objects.size()) {
            // The last object fills the gap: freeing A from A, B, C moves C to slot 0, and its
            // _ownerSlot must say so or its own removal would hit the wrong entry.
            _objects[slot] = std::move(_objects.back());
            _objects[slot]->_ownerSlot = slot;
        }
        _objects.pop_back();
        // The children have been freed by now, so their pointers are dropped before this object's
        // destructor runs.
        owned->_transform._children.clear();
        owned.reset();
    }
}

// While _constructing is set, RefreshActive treats the object as inactive, so components can be
// attached and fields filled in without any of them waking up.
void Engine::BeginConstruction(SceneObject& root) {
    root._constructing = true;
    RefreshActive(root);
}

// Runs OnCreate from the parent down. Components are reached by index, so one added by an OnCreate
// on the same object is picked up by this loop too.
void Engine::CallOnCreate(SceneObject& object) {
    for (size_t i = 0; i < object._components.size(); ++i) {
        Component& c = *object._components[i];
        if (!c.IsAlive() || c._created) continue;
        // Set before the hook, so a nested walk over the same object does not create the component
        // twice.
        c._created = true;
        NoteCreated(c);
        CallHook(c, &Component::OnCreate, "OnCreate");
    }
    // A copy, because an OnCreate further down may attach or remove children of this object while
    // they are being walked.
    std::vector<Transform*> children = object._transform.Children();
    for (Transform* child : children)
        if (child->GetObject().IsAlive()) CallOnCreate(child->GetObject());
}

void Engine::FinishConstruction(const std::vector<SceneObject*>& roots) {
    // Flags first so that OnCreate sees the hierarchy as active; OnEnable comes after every OnCreate.
    for (SceneObject* r : roots) {
        r->_constructing = false;
        // This pass sets _activeInHierarchy, but components not yet created stay off because
        // RefreshComponent demands _created.
        RefreshActive(*r);
    }
    // A dormant root is passed over. Its components stay uncreated, so the refresh below can't
    // enable them.
    for (SceneObject* r : roots)
        if (r->IsAlive() && !r->IsDormant()) CallOnCreate(*r);
    for (SceneObject* r : roots)
        if (r->IsAlive()) RefreshActive(*r);
}

SceneObject& Engine::Clone(const SceneObject& original, Transform* parent, CloneOptions options) {
    std::unordered_map<Handle, Handle> remap;
    return CloneWithRemap(original, parent, options, remap);
}

// Copies the whole object that holds the component, with its subtree, and then looks up the
// counterpart through the handle map.
Component& Engine::CloneComponent(const Component& original, Transform* parent, CloneOptions options) {
    if (!original.IsAlive()) throw NullRefError(fmt::format("cloning a destroyed component of {}", original.Path()));
    std::unordered_map<Handle, Handle> remap;
    (void)CloneWithRemap(original.GetObject(), parent, options, remap);
    auto it = remap.find(original.GetHandle());
    // The copy's OnCreate or OnEnable may have destroyed it already.
    Component* copy = it == remap.end() ? nullptr : dynamic_cast<Component*>(ObjectRegistry::Resolve(it->second));
    if (!copy) throw NullRefError(fmt::format("the copy of {} was destroyed while it was made", original.Path()));
    return *copy;
}

// Works in three stages: build the objects and empty components, copy the reflected fields, then
// wake the copy. The fields wait because a component may refer to an object copied after it, whose
// new handle enters remap only once it exists.
SceneObject& Engine::CloneWithRemap(const SceneObject& original, Transform* parent, CloneOptions options,
                                    std::unordered_map<Handle, Handle>& remap) {
    std::vector<std::pair<Component*, const Component*>> pairs;

    auto copyObject = [&](auto& self, const SceneObject& from, Transform* under, bool isRoot) -> SceneObject& {
        SceneObject& to = CreateObject(from._name, under);
        // Must come before any component is attached. The children need no flag of their own, as
        // an inactive parent already keeps them off.
        if (isRoot) BeginConstruction(to);
        to._tag = from._tag;
        to._layer = from._layer;
        // With options.Active false the root alone is switched off; the objects below keep their
        // own setting and wake when the root is activated.
        to._activeSelf = isRoot && !options.Active ? false : from._activeSelf;
        to._transform._localPosition = from._transform._localPosition;
        to._transform._localRotation = from._transform._localRotation;
        to._transform._localScale = from._transform._localScale;
        to._transform.MarkChanged();
        remap[from.GetHandle()] = to.GetHandle();
        for (const auto& c : from._components) {
            if (!c->IsAlive()) continue;
            std::unique_ptr<EngineObject> made = c->_type->Create();
            // Relies on the type's factory producing a Component. Ownership passes to the object
            // through Attach on the line after next.
            auto* copy = static_cast<Component*>(made.release());
            copy->_enabled = c->_enabled;
            to.Attach(std::unique_ptr<Component>(copy), *c->_type);
            remap[c->GetHandle()] = copy->GetHandle();
            pairs.emplace_back(copy, c.get());
        }
        for (Transform* child : from._transform.Children())
            if (child->GetObject().IsAlive()) self(self, child->GetObject(), &to._transform, false);
        return to;
    };

    SceneObject& root = copyObject(copyObject, original, parent, true);
    for (auto& [copy, from] : pairs)
        CopyReflectedFields(*from->_type, static_cast<Component*>(copy), static_cast<const Component*>(from), remap);
    FinishConstruction({&root});
    return root;
}

// ---------------------------------------------------------------- scenes

void Engine::SetActiveScene(Scene& scene) {
    // A request for the persistent or templates scene, or for a destroyed one, is ignored and the
    // active scene stays as it is.
    if (scene.Kind() == SceneKind::Regular && scene.IsAlive()) _activeScene = &scene;
}

// The new scene does not become the active one; that takes a separate call of SetActiveScene.
Scene& Engine::CreateScene(std::string name, int buildIndex) {
    _scenes.push_back(std::make_unique<Scene>(std::move(name), buildIndex, SceneKind::Regular));
    return *_scenes.back();
}

void Engine::RemoveScene(Scene& scene) {
    std::vector<Transform*> roots = scene._roots;
    for (auto it = roots.rbegin(); it != roots.rend(); ++it) Destroy((*it)->GetObject());
    scene.SetLoaded(false);
    // A scene asked for twice must be queued once, since RunTeardown would otherwise touch it
    // again after freeing it.
    if (std::find(_sceneRemoveQueue.begin(), _sceneRemoveQueue.end(), &scene) == _sceneRemoveQueue.end())
        _sceneRemoveQueue.push_back(&scene);
}

Scene& Engine::PersistentScene() {
    if (!_persistentScene) {
        _scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", -1, SceneKind::Persistent));
        _persistentScene = _scenes.back().get();
    }
    return *_persistentScene;
}

Scene& Engine::TemplateScene() {
    // Made on first use. RefreshActive keeps objects under its roots inactive, so they can serve
    // as originals for cloning without running themselves.
    if (!_templateScene) {
        _scenes.push_back(std::make_unique<Scene>("Templates", -1, SceneKind::Templates));
        _templateScene = _scenes.back().get();
    }
    return *_templateScene;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Component& owner, Routine routine) {
    // Takes the coroutine frame over from the Routine, so each path from here must destroy it or
    // hand it to a record.
    Routine::Handle top = routine.Release();
    if (!top) return {};
    if (!owner.IsAlive()) {
        top.destroy();
        return {};
    }
    uint32_t slot = 0;
    if (_freeRoutineSlots.empty()) {
        slot = static_cast<uint32_t>(_routines.size());
        _routines.push_back(std::make_unique<RoutineRecord>());
    } else {
        slot = _freeRoutineSlots.back();
        _freeRoutineSlots.pop_back();
    }
    RoutineRecord& r = *_routines[slot];
    if (++r.Uses == 0) r.Uses = 1;  // an id is never 0
    // The upper half counts the uses of the slot and the lower half is the slot itself: the second
    // routine in slot 3 gets (2 << 32) | 3.
    r.Id = (static_cast<uint64_t>(r.Uses) << 32) | slot;
    r.Owner = &owner;
    r.Top = top;
    r.State = RoutineState{};
    r.State.Current = top;
    r.Running = false;
    r.StopRequested = false;
    top.promise().State = &r.State;
    ++_liveRoutines;
    owner._mayHaveRoutines = true;
    // Copied before the first run, because a routine that ends at once has its record's id set to
    // 0.
    uint64_t id = r.Id;
    // The first stretch runs right here, inside the call. If the routine finishes in it, the
    // returned handle no longer matches a record and stopping it does nothing.
    Resume(r);
    return {id};
}

void Engine::Resume(RoutineRecord& r) {
    r.Running = true;
    // Reset so that QueueRoutine can tell a suspension that set no engine wait from one that did.
    r.State.Wait = WaitKind::None;
    // Current is where execution goes on and starts out as Top. The two are kept apart because the
    // end of Top is what ends the routine.
    std::coroutine_handle<> h = r.State.Current;
    h.resume();
    r.Running = false;
    if (r.Top.done()) {
        // The error is reported before FinishRoutine, which clears the owner that the report
        // names.
        if (r.Top.promise().Error) {
            try {
                std::rethrow_exception(r.Top.promise().Error);
            } catch (const std::exception& e) {
                ReportCallbackError(*r.Owner, "routine", &e);
            } catch (...) {
                ReportCallbackError(*r.Owner, "routine", nullptr);
            }
        }
        FinishRoutine(r.Id);
        return;
    }
    // A stop requested while the routine was running is carried out now that it has suspended and
    // its frame may be destroyed.
    if (r.StopRequested) {
        FinishRoutine(r.Id);
        return;
    }
    QueueRoutine(r);
}

void Engine::QueueRoutine(RoutineRecord& r) {
    switch (r.State.Wait) {
        case WaitKind::EndOfFrame:
            _endOfFrameWaits.push_back(r.Id);
            break;
        // These four share one list; ResumeRoutines works out for each whether its wait is over.
        case WaitKind::NextFrame:
        case WaitKind::GameSeconds:
        case WaitKind::RealSeconds:
        case WaitKind::Until:
            _frameWaits.push_back(r.Id);
            break;
        case WaitKind::None:
            Log::Error("{}: routine suspended on something that is not an engine wait; stopped", r.Owner->Path());
            FinishRoutine(r.Id);
            break;
    }
}

void Engine::ResumeRoutines(std::vector<uint64_t>& list, bool endOfFrame) {
    if (list.empty()) return;
    // The waits of this pass move to a batch; the list keeps the batch's old buffer, so routines that
    // wait again go back without taking memory from the heap.
    std::vector<uint64_t>& batch = endOfFrame ? _endOfFrameBatch : _frameBatch;
    batch.clear();
    batch.swap(list);
    struct Clear {
        std::vector<uint64_t>& Batch;
        ~Clear() { Batch.clear(); }
    } clear{batch};
    const int64_t frame = _clock.FrameCount;
    // The batch holds ids, not pointers, so a routine stopped by one resumed earlier in this pass
    // is simply not found.
    for (uint64_t id : batch) {
        RoutineRecord* found = FindRoutine(id);
        if (!found) continue;
        RoutineRecord& r = *found;
        if (!r.Owner->IsAlive()) {
            FinishRoutine(id);
            continue;
        }
        bool ready = true;
        if (!endOfFrame) {
            // A wait has to outlast its own frame: with WaitFrame at 10 the routine is held back
            // in frame 10 and may go on from 11, even if its time or condition is already met.
            // End-of-frame waits skip this test.
            ready = frame > r.State.WaitFrame;
            if (ready) {
                switch (r.State.Wait) {
                    case WaitKind::GameSeconds:
                        ready = _clock.GameTime + 1e-9 >= r.State.WakeAt;
                        break;
                    case WaitKind::RealSeconds:
                        ready = _clock.RealTime + 1e-9 >= r.State.WakeAt;
                        break;
                    case WaitKind::Until:
                        try {
                            // An empty condition counts as not fulfilled, so it is not called.
                            ready = r.State.Condition && r.State.Condition();
                        } catch (const std::exception& e) {
                            ReportCallbackError(*r.Owner, "routine wait condition", &e);
                            FinishRoutine(id);
                            // Applies to the loop over the batch, not the switch, so the finished
                            // routine is neither resumed nor queued again.
                            continue;
                        } catch (...) {
                            // Anything thrown (not only standard exceptions) ends the routine, not the frame.
                            ReportCallbackError(*r.Owner, "routine wait condition", nullptr);
                            FinishRoutine(id);
                            continue;
                        }
                        break;
                    default:
                        break;
                }
            }
        }
        if (ready)
            Resume(r);
        else
            list.push_back(id);
    }
}

// The full id is compared, not just the slot: once slot 3 has been reused, the old id (1 << 32) |
// 3 no longer equals the record's (2 << 32) | 3 and gives null.
Engine::RoutineRecord* Engine::FindRoutine(uint64_t id) const {
    const uint64_t slot = id & 0xffffffffu;
    if (id == 0 || slot >= _routines.size()) return nullptr;
    RoutineRecord* r = _routines[slot].get();
    return r->Id == id ? r : nullptr;
}

void Engine::StopRoutine(RoutineHandle handle) {
    RoutineRecord* r = FindRoutine(handle.Id);
    if (!r) return;
    // A coroutine's frame must not be destroyed while it is executing, so a routine that stops
    // itself is flagged and Resume ends it at its next suspension.
    if (r->Running)
        r->StopRequested = true;
    else
        FinishRoutine(handle.Id);
}

void Engine::StopRoutinesOf(const Component& owner) {
    // Most components never start a routine; those need no walk over every routine.
    if (!owner._mayHaveRoutines) return;
    // The ids go into a shared buffer, after those of a stop under way further up (ending a routine
    // may stop others); this call's part is taken off again at the end.
    const size_t first = _stoppingRoutines.size();
    // Ids are collected first because ending a routine can change the records. One that has ended
    // by the time its turn comes is ignored by StopRoutine.
    for (const auto& r : _routines)
        if (r->Id && r->Owner == &owner) _stoppingRoutines.push_back(r->Id);
    for (size_t i = first; i < _stoppingRoutines.size(); ++i) StopRoutine({_stoppingRoutines[i]});
    _stoppingRoutines.resize(first);
}

// Safe to reach twice for the same id: the first call sets the record's id to 0, so a nested one
// finds nothing.
void Engine::FinishRoutine(uint64_t id) {
    RoutineRecord* r = FindRoutine(id);
    if (!r) return;
    // Off the live set before the frame goes (its locals' destructors may start or stop routines);
    // the slot is free for reuse only once the frame is gone.
    const Routine::Handle top = std::exchange(r->Top, {});
    r->Id = 0;
    r->Owner = nullptr;
    // Releases whatever the wait condition has captured instead of holding it until the slot is
    // used again.
    r->State.Condition = nullptr;
    --_liveRoutines;
    if (top) top.destroy();
    // The slot is taken from the id passed in, as the record's own id has already been cleared.
    _freeRoutineSlots.push_back(static_cast<uint32_t>(id & 0xffffffffu));
}

// ---------------------------------------------------------------- shorthands

void Destroy(SceneObject& object) {
    // These free functions go through Engine::Current, so an engine must be live when they are
    // called.
    Engine::Current().Destroy(object);
}
void Destroy(Component& component) {
    Engine::Current().Destroy(component);
}
SceneObject& Clone(const SceneObject& original, Transform* parent, CloneOptions options) {
    return Engine::Current().Clone(original, parent, options);
}

}  // namespace Platform
