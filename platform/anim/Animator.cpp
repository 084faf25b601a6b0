#include "platform/anim/Animator.h"

#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"

#include <algorithm>
#include <cmath>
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
    while (t && !path.empty()) {
        size_t slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t;
}

}  // namespace

void Animator::SetStateMachine(Ref<AnimationStateMachine> machine) {
    _stateMachine = machine;
    Reset();
}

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
    _values.clear();
    for (const AnimatorParameter& p : machine->Parameters)
        _values.push_back({p.DefaultFloat, p.DefaultInt, p.DefaultBool});
    _broken = false;
    _ready = true;
    return true;
}

bool Animator::EnsureBound() {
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
    _targetsBound = true;
    return true;
}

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

void Animator::SetFloat(std::string_view name, float value) {
    if (int i = Parameter(name, AnimatorParameterType::Float, "SetFloat"); i >= 0)
        _values[static_cast<size_t>(i)].Float = value;
}
void Animator::SetInt(std::string_view name, int value) {
    if (int i = Parameter(name, AnimatorParameterType::Int, "SetInt"); i >= 0)
        _values[static_cast<size_t>(i)].Int = value;
}
void Animator::SetBool(std::string_view name, bool value) {
    if (int i = Parameter(name, AnimatorParameterType::Bool, "SetBool"); i >= 0)
        _values[static_cast<size_t>(i)].Bool = value;
}
void Animator::SetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "SetTrigger"); i >= 0)
        _values[static_cast<size_t>(i)].Bool = true;
}
void Animator::ResetTrigger(std::string_view name) {
    if (int i = Parameter(name, AnimatorParameterType::Trigger, "ResetTrigger"); i >= 0)
        _values[static_cast<size_t>(i)].Bool = false;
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
bool Animator::HasParameter(std::string_view name) {
    return EnsureParameters() && _stateMachine->FindParameter(name) >= 0;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    if (!EnsureBound())
        throw std::invalid_argument(fmt::format("Animator.Play('{}'): {} has no state machine", stateName, Path()));
    AnimationStateMachine& machine = *_stateMachine;
    int state = machine.FindState(stateName);
    if (state < 0)
        throw std::invalid_argument(fmt::format("Animator.Play: state machine {} has no state '{}' ({})",
                                                machine.Describe(), stateName, Path()));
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

float Animator::NormalizedTime() const {
    const AnimationStateMachine* machine = _stateMachine.Get();
    if (_state < 0 || !machine || !machine->IsPrepared()) return 0.f;
    return _stateSeconds / machine->CompiledView().States[static_cast<size_t>(_state)].Length;
}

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

void Animator::Enter(int state, float seconds) {
    AnimationStateMachine& machine = *_stateMachine;
    const AnimatorState& def = machine.States[static_cast<size_t>(state)];
    const std::string previousGroup =
        _state >= 0 ? machine.States[static_cast<size_t>(_state)].SubMachine : std::string();
    _state = state;
    _stateSeconds = seconds;
    // Callbacks may Play another state or drop the machine: copy what they could invalidate, and
    // stop raising this entry's events once a nested entry has superseded it.
    const std::string name = def.Name;
    const std::string group = def.SubMachine;
    const uint64_t entry = ++_entrySerial;
    auto superseded = [&] { return _entrySerial != entry || !IsAlive(); };
    if (!group.empty() && group != previousGroup)
        if (auto it = _subMachineEvents.find(group); it != _subMachineEvents.end()) it->second.Raise(*this);
    if (superseded()) return;
    if (auto it = _stateEvents.find(name); it != _stateEvents.end()) it->second.Raise(*this);
    if (superseded()) return;
    OnStateEntered.Raise(*this, name);
}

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

bool Animator::TryTransition() {
    AnimationStateMachine& machine = *_stateMachine;
    const auto& compiled = machine.CompiledView();
    const float normalized = NormalizedTime();
    auto consider = [&](int index, bool anyState) {
        const auto& t = compiled.Transitions[static_cast<size_t>(index)];
        if (anyState && t.To == _state && !t.CanTransitionToSelf) return false;
        if (t.HasExitTime && normalized < t.ExitTime) return false;
        if (!ConditionsHold(t)) return false;
        for (const auto& c : t.Conditions)
            if (machine.Parameters[static_cast<size_t>(c.Parameter)].Type == AnimatorParameterType::Trigger)
                _values[static_cast<size_t>(c.Parameter)].Bool = false;
        // Fade from the pose held now, so that an interrupted fade does not jump.
        _fadeFrom.clear();
        _fadeDuration = _fadeElapsed = 0.f;
        if (t.Duration > 0.f) {
            for (size_t i = 0; i < _targets.size(); ++i) _fadeFrom.push_back(ReadPose(static_cast<int>(i)));
            _fadeDuration = t.Duration;
        }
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
    return false;
}

Animator::LocalPose Animator::ReadPose(int target) const {
    if (SceneObject* o = _targets[static_cast<size_t>(target)].Get()) {
        const Transform& t = o->GetTransform();
        return {t.LocalPosition(), t.LocalRotation(), t.LocalScale()};
    }
    return _rest[static_cast<size_t>(target)];
}

Animator::LocalPose Animator::Sample(int state, int target) const {
    const AnimationStateMachine& machine = *_stateMachine;
    const LocalPose& rest = _rest[static_cast<size_t>(target)];
    const auto& cs = machine.CompiledView().States[static_cast<size_t>(state)];
    const int track = cs.TrackOfTarget[static_cast<size_t>(target)];
    if (track < 0) return rest;
    const AnimatorState& def = machine.States[static_cast<size_t>(state)];
    const std::vector<PoseKeyframe>& keys = def.Tracks[static_cast<size_t>(track)].Keys;

    float t = _stateSeconds;
    if (def.Loop) {
        t = std::fmod(t, cs.Length);
        if (t < 0.f) t += cs.Length;
    } else {
        t = std::clamp(t, 0.f, cs.Length);
    }
    auto after =
        std::upper_bound(keys.begin(), keys.end(), t, [](float x, const PoseKeyframe& k) { return x < k.Time; });
    size_t ia, ib;
    float w = 0.f;
    if (after == keys.begin()) {
        ia = ib = 0;
    } else if (after == keys.end()) {
        ia = ib = keys.size() - 1;
    } else {
        ib = static_cast<size_t>(after - keys.begin());
        ia = ib - 1;
        float span = keys[ib].Time - keys[ia].Time;
        w = span > 0.f ? (t - keys[ia].Time) / span : 1.f;
    }
    const PoseKeyframe* a = &keys[ia];
    const PoseKeyframe* b = &keys[ib];
    const std::vector<Quat>& rotations = cs.KeyRotations[static_cast<size_t>(track)];
    LocalPose p;
    p.Position = rest.Position + glm::mix(a->Position, b->Position, w);
    const Quat turn = (ia == ib || w <= 0.f) ? rotations[ia] : Rotations::Slerp(rotations[ia], rotations[ib], w);
    p.Rotation = rest.Rotation * turn;
    p.Scale = rest.Scale * glm::mix(a->Scale, b->Scale, w);
    return p;
}

void Animator::ApplyPose() {
    const float w = _fadeDuration > 0.f ? std::clamp(_fadeElapsed / _fadeDuration, 0.f, 1.f) : 1.f;
    for (size_t i = 0; i < _targets.size(); ++i) {
        SceneObject* o = _targets[i].Get();
        if (!o) continue;
        LocalPose p = Sample(_state, static_cast<int>(i));
        if (w < 1.f && i < _fadeFrom.size()) {
            const LocalPose& from = _fadeFrom[i];
            p.Position = glm::mix(from.Position, p.Position, w);
            p.Rotation = Rotations::Slerp(from.Rotation, p.Rotation, w);
            p.Scale = glm::mix(from.Scale, p.Scale, w);
        }
        // One change mark per bone and frame (each mark walks the bone's children).
        o->GetTransform().SetLocalPose(p.Position, p.Rotation, p.Scale);
    }
    if (w >= 1.f) {
        _fadeFrom.clear();
        _fadeDuration = _fadeElapsed = 0.f;
    }
}

void Animator::Update(float deltaSeconds) {
    if (_updating) {
        Log::Warning("Animator.Update: called again from inside its own update ({}); ignored", Path());
        return;
    }
    if (!EnsureBound()) return;
    _updating = true;
    struct Guard {
        bool& Flag;
        ~Guard() { Flag = false; }
    } guard{_updating};

    if (_state < 0) {
        Enter(_stateMachine->CompiledView().DefaultState, 0.f);
        if (!IsAlive() || !EnsureBound() || _state < 0) return;
    } else {
        const float stateSpeed = _stateMachine->States[static_cast<size_t>(_state)].Speed;
        _stateSeconds += deltaSeconds * _speed * stateSpeed;
        if (_fadeDuration > 0.f) _fadeElapsed += deltaSeconds * _speed;
    }
    TryTransition();
    if (!IsAlive() || !EnsureBound() || _state < 0) return;
    ApplyPose();
}

void Animator::OnFrame() {
    Update(Time::DeltaTime());
}

}  // namespace Platform
