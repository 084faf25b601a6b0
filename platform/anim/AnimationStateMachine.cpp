/*
 * Turns an authored animation state machine into the indexed form that an Animator plays, and
 * rejects a faulty one with a message naming the asset and the fault. Prepare checks the names
 * first, then collects the target paths, compiles the states with their tracks and last resolves
 * the transitions, since the later steps index into what the earlier ones built. It works on local
 * data and replaces the stored form and the name lookups together at the end. GetCompiled prepares
 * on demand, whereas CompiledView and the two Find methods rely on an earlier Prepare.
 */
#include "platform/anim/AnimationStateMachine.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Platform::AnimationStateMachine);

namespace Platform {
namespace {

// Tells whether a condition's test suits its parameter's type, so that Prepare can refuse a pair
// such as Greater on a bool. Equals is refused for floats and IfNot for triggers.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    using M = AnimatorConditionMode;
    switch (type) {
        case AnimatorParameterType::Bool:
            return mode == M::If || mode == M::IfNot;
        case AnimatorParameterType::Trigger:
            return mode == M::If;
        case AnimatorParameterType::Float:
            return mode == M::Greater || mode == M::Less;
        case AnimatorParameterType::Int:
            return mode == M::Greater || mode == M::Less || mode == M::Equals || mode == M::NotEqual;
    }
    return false;
}

// Converts Euler keys to quaternions and stores with a key what blending to the following one
// needs. The last key has no follower, so its span fields keep their defaults; a track of one key
// comes out as Constant.
AnimationStateMachine::CompiledTrack CompileTrack(const PoseTrack& track) {
    AnimationStateMachine::CompiledTrack out;
    for (const PoseKeyframe& k : track.Keys)
        out.Keys.push_back({k.Time, k.Position, Rotations::Euler(k.Rotation), k.Scale});
    out.Constant = true;
    for (size_t i = 0; i + 1 < out.Keys.size(); ++i) {
        AnimationStateMachine::CompiledKey& a = out.Keys[i];
        const AnimationStateMachine::CompiledKey& b = out.Keys[i + 1];
        // The same choices as glm::slerp: the shorter way round, and a linear blend where the
        // sine would be too small to divide by.
        float cosine = glm::dot(a.Rotation, b.Rotation);
        // A quaternion and its negation are the same rotation, so a negative dot product means the
        // stored signs lead the long way round. A dot of -0.7071 becomes 0.7071 with SpanSign -1,
        // and the sampler negates the next key to match.
        if (cosine < 0.f) {
            a.SpanSign = -1.f;
            cosine = -cosine;
        }
        // Two keys 90 degrees apart have a dot of 0.7071, which gives a SpanAngle of 0.785 and a
        // SpanInverseSin of 1.414. Nearly equal rotations skip this and keep 0, which tells the
        // sampler to blend linearly.
        if (cosine <= 1.f - std::numeric_limits<float>::epsilon()) {
            a.SpanAngle = std::acos(cosine);
            a.SpanInverseSin = 1.f / std::sin(a.SpanAngle);
        }
        if (a.Position != b.Position || a.Rotation != b.Rotation || a.Scale != b.Scale) out.Constant = false;
    }
    return out;
}

}  // namespace

std::string AnimationStateMachine::Describe() const {
    if (!Path().empty()) return fmt::format("'{}'", Path());
    if (!Name().empty()) return fmt::format("'{}'", Name());
    return "(unnamed)";
}

