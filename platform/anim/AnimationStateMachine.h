// AnimationStateMachine: an animation state machine as authored content. It declares typed
// parameters, states whose procedural pose moves named child transforms over time, and
// transitions guarded by parameter conditions. One asset is shared by every Animator that plays
// it (all zombies of a kind share one); the per-character state lives in the Animator.
//
// Limits: one layer; poses are keyframed offsets of local position, Euler rotation and scale,
// sampled linearly; a cross-fade blends from the pose held when the transition began.
#pragma once

#include "platform/content/Asset.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Reflection.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

PLATFORM_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

/// How a transition condition tests its parameter: If / IfNot for bools (If alone for triggers),
/// Greater / Less for floats and ints, Equals / NotEqual for ints.
PLATFORM_ENUM(AnimatorConditionMode, If, IfNot, Greater, Less, Equals, NotEqual)

/// A declared parameter with its starting value (only the field of its type is read).
struct AnimatorParameter {
    std::string Name;
    AnimatorParameterType Type = AnimatorParameterType::Float;
    float DefaultFloat = 0.f;
    int DefaultInt = 0;
    bool DefaultBool = false;

    static void Reflect(TypeBuilder& b) {
        b.Field("Name", &AnimatorParameter::Name)
            .Field("Type", &AnimatorParameter::Type)
            .Field("DefaultFloat", &AnimatorParameter::DefaultFloat)
            .Field("DefaultInt", &AnimatorParameter::DefaultInt)
            .Field("DefaultBool", &AnimatorParameter::DefaultBool);
    }
};

/// One key of a pose track: at `Time` seconds into the state, the target sits at its rest pose
/// moved by `Position`, turned by `Rotation` (Euler degrees, after the rest rotation) and scaled by `Scale`.
struct PoseKeyframe {
    float Time = 0.f;
    Vec3 Position{0, 0, 0};
    Vec3 Rotation{0, 0, 0};
    Vec3 Scale{1, 1, 1};

    static void Reflect(TypeBuilder& b) {
        b.Field("Time", &PoseKeyframe::Time)
            .Field("Position", &PoseKeyframe::Position)
            .Field("Rotation", &PoseKeyframe::Rotation)
            .Field("Scale", &PoseKeyframe::Scale);
    }
};

/// The keys of one target transform, named by its path below the animator's object ("Body/Head";
/// "" is the animator's own object). Keys are in ascending time.
struct PoseTrack {
    std::string Target;
    std::vector<PoseKeyframe> Keys;

    static void Reflect(TypeBuilder& b) { b.Field("Target", &PoseTrack::Target).Field("Keys", &PoseTrack::Keys); }
};

/// A state: its pose over time. `Length` is the cycle in seconds (0: the last key's time, or 1 s
/// when that is 0). Targets of the machine that the state does not animate return to rest.
/// `SubMachine` groups states; entering a group from outside it raises the group's entry event.
struct AnimatorState {
    std::string Name;
    float Length = 0.f;
    bool Loop = true;
    float Speed = 1.f;
    std::string SubMachine;
    std::vector<PoseTrack> Tracks;

    static void Reflect(TypeBuilder& b) {
        b.Field("Name", &AnimatorState::Name)
            .Field("Length", &AnimatorState::Length)
            .Field("Loop", &AnimatorState::Loop)
            .Field("Speed", &AnimatorState::Speed)
            .Field("SubMachine", &AnimatorState::SubMachine)
            .Field("Tracks", &AnimatorState::Tracks);
    }
};

/// One test of a parameter; a transition fires only when all of its conditions hold.
struct AnimatorCondition {
    std::string Parameter;
    AnimatorConditionMode Mode = AnimatorConditionMode::If;
    float Threshold = 0.f;

    static void Reflect(TypeBuilder& b) {
        b.Field("Parameter", &AnimatorCondition::Parameter)
            .Field("Mode", &AnimatorCondition::Mode)
            .Field("Threshold", &AnimatorCondition::Threshold);
    }
};

/// A guarded move from `From` (or from any state) to `To`. With `HasExitTime` it may fire only at
/// or after normalised time `ExitTime` of the current state (counted across loops). `Duration` is
/// the cross-fade in seconds. Triggers that its conditions test are consumed when it fires.
struct AnimatorTransition {
    std::string From;
    bool FromAnyState = false;
    std::string To;
    std::vector<AnimatorCondition> Conditions;
    bool HasExitTime = false;
    float ExitTime = 1.f;
    float Duration = 0.f;
    /// For any-state transitions: whether it may restart the state it leads to.
    bool CanTransitionToSelf = false;

