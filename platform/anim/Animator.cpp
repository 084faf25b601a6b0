/*
 * Plays a state machine on a scene object by moving the transforms that its states name. Update
 * advances the state's clock, tries the transitions and then poses the targets; parameters set by
 * other code decide which transitions may fire. Binding records the targets' local poses as rest
 * poses, and sampled keys are offsets from those. While the drawn parts are out of the main view,
 * targets that only draw are left unwritten, and HoldPose works out their pose later if a fade or
 * a disable needs it. Entry callbacks may call back into the animator, so its state is checked
 * again after they run.
 */
#include "platform/anim/Animator.h"

#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Platform::Animator);

namespace Platform {
namespace {

const char* TypeName(AnimatorParameterType type) {
    switch (type) {
        case AnimatorParameterType::Float:
            return "float";
        case AnimatorParameterType::Int:
            return "int";
        case AnimatorParameterType::Bool:
            return "bool";
        case AnimatorParameterType::Trigger:
            return "trigger";
    }
    return "?";
}

// Follows "A/B/C" down from `root`; "" is the root itself.
Transform* FindPath(Transform& root, std::string_view path) {
    Transform* t = &root;
    // Ends with null as soon as a child is missing. Without a slash, substr takes the whole
    // remaining path as the last name.
    while (t && !path.empty()) {
        size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t;
}

// A pose may swing parts out beyond the rest bounds (an arm raised, a body lying down): the view
// test grows them by this factor. The margin (metres) covers the camera moving after the
// animators have run, and shadows that fall beside the object.
constexpr float PoseReach = 2.f;
constexpr float ViewMargin = 1.5f;

}  // namespace

// Starts over even when given the machine it already has: parameter values, current state and fade
// are dropped.
void Animator::SetStateMachine(Ref<AnimationStateMachine> machine) {
    _stateMachine = machine;
    Reset();
}

// Puts the targets back to rest before forgetting them; otherwise the next Bind would record an
// animated pose as the rest pose and the offsets would pile up. Clearing _broken gives the machine
// a fresh try. Event subscriptions are kept.
void Animator::Reset() {
    for (size_t i = 0; i < _targets.size() && i < _rest.size(); ++i) {
        if (SceneObject* o = _targets[i].Get()) {
            o->GetTransform().SetLocalPositionAndRotation(_rest[i].Position, _rest[i].Rotation);
            o->GetTransform().SetLocalScale(_rest[i].Scale);
        }
    }
    _boundHandle = _stateMachine.GetHandle();
    _ready = false;
    _broken = false;
    _targetsBound = false;
    _values.clear();
    _targets.clear();
    _rest.clear();
    _keyCursor.clear();
    _alwaysPosed.clear();
    _settledStamp.clear();
    _transitionsQuiet = false;
    _viewTested = false;
    _inView = true;
    _posedState = -1;
    _stalePose = _heldValid = false;
    _held.clear();
    _state = -1;
    _stateSeconds = 0.f;
    _fadeFrom.clear();
    _fadeDuration = _fadeElapsed = 0.f;
    _warned.clear();
}

bool Animator::EnsureParameters() {
    // The field may also be changed by content loading or cloning, not only by SetStateMachine.
    if (_stateMachine.GetHandle() != _boundHandle) Reset();
    if (_broken) return false;
    if (_ready) return true;
    AnimationStateMachine* machine = _stateMachine.Get();
    if (!machine) return false;

    // A faulty definition is reported once, by the throw, and leaves the animator inert rather
    // than failing again every frame.
    _broken = true;
    (void)machine->GetCompiled();
    // Values sit in the same order as the machine's Parameters, so the index in a compiled
    // condition serves for both. A trigger lives in the Bool slot.
    _values.clear();
    for (const AnimatorParameter& p : machine->Parameters)
        _values.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
    _broken = false;
    _ready = true;
    return true;
}

// Resolves the target paths below this object and takes their current local poses as rest. Results
// are gathered in locals, so a missing path leaves no half-filled lists; it also marks the
// animator broken, so later calls return false until a Reset.
bool Animator::Bind() {
    if (!EnsureParameters()) return false;
    if (_targetsBound) return true;
    AnimationStateMachine& machine = *_stateMachine;
    const auto& compiled = machine.CompiledView();
    std::vector<Ref<SceneObject>> targets;
    std::vector<LocalPose> rest;
    for (const std::string& path : compiled.Targets) {
        Transform* t = FindPath(GetTransform(), path);
        if (!t) {
            _broken = true;
            throw std::runtime_error(
                fmt::format("Animator on {}: state machine {} animates '{}', which is not below the object",
                            GetObject().Path(), machine.Describe(), path));
        }
        targets.emplace_back(t->GetObject());
        rest.push_back({t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
    }
    _targets = std::move(targets);
    _rest = std::move(rest);
    _keyCursor.assign(_targets.size(), 0);
    _settledStamp.assign(_targets.size(), NotSettled);
    PrepareViewTest();
    // A fade's start pose is taken into this at each transition: sized once here, not at the first.
    _fadeFrom.reserve(_targets.size());
    _nextFadeFrom.reserve(_targets.size());
    _held.reserve(_targets.size());
    _targetsBound = true;
    return true;
}

// Decides which targets must be posed even when unseen: one whose subtree holds a component other
// than a mesh filter or renderer may matter to more than the picture. It then builds one sphere
// around the drawn parts for InView. The early returns leave _viewTested false, and InView then
// answers true.
void Animator::PrepareViewTest() {
    _alwaysPosed.assign(_targets.size(), 0);
    _anyAlwaysPosed = false;
    bool someOnlyDraw = false;
    for (size_t i = 0; i < _targets.size(); ++i) {
        bool other = false;
        _targets[i]->ForEachComponentInChildren<Component>(
            [&](Component& c) {
                if (!dynamic_cast<MeshFilter*>(&c) && !dynamic_cast<MeshRenderer*>(&c)) other = true;
            },
            true);
        _alwaysPosed[i] = other ? 1 : 0;
        someOnlyDraw = someOnlyDraw || !other;
        _anyAlwaysPosed = _anyAlwaysPosed || other;
    }

    // The drawn parts' bounding spheres at rest, in the object's own space.
    _viewTested = false;
    _inView = true;
    // The bounds are kept relative to the object, so they follow it as it moves. A nearly flat
    // matrix has no usable inverse, so such an object goes without a view test.
    const Mat4& rootToWorld = GetTransform().LocalToWorld();
    if (!someOnlyDraw || std::abs(glm::determinant(rootToWorld)) < 1e-12f) return;
    const Mat4 worldToRoot = Inverse(rootToWorld);
    struct Sphere {
        Vec3 Centre;
        float Radius;
    };
    std::vector<Sphere> parts;
    Vec3 low{std::numeric_limits<float>::max()}, high{-std::numeric_limits<float>::max()};
    GetObject().ForEachComponentInChildren<MeshRenderer>(
        [&](MeshRenderer& r) {
            const MeshFilter* filter = r.Filter();
            std::shared_ptr<const Mesh> mesh;
            try {
                mesh = filter ? filter->SharedMesh() : nullptr;
            } catch (const std::exception&) {
                mesh = nullptr;  // the renderer reports a broken mesh; it draws nothing to see
            }
            if (!mesh) return;
            const Mat4 m = worldToRoot * r.GetTransform().LocalToWorld();
            const Vec3 localCentre = (mesh->BoundsMin() + mesh->BoundsMax()) * 0.5f;
            // The longest column of the matrix is its largest axis scale, so the sphere still
            // covers the mesh when the scaling is uneven. A box from -1 to 1 on each axis at scale
            // 2 gets a radius of 1.732 * 2 = 3.46.
            const float scale = std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                                                    glm::dot(Vec3(m[2]), Vec3(m[2]))}));
            const Sphere s{TransformPoint(m, localCentre), glm::length(mesh->BoundsMax() - localCentre) * scale};
            low = glm::min(low, s.Centre - Vec3(s.Radius));
            high = glm::max(high, s.Centre + Vec3(s.Radius));
            parts.push_back(s);
        },
        true);
    if (parts.empty()) return;  // nothing drawn: whatever it animates matters for something else
    // Spheres of radius 1 at x = 0 and x = 4 span -1 to 5, so the common centre is x = 2 and the
    // radius 2 + 1 = 3.
    _boundsCentre = (low + high) * 0.5f;
    _boundsRadius = 0.f;
    for (const Sphere& s : parts) _boundsRadius = std::max(_boundsRadius, Distance(s.Centre, _boundsCentre) + s.Radius);
    _viewTested = true;
}

// Without bounds or a render service the answer is true, so posing carries on. For a bounds radius
// of 1 m at scale 1, the view is asked about a sphere of 1 * 2 + 1.5 = 3.5 m.
bool Animator::InView() const {
    if (!_viewTested) return true;
    RenderService* render = RenderService::Find();
    if (!render) return true;
    const Mat4& m = GetTransform().LocalToWorld();
    const float scale = std::sqrt(std::max(
        {glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])), glm::dot(Vec3(m[2]), Vec3(m[2]))}));
    return render->MainViewSees(TransformPoint(m, _boundsCentre), _boundsRadius * scale * PoseReach + ViewMargin);
}