void AnimationStateMachine::Prepare() {
    // Cleared first, so that a throw below leaves the machine unprepared and the next GetCompiled
    // checks it again. The previous compiled form and lookups stay until the end, and the revision
    // does not move.
    _prepared = false;
    const std::string me = Describe();
    auto fail = [&](const std::string& what) {
        throw std::runtime_error(fmt::format("AnimationStateMachine {}: {}", me, what));
    };

    std::map<std::string, int, std::less<>> parameters, states;
    for (size_t i = 0; i < Parameters.size(); ++i) {
        const std::string& name = Parameters[i].Name;
        if (name.empty()) fail(fmt::format("parameter {} has no name", i));
        if (!parameters.emplace(name, static_cast<int>(i)).second)
            fail(fmt::format("parameter '{}' is declared twice", name));
    }
    if (States.empty()) fail("it has no states");
    for (size_t i = 0; i < States.size(); ++i) {
        const std::string& name = States[i].Name;
        if (name.empty()) fail(fmt::format("state {} has no name", i));
        if (!states.emplace(name, static_cast<int>(i)).second) fail(fmt::format("state '{}' is declared twice", name));
    }

    Compiled c;
    if (!DefaultState.empty()) {
        auto it = states.find(DefaultState);
        if (it == states.end()) fail(fmt::format("the default state '{}' is not a state", DefaultState));
        c.DefaultState = it->second;
    }

    // Targets: every path that some state animates, each once.
    for (const AnimatorState& s : States)
        for (const PoseTrack& t : s.Tracks)
            if (std::find(c.Targets.begin(), c.Targets.end(), t.Target) == c.Targets.end())
                c.Targets.push_back(t.Target);

    for (const AnimatorState& s : States) {
        CompiledState cs;
        cs.TrackOfTarget.assign(c.Targets.size(), -1);
        float lastKey = 0.f;
        for (size_t ti = 0; ti < s.Tracks.size(); ++ti) {
            const PoseTrack& t = s.Tracks[ti];
            if (t.Keys.empty()) fail(fmt::format("state '{}' has a track of '{}' without keys", s.Name, t.Target));
            // Equal times are allowed and make the pose jump at that moment; the sampler goes on
            // to the later of the two keys, so it does not divide by their zero distance.
            for (size_t k = 1; k < t.Keys.size(); ++k)
                if (t.Keys[k].Time < t.Keys[k - 1].Time)
                    fail(fmt::format("state '{}', track '{}': key {} comes before the key ahead of it", s.Name,
                                     t.Target, k));
            lastKey = std::max(lastKey, t.Keys.back().Time);
            int target = static_cast<int>(std::find(c.Targets.begin(), c.Targets.end(), t.Target) - c.Targets.begin());
            if (cs.TrackOfTarget[target] >= 0) fail(fmt::format("state '{}' animates '{}' twice", s.Name, t.Target));
            cs.TrackOfTarget[target] = static_cast<int>(ti);
            cs.Tracks.push_back(CompileTrack(t));
        }
        if (s.Length < 0.f) fail(fmt::format("state '{}' has a negative length", s.Name));
        // The length ends up above 0, which matters because the Animator divides by it. With
        // Length 0, keys at 0 and 0.5 give 0.5 s, and a single key at 0 gives 1 s.
        cs.Length = s.Length > 0.f ? s.Length : (lastKey > 0.f ? lastKey : 1.f);
        c.States.push_back(std::move(cs));
    }

    for (size_t i = 0; i < Transitions.size(); ++i) {
        const AnimatorTransition& t = Transitions[i];
        const std::string label =
            fmt::format("transition {} ({} -> {})", i, t.FromAnyState ? "any state" : t.From, t.To);
        CompiledTransition ct;
        auto to = states.find(t.To);
        if (to == states.end()) fail(fmt::format("{} leads to unknown state '{}'", label, t.To));
        ct.To = to->second;
        ct.HasExitTime = t.HasExitTime;
        ct.ExitTime = t.ExitTime;
        // Written as a negated test so that NaN is refused as well.
        if (!(t.Duration >= 0.f)) fail(fmt::format("{} has a negative duration", label));
        ct.Duration = t.Duration;
        ct.CanTransitionToSelf = t.CanTransitionToSelf;
        for (const AnimatorCondition& cond : t.Conditions) {
            auto p = parameters.find(cond.Parameter);
            if (p == parameters.end()) fail(fmt::format("{} tests unknown parameter '{}'", label, cond.Parameter));
            const AnimatorParameterType type = Parameters[static_cast<size_t>(p->second)].Type;
            if (!ModeFits(type, cond.Mode))
                fail(fmt::format(
                    "{} tests {} parameter '{}' with {}", label,
                    EnumInfoOf(static_cast<AnimatorParameterType*>(nullptr)).NameOf(static_cast<int64_t>(type)),
                    cond.Parameter,
                    EnumInfoOf(static_cast<AnimatorConditionMode*>(nullptr)).NameOf(static_cast<int64_t>(cond.Mode))));
            ct.Conditions.push_back({p->second, type, cond.Mode, cond.Threshold});
        }
        if (!t.HasExitTime && t.Conditions.empty())
            fail(fmt::format("{} has neither conditions nor an exit time, so it would fire every frame", label));
        // States and the any-state list hold indices into one transition list, in authored order,
        // which is the order the Animator tries them in. From is not looked up for an any-state
        // transition.
        const int index = static_cast<int>(c.Transitions.size());
        c.Transitions.push_back(std::move(ct));
        if (t.FromAnyState) {
            c.AnyStateTransitions.push_back(index);
        } else {
            auto from = states.find(t.From);
            if (from == states.end()) fail(fmt::format("{} starts at unknown state '{}'", label, t.From));
            c.States[static_cast<size_t>(from->second)].Transitions.push_back(index);
        }
    }

    // Has to wait until the transitions are sorted out, since an any-state transition with an exit
    // time marks every state, including those declared before it.
    for (CompiledState& cs : c.States) {
        auto timed = [&](int index) { return c.Transitions[static_cast<size_t>(index)].HasExitTime; };
        cs.HasTimedTransition = std::any_of(cs.Transitions.begin(), cs.Transitions.end(), timed) ||
                                std::any_of(c.AnyStateTransitions.begin(), c.AnyStateTransitions.end(), timed);
    }

    // No fault is reported past this point, so the compiled form and the lookups change together.
    // The new revision makes an Animator test its transitions again even if it had found that none
    // could fire.
    _compiled = std::move(c);
    _parameterIndex = std::move(parameters);
    _stateIndex = std::move(states);
    _prepared = true;
    ++_revision;
}

const AnimationStateMachine::Compiled& AnimationStateMachine::GetCompiled() {
    if (!_prepared) Prepare();
    return _compiled;
}

const AnimationStateMachine::Compiled& AnimationStateMachine::CompiledView() const {
    assert(_prepared && "AnimationStateMachine::CompiledView before Prepare");
    return _compiled;
}

int AnimationStateMachine::FindParameter(std::string_view name) const {
    auto it = _parameterIndex.find(name);
    return it == _parameterIndex.end() ? -1 : it->second;
}

int AnimationStateMachine::FindState(std::string_view name) const {
    auto it = _stateIndex.find(name);
    return it == _stateIndex.end() ? -1 : it->second;
}

}  // namespace Platform