    static void Reflect(TypeBuilder& b) {
        b.Field("From", &AnimatorTransition::From)
            .Field("FromAnyState", &AnimatorTransition::FromAnyState)
            .Field("To", &AnimatorTransition::To)
            .Field("Conditions", &AnimatorTransition::Conditions)
            .Field("HasExitTime", &AnimatorTransition::HasExitTime)
            .Field("ExitTime", &AnimatorTransition::ExitTime)
            .Field("Duration", &AnimatorTransition::Duration)
            .Field("CanTransitionToSelf", &AnimatorTransition::CanTransitionToSelf);
    }
};

class AnimationStateMachine : public Asset {
public:
    static void Reflect(TypeBuilder& b) {
        Asset::Reflect(b);
        b.Field("Parameters", &AnimationStateMachine::Parameters)
            .Field("States", &AnimationStateMachine::States)
            .Field("Transitions", &AnimationStateMachine::Transitions)
            .Field("DefaultState", &AnimationStateMachine::DefaultState);
    }

    std::vector<AnimatorParameter> Parameters;
    std::vector<AnimatorState> States;
    /// Checked in order, any-state transitions before those of the current state.
    std::vector<AnimatorTransition> Transitions;
    /// The state entered first; "" means the first state.
    std::string DefaultState;

    // ---- the checked, indexed form the Animator runs on ----

    struct CompiledCondition {
        int Parameter = -1;
        AnimatorParameterType Type = AnimatorParameterType::Bool;
        AnimatorConditionMode Mode = AnimatorConditionMode::If;
        float Threshold = 0.f;
    };
    struct CompiledTransition {
        int To = -1;
        bool HasExitTime = false;
        float ExitTime = 1.f;
        float Duration = 0.f;
        bool CanTransitionToSelf = false;
        std::vector<CompiledCondition> Conditions;
    };
    /// A key ready to sample: its rotation as a quaternion, and what the slerp towards the next
    /// key needs (worked out once here rather than with an acos per sample).
    struct CompiledKey {
        float Time = 0.f;
        Vec3 Position{0, 0, 0};
        Quat Rotation{1, 0, 0, 0};
        Vec3 Scale{1, 1, 1};
        /// The angle to the next key's rotation (radians) and 1 / its sine; 0 and 0 when the two
        /// are so close that they are blended linearly.
        float SpanAngle = 0.f;
        float SpanInverseSin = 0.f;
        /// -1 when the next key's rotation is negated to take the shorter way round, else 1.
        float SpanSign = 1.f;
    };
    struct CompiledTrack {
        std::vector<CompiledKey> Keys;
        /// Every key holds the same pose: the track samples to its first key at any time.
        bool Constant = false;
    };
    struct CompiledState {
        float Length = 1.f;
        /// For each machine target, the index of this state's track that animates it, or -1.
        std::vector<int> TrackOfTarget;
        /// Indices into Compiled().Transitions, in authored order.
        std::vector<int> Transitions;
        /// Some transition that may leave this state (its own or an any-state one) waits for an
        /// exit time, so the state's transitions can fire without a parameter changing.
        bool HasTimedTransition = false;
        /// The state's tracks in authored order, ready to sample.
        std::vector<CompiledTrack> Tracks;
    };
    struct Compiled {
        std::vector<CompiledState> States;
        std::vector<CompiledTransition> Transitions;
        std::vector<int> AnyStateTransitions;
        /// Every target path animated by some state, each once.
        std::vector<std::string> Targets;
        int DefaultState = 0;
    };

    /// Checks the definition and builds its indexed form; throws std::runtime_error naming the
    /// fault (unknown state or parameter, duplicate names, keys out of order...). Call again after
    /// editing a machine that an Animator already plays.
    void Prepare();
    /// Prepares the machine when it loads from content, so a faulty definition is a content error
    /// of its file.
    void Validate() override { Prepare(); }
    /// Prepares on first use; throws as Prepare does.
    const Compiled& GetCompiled();
    /// The indexed form of a machine already prepared (asserts that it is).
    [[nodiscard]] const Compiled& CompiledView() const;
    [[nodiscard]] bool IsPrepared() const { return _prepared; }
    /// Grows with every Prepare, so that players of the machine notice a definition made anew.
    [[nodiscard]] uint64_t Revision() const { return _revision; }

    /// Index of the parameter / state with that name, or -1. Valid once prepared.
    [[nodiscard]] int FindParameter(std::string_view name) const;
    [[nodiscard]] int FindState(std::string_view name) const;

    /// "'Name'" or the content path, for messages.
    [[nodiscard]] std::string Describe() const;

private:
    Compiled _compiled;
    std::map<std::string, int, std::less<>> _parameterIndex;
    std::map<std::string, int, std::less<>> _stateIndex;
    bool _prepared = false;
    uint64_t _revision = 0;
};

}  // namespace Platform