// The lookup behind the getters and setters: gives the parameter's index, or -1 when the machine
// is unusable or the name is unknown or of another type. A faulty name is warned about once until
// Reset, whichever operation used it, so a call made per frame does not flood the log.
int Animator::Parameter(std::string_view name, AnimatorParameterType type, const char* operation) {
    if (!EnsureParameters()) {
        if (_warned.emplace(name).second)
            Log::Warning("Animator.{}: '{}' ignored, {} has no usable state machine", operation, name, Path());
        return -1;
    }
    AnimationStateMachine& machine = *_stateMachine;
    int index = machine.FindParameter(name);
    if (index >= 0 && machine.Parameters[static_cast<size_t>(index)].Type == type) return index;
    if (_warned.emplace(name).second) {
        if (index < 0)
            Log::Warning("Animator.{}: state machine {} has no parameter '{}' ({})", operation, machine.Describe(),
                         name, Path());
        else
            Log::Warning("Animator.{}: parameter '{}' of state machine {} is a {}, not a {} ({})", operation, name,
                         machine.Describe(), TypeName(machine.Parameters[static_cast<size_t>(index)].Type),
                         TypeName(type), Path());
    }
    return -1;
}

namespace {
// Writes a parameter value; true when it differs from the old one.
template <class T>
bool Store(T& slot, T value) {
    const bool changed = !(slot == value);
    slot = value;
    return changed;
}
}  // namespace

// Storing an equal value leaves _transitionsQuiet as it is, so code that sets the same value per
// frame does not force the transitions to be tested again. The other setters keep the same rule.
void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        if (Store(_values[static_cast<size_t>(i)].Float, value)) _transitionsQuiet = false;
}
void Animator::SetInt(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInt"); i >= 0)
        if (Store(_values[static_cast<size_t>(i)].Int, value)) _transitionsQuiet = false;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        if (Store(_values[static_cast<size_t>(i)].Bool, value)) _transitionsQuiet = false;
}
// The trigger stays set until a transition that tests it fires, ResetTrigger clears it or the
// animator is reset; setting it twice before then counts once.
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        if (Store(_values[static_cast<size_t>(i)].Bool, true)) _transitionsQuiet = false;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        if (Store(_values[static_cast<size_t>(i)].Bool, false)) _transitionsQuiet = false;
}
float Animator::GetFloat(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? _values[static_cast<size_t>(i)].Float : 0.f;
}
int Animator::GetInt(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Int, "GetInt");
    return i >= 0 ? _values[static_cast<size_t>(i)].Int : 0;
}
bool Animator::GetBool(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && _values[static_cast<size_t>(i)].Bool;
}
bool Animator::IsTriggerSet(std::string_view name) {
    int i = Parameter(name, AnimatorParameterType::Trigger, "IsTriggerSet");
    return i >= 0 && _values[static_cast<size_t>(i)].Bool;
}
// Accepts a parameter of whatever type and, unlike the getters, logs no warning when the name is
// unknown.
bool Animator::HasParameter(std::string_view name) {
    return EnsureParameters() && _stateMachine->FindParameter(name) >= 0;
}

// Jumps to a state without a cross-fade and without testing conditions. A normalizedTime of 0.5 in
// a state of 2 s starts it at 1 s. The transforms are not written here but when an update applies
// the pose.
void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!EnsureBound())
        throw std::invalid_argument(fmt::format("Animator.Play('{}'): {} has no state machine", stateName, Path()));
    AnimationStateMachine& machine = *_stateMachine;
    int state = machine.FindState(stateName);
    if (state < 0)
        throw std::invalid_argument(fmt::format("Animator.Play: state machine {} has no state '{}' ({})",
                                                machine.Describe(), stateName, Path()));
    // Must come before the fade data is cleared: an unwritten pose in mid-fade is worked out from
    // _fadeFrom, and a transition in the next update may still need that pose to fade from.
    HoldPose();
    _fadeFrom.clear();
    _fadeDuration = _fadeElapsed = 0.f;
    const float length = machine.CompiledView().States[static_cast<size_t>(state)].Length;
    Enter(state, normalizedTime * length);
}

std::string Animator::CurrentStateName() const {
    const AnimationStateMachine* machine = _stateMachine.Get();
    if (_state < 0 || !machine || static_cast<size_t>(_state) >= machine->States.size()) return {};
    return machine->States[static_cast<size_t>(_state)].Name;
}

// Not wrapped: 3 s into a state of 2 s gives 1.5, looping or not.
float Animator::NormalizedTime() const {
    const AnimationStateMachine* machine = _stateMachine.Get();
    if (_state < 0 || !machine || !machine->IsPrepared()) return 0.f;
    return _stateSeconds / machine->CompiledView().States[static_cast<size_t>(_state)].Length;
}

// The name is checked against the machine only when a usable one is present; without one it is
// accepted unchecked. The event is created on first request and outlives a Reset.
Event<Animator&>& Animator::OnStateEnter(std::string_view stateName) {
    if (EnsureParameters() && _stateMachine->FindState(stateName) < 0)
        throw std::invalid_argument(fmt::format("Animator.OnStateEnter: state machine {} has no state '{}' ({})",
                                                _stateMachine->Describe(), stateName, Path()));
    auto it = _stateEvents.find(stateName);
    if (it == _stateEvents.end()) it = _stateEvents.emplace(std::string(stateName), Event<Animator&>{}).first;
    return it->second;
}

Event<Animator&>& Animator::OnSubMachineEnter(std::string_view subMachineName) {
    if (EnsureParameters()) {
        const auto& states = _stateMachine->States;
        bool known = std::any_of(states.begin(), states.end(),
                                 [&](const AnimatorState& s) { return s.SubMachine == subMachineName; });
        if (!known)
            throw std::invalid_argument(
                fmt::format("Animator.OnSubMachineEnter: state machine {} has no sub-machine '{}' ({})",
                            _stateMachine->Describe(), subMachineName, Path()));
    }
    auto it = _subMachineEvents.find(subMachineName);
    if (it == _subMachineEvents.end())
        it = _subMachineEvents.emplace(std::string(subMachineName), Event<Animator&>{}).first;
    return it->second;
}

// Makes a state current, then raises the events in order: the group's, the state's own,
// OnStateEntered. State, clock and caches are set before the first event, so a callback sees the
// new state and may itself call Play.
void Animator::Enter(int state, float seconds) {
    AnimationStateMachine& machine = *_stateMachine;
    const size_t index = static_cast<size_t>(state);
    const AnimatorState& def = machine.States[index];
    // Decided before _state is overwritten, since it compares the old state's group with the new
    // one. A move between two states of one group raises no group event, nor does entering a state
    // without a group.
    const bool groupEntered = !def.SubMachine.empty() &&
                              (_state < 0 || machine.States[static_cast<size_t>(_state)].SubMachine != def.SubMachine);
    _state = state;
    _stateSeconds = seconds;
    // Key cursors and settled stamps belong to the tracks of the state being left. A stamp kept
    // from there could make PoseTargets skip a bone that the new state poses differently.
    std::fill(_keyCursor.begin(), _keyCursor.end(), 0u);
    std::fill(_settledStamp.begin(), _settledStamp.end(), NotSettled);
    _transitionsQuiet = false;
    // Callbacks may Play another state or drop the machine: the state is looked up again in the
    // machine asset after each one (the asset outlives this animator's hold on it; nothing is copied),
    // and this entry's events stop once a nested entry has superseded it.
    const Ref<AnimationStateMachine> held = _stateMachine;
    const uint64_t entry = ++_entrySerial;
    auto current = [&]() -> const AnimatorState* {
        if (_entrySerial != entry || !IsAlive()) return nullptr;
        const AnimationStateMachine* m = held.Get();
        return m && index < m->States.size() ? &m->States[index] : nullptr;
    };
    if (groupEntered)
        if (auto it = _subMachineEvents.find(def.SubMachine); it != _subMachineEvents.end()) it->second.Raise(*this);
    const AnimatorState* now = current();
    if (!now) return;
    if (auto it = _stateEvents.find(now->Name); it != _stateEvents.end()) it->second.Raise(*this);
    now = current();
    if (!now) return;
    OnStateEntered.Raise(*this, now->Name);
}

// With no conditions the result is true, which lets a transition run on its exit time alone. Ints
// are compared as floats because the threshold is one; triggers are read through their Bool slot.
bool Animator::ConditionsHold(const AnimationStateMachine::CompiledTransition& t) const {
    for (const auto& c : t.Conditions) {
        const ParameterValue& v = _values[static_cast<size_t>(c.Parameter)];
        const float number = c.Type == AnimatorParameterType::Int ? static_cast<float>(v.Int) : v.Float;
        bool ok = false;
        switch (c.Mode) {
            case AnimatorConditionMode::If:
                ok = v.Bool;
                break;
            case AnimatorConditionMode::IfNot:
                ok = !v.Bool;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.Threshold;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.Threshold;
                break;
            case AnimatorConditionMode::Equals:
                ok = number == c.Threshold;
                break;
            case AnimatorConditionMode::NotEqual:
                ok = number != c.Threshold;
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Fires at most one transition and returns whether it did. After a pass that finds none and has no
// exit time to wait for, later calls return at once until a parameter changes, a state is entered
// or the machine is prepared again.
bool Animator::TryTransition() {
    AnimationStateMachine& machine = *_stateMachine;
    if (_transitionsQuiet && _quietRevision == machine.Revision()) return false;
    const auto& compiled = machine.CompiledView();
    // Completed cycles count too, so an ExitTime of 2.5 is reached halfway through the third one.
    const float normalized = _stateSeconds / compiled.States[static_cast<size_t>(_state)].Length;
    auto consider = [&](int index, bool anyState) {
        const auto& t = compiled.Transitions[static_cast<size_t>(index)];
        if (anyState && t.To == _state && !t.CanTransitionToSelf) return false;
        if (t.HasExitTime && normalized < t.ExitTime) return false;
        if (!ConditionsHold(t)) return false;
        // Triggers are cleared before Enter raises its events, so one that a callback sets again
        // survives. A transition that fails its tests has returned by now and leaves its triggers
        // set.
        for (const auto& c : t.Conditions)
            if (machine.Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameterType::Trigger)
                _values[static_cast<size_t>(c.Parameter)].Bool = false;
        // Fade from the pose held now (out of view: the pose it would show), so that an
        // interrupted fade does not jump.
        HoldPose();
        // The start pose is gathered in a second list and swapped in, so both keep their reserved
        // storage. With no duration the list stays empty and the new pose shows at full weight.
        _nextFadeFrom.clear();
        if (t.Duration > 0.f)
            for (size_t i = 0; i < _targets.size(); ++i) _nextFadeFrom.push_back(HeldPose(i));
        std::swap(_fadeFrom, _nextFadeFrom);
        _fadeDuration = t.Duration > 0.f ? t.Duration : 0.f;
        _fadeElapsed = 0.f;
        Enter(t.To, 0.f);
        return true;
    };
    for (int index : compiled.AnyStateTransitions)
        if (consider(index, true)) return true;
    // By reference, not a copy per update: the list is not read again once a transition has entered
    // its state (even if an entry callback swaps the machine), since the loop ends there.
    const std::vector<int>& own = compiled.States[static_cast<size_t>(_state)].Transitions;
    for (int index : own)
        if (consider(index, false)) return true;
    // Without an exit time to wait for, only a parameter change can make one of them fire.
    _transitionsQuiet = !compiled.States[static_cast<size_t>(_state)].HasTimedTransition;
    _quietRevision = machine.Revision();
    return false;
}

// A destroyed target answers with its rest pose, so pose lists keep one entry per target and the
// indices stay aligned.
Animator::LocalPose Animator::ReadPose(size_t target) const {
    if (SceneObject* o = _targets[target].Get()) {
        const Transform& t = o->GetTransform();
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    return _rest[target];
}

// Works out the pose that the last ApplyPose left unwritten, once for each such pose. It uses the
// recorded _posed values because the state's clock may have advanced since. Targets that were
// posed regardless are read from their transforms.
void Animator::HoldPose() {
    if (!_stalePose || _heldValid) return;
    const auto& state = _stateMachine->CompiledView().States[static_cast<size_t>(_posedState)];
    const float t = CycleSeconds(*_stateMachine, _posedState, _posedSeconds);
    const float w = FadeWeight(_posedFadeElapsed, _posedFadeDuration);
    _held.resize(_targets.size());
    for (size_t i = 0; i < _targets.size(); ++i) _held[i] = _alwaysPosed[i] ? ReadPose(i) : Pose(state, i, t, w);
    _heldValid = true;
}

// HoldPose has to run first: without it, a target whose pose was left unwritten would be read from
// its outdated transform.
Animator::LocalPose Animator::HeldPose(size_t target) const {
    return _stalePose && _heldValid && !_alwaysPosed[target] ? _held[target] : ReadPose(target);
}

// Maps the running clock into the cycle. With a length of 2 s, a looping state gives 1.5 at 5.5 s
// and also at -0.5 s, which a negative speed can reach; a state that does not loop stops at 0 or
// 2.
float Animator::CycleSeconds(const AnimationStateMachine& machine, int state, float seconds) {
    const float length = machine.CompiledView().States[static_cast<size_t>(state)].Length;
    if (seconds >= 0.f && seconds < length) return seconds;
    if (!machine.States[static_cast<size_t>(state)].Loop) return std::clamp(seconds, 0.f, length);
    float t = std::fmod(seconds, length);
    return t < 0.f ? t + length : t;
}

// 0.1 s into a fade of 0.4 s gives 0.25. A duration of 0 means no fade, hence full weight for the
// new state.
float Animator::FadeWeight(float elapsed, float duration) {
    return duration > 0.f ? std::clamp(elapsed / duration, 0.f, 1.f) : 1.f;
}

// Combines the rest pose with the track's offset at cycle time t, or returns the rest pose if the
// state has no track for the target. Before the first key the first offset holds, after the last
// key the last one; nothing blends from the last key back to the first.
Animator::LocalPose Animator::Sample(const AnimationStateMachine::CompiledState& state, size_t target, float t) {
    const LocalPose& rest = _rest[target];
    const int track = state.TrackOfTarget[target];
    if (track < 0) return rest;
    const AnimationStateMachine::CompiledTrack& compiled = state.Tracks[static_cast<size_t>(track)];
    const std::vector<AnimationStateMachine::CompiledKey>& keys = compiled.Keys;

    // The last key at or before t (the first key before it starts), searched from where the last
    // sample stopped; a loop that wrapped starts over.
    size_t ia = 0, ib = 0;
    float w = 0.f;
    // With keys at 0, 0.5 and 1 s and t = 0.75, the cursor stops at index 1, the blend runs
    // towards index 2 and w is 0.25 / 0.5 = 0.5.
    if (!compiled.Constant && keys[0].Time <= t) {
        size_t c = _keyCursor[target];
        if (c >= keys.size() || keys[c].Time > t) c = 0;
        while (c + 1 < keys.size() && keys[c + 1].Time <= t) ++c;
        _keyCursor[target] = static_cast<uint32_t>(c);
        ia = ib = c;
        if (c + 1 < keys.size()) {
            ib = c + 1;
            // The search stopped because the next key lies after t, so the divisor is above 0 even
            // when other keys share a time.
            w = (t - keys[ia].Time) / (keys[ib].Time - keys[ia].Time);
        }
    }
    const AnimationStateMachine::CompiledKey& a = keys[ia];
    LocalPose p;
    if (ia == ib || w <= 0.f) {
        p.Position = rest.Position + a.Position;
        p.Rotation = rest.Rotation * a.Rotation;
        p.Scale = rest.Scale * a.Scale;
        return p;
    }
    const AnimationStateMachine::CompiledKey& b = keys[ib];
    const Quat to = b.Rotation * a.SpanSign;
    Quat turn;
    // An inverse sine of 0 marks a pair too close for the sine form. Otherwise, halfway between 0
    // and 90 degrees, both weights are sin(0.393) * 1.414 = 0.541, which gives a turn of 45
    // degrees.
    if (a.SpanInverseSin == 0.f)
        turn = Quat(glm::mix(a.Rotation.w, to.w, w), glm::mix(a.Rotation.x, to.x, w), glm::mix(a.Rotation.y, to.y, w),
                    glm::mix(a.Rotation.z, to.z, w));
    else
        turn = (std::sin((1.f - w) * a.SpanAngle) * a.Rotation + std::sin(w * a.SpanAngle) * to) * a.SpanInverseSin;
    p.Position = rest.Position + glm::mix(a.Position, b.Position, w);
    p.Rotation = rest.Rotation * turn;
    p.Scale = rest.Scale * glm::mix(a.Scale, b.Scale, w);
    return p;
}

Animator::LocalPose Animator::Pose(const AnimationStateMachine::CompiledState& state, size_t target, float t,
                                   float fadeWeight) {
    // The fade starts from a frozen pose while the new state keeps moving. From x = 2 towards x =
    // 6 at weight 0.25 the result is 3. An empty _fadeFrom leaves the sampled pose as it is.
    LocalPose p = Sample(state, target, t);
    if (fadeWeight < 1.f && target < _fadeFrom.size()) {
        const LocalPose& from = _fadeFrom[target];
        p.Position = glm::mix(from.Position, p.Position, fadeWeight);
        p.Rotation = Rotations::Slerp(from.Rotation, p.Rotation, fadeWeight);
        p.Scale = glm::mix(from.Scale, p.Scale, fadeWeight);
    }
    return p;
}

void Animator::ApplyPose() {
    const float w = FadeWeight(_fadeElapsed, _fadeDuration);
    // Out of view (only ever so with some target that only draws) the pose is left unwritten.
    if (_inView || _anyAlwaysPosed) {
        const AnimationStateMachine& machine = *_stateMachine;
        PoseTargets(machine.CompiledView().States[static_cast<size_t>(_state)],
                    CycleSeconds(machine, _state, _stateSeconds), w);
    }
    // Dropped after posing, which may still read the fade, and before the recording below: a
    // finished fade is recorded with duration 0, so HoldPose takes full weight and needs no start
    // pose.
    if (w >= 1.f) {
        _fadeFrom.clear();
        _fadeDuration = _fadeElapsed = 0.f;
    }
    _posedState = _state;
    _posedSeconds = _stateSeconds;
    _posedFadeElapsed = _fadeElapsed;
    _posedFadeDuration = _fadeDuration;
    // Marks the drawn-only targets as outdated for HoldPose; a pose held for an earlier update no
    // longer counts.
    _stalePose = !_inView;
    _heldValid = false;
}

void Animator::PoseTargets(const AnimationStateMachine::CompiledState& state, float cycleSeconds, float fadeWeight) {
    for (size_t i = 0; i < _targets.size(); ++i) {
        if (!_inView && !_alwaysPosed[i]) continue;
        SceneObject* o = _targets[i].Get();
        if (!o) continue;
        Transform& t = o->GetTransform();
        const int track = state.TrackOfTarget[i];
        // A target is still once the fade is over and its track is constant or absent. If its
        // transform also carries the stamp noted after the last write, the work is skipped; a
        // change made by other code alters the stamp, and the pose is written again.
        const bool still = fadeWeight >= 1.f && (track < 0 || state.Tracks[static_cast<size_t>(track)].Constant);
        if (still && _settledStamp[i] == t.OwnChangeStamp()) continue;
        const LocalPose p = Pose(state, i, cycleSeconds, fadeWeight);
        // Most bones hold still in most states: one that already holds its pose is not marked changed.
        (void)t.ChangeLocalPose(p.Position, p.Rotation, p.Scale);
        // Read after the write, so that the animator's own change is not taken for someone else's.
        _settledStamp[i] = still ? t.OwnChangeStamp() : NotSettled;
    }
}

// The clock advances first so that exit times are tested against the new time, and the pose comes
// last so that a state entered now already shows in this update.
void Animator::Update(float deltaSeconds) {
    if (_updating) {
        Log::Warning("Animator.Update: called again from inside its own update ({}); ignored", Path());
        return;
    }
    if (!EnsureBound()) return;
    _updating = true;
    // Clears the flag on every way out, including an exception from a callback; if it stayed set,
    // later updates would be ignored.
    struct Guard {
        bool& Flag;
        ~Guard() { Flag = false; }
    } guard{_updating};

    _inView = InView();
    if (_state < 0) {
        Enter(_stateMachine->CompiledView().DefaultState, 0.f);
        // A callback that sets another machine puts _state back to -1; that machine then enters
        // its default state in the next update.
        if (!IsAlive() || !EnsureBound() || _state < 0) return;
    } else {
        const float stateSpeed = _stateMachine->States[static_cast<size_t>(_state)].Speed;
        // A delta of 0.1 s at animator speed 2 and state speed 0.5 adds 0.1 s. The fade below
        // follows the animator's speed but not the state's.
        _stateSeconds += deltaSeconds * _speed * stateSpeed;
        if (_fadeDuration > 0.f) _fadeElapsed += deltaSeconds * _speed;
    }
    // Only a transition's entry callbacks could have destroyed the object or swapped the machine.
    if (TryTransition() && (!IsAlive() || !EnsureBound() || _state < 0)) return;
    ApplyPose();
}

void Animator::OnFrame() {
    Update(Time::DeltaTime());
}

// Writes out a pose that was left unwritten. If the machine was exchanged in the meantime nothing
// is done, because the recorded state index belongs to the earlier one.
void Animator::OnDisable() {
    // Frozen out of view, the bones must still show the pose it stopped in (a ragdoll starts from it).
    if (!_stalePose || !IsAlive() || !_targetsBound || _stateMachine.GetHandle() != _boundHandle ||
        !_stateMachine.Get())
        return;
    HoldPose();
    for (size_t i = 0; i < _targets.size(); ++i)
        if (SceneObject* o = _targets[i].Get(); o && !_alwaysPosed[i])
            (void)o->GetTransform().ChangeLocalPose(_held[i].Position, _held[i].Rotation, _held[i].Scale);
    // The transforms hold the pose again, so a later fade reads them directly.
    _stalePose = _heldValid = false;
}

}  // namespace Platform
