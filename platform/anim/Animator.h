// Animator: plays an AnimationStateMachine on its object. Holds the parameter values, the current
// state and its time, and each frame (game time) moves through transitions and writes the
// state's pose into the animated child transforms. Disabling the component freezes the pose
// where it is (a ragdoll takes over the bones that way); parameters can still be set.
// While the object's drawn parts are out of the main camera's view, the clock, transitions and
// entry events run as ever, but bones that only draw are not posed until the object is seen again
// (it then shows the current pose at once); bones that carry anything else are always posed.
#pragma once

#include "platform/anim/AnimationStateMachine.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace Platform {

class Animator : public Component {
public:
    static void Reflect(TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_stateMachine", &Animator::_stateMachine).Field("_speed", &Animator::_speed);
    }

    /// The machine played; changing it restores the old targets' rest pose and starts over.
    [[nodiscard]] AnimationStateMachine* GetStateMachine() const { return _stateMachine.Get(); }
    void SetStateMachine(Ref<AnimationStateMachine> machine);
    /// Multiplies the advance of every state (1 = authored speed).
    [[nodiscard]] float Speed() const { return _speed; }
    void SetSpeed(float speed) { _speed = speed; }

    // ---- parameters by name. A name the machine does not declare, or of another type, is
    // logged once per name as a warning and otherwise ignored. ----
    void SetFloat(std::string_view name, float value);
    void SetInt(std::string_view name, int value);
    void SetBool(std::string_view name, bool value);
    /// Sets a trigger; it stays set until a transition that tests it fires, or ResetTrigger.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] float GetFloat(std::string_view name);
    [[nodiscard]] int GetInt(std::string_view name);
    [[nodiscard]] bool GetBool(std::string_view name);
    /// True while the trigger is set and not yet consumed.
    [[nodiscard]] bool IsTriggerSet(std::string_view name);
    [[nodiscard]] bool HasParameter(std::string_view name);

    // ---- states ----
    /// Enters the named state at once at `normalizedTime` (0 = start, 1 = one cycle), cancelling any
    /// cross-fade; entry callbacks run inside this call. Throws std::invalid_argument for an
    /// unknown state. The pose follows at the next Update.
    void Play(std::string_view stateName, float normalizedTime = 0.f);
    /// The current state's name, or "" before the first Update or Play.
    [[nodiscard]] std::string CurrentStateName() const;
    /// Seconds into the current state times its speed, over its length; grows past 1 as it loops.
    [[nodiscard]] float NormalizedTime() const;
    /// True while a cross-fade into the current state runs.
    [[nodiscard]] bool IsInTransition() const { return _fadeDuration > 0.f; }

    /// Raised on every entry of the named state (by transition, Play or the first update), after
    /// the state has become current. Code subscribes here the behaviour of a state. Throws
    /// std::invalid_argument when the machine is set and has no such state.
    Event<Animator&>& OnStateEnter(std::string_view stateName);
    /// Raised when a state of the named sub-machine is entered from a state outside it.
    Event<Animator&>& OnSubMachineEnter(std::string_view subMachineName);
    /// Raised on every state entry with the state's name, after the state's own event.
    Event<Animator&, const std::string&> OnStateEntered;

    /// Advances the machine by `deltaSeconds` of game time: starts the default state on first use,
    /// takes at most one transition, then writes the pose. OnFrame calls it with Time::DeltaTime().
    void Update(float deltaSeconds);

    void OnFrame() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        float Float = 0.f;
        int Int = 0;
        bool Bool = false;
    };
    struct LocalPose {
        Vec3 Position{0, 0, 0};
        Quat Rotation{1, 0, 0, 0};
        Vec3 Scale{1, 1, 1};
    };

    /// Prepares the machine and fills the parameter values; false when there is no usable machine.
    bool EnsureParameters();
    /// Also resolves the animated targets and records their rest pose; false when unusable.
    bool EnsureBound() { return (_targetsBound && _stateMachine.GetHandle() == _boundHandle) || Bind(); }
    bool Bind();
    void Reset();
    /// The parameter's index when it exists with that type, else logs once and gives -1.
    int Parameter(std::string_view name, AnimatorParameterType type, const char* operation);
    void Enter(int state, float seconds);
    /// True when a transition fired.
    bool TryTransition();
    [[nodiscard]] bool ConditionsHold(const AnimationStateMachine::CompiledTransition& t) const;
    /// Seconds into the cycle of `state` after `seconds` in it: wrapped for a looping state, held
    /// at the end otherwise.
    [[nodiscard]] static float CycleSeconds(const AnimationStateMachine& machine, int state, float seconds);
    [[nodiscard]] static float FadeWeight(float elapsed, float duration);
    /// The current state's keys for `target` at `cycleSeconds`, over its rest pose.
    [[nodiscard]] LocalPose Sample(const AnimationStateMachine::CompiledState& state, size_t target,
                                   float cycleSeconds);
    /// Sample blended with the fade's starting pose by `fadeWeight` (1: the state alone).
    [[nodiscard]] LocalPose Pose(const AnimationStateMachine::CompiledState& state, size_t target, float cycleSeconds,
                                 float fadeWeight);
    /// Writes the pose into the targets; while unseen only into the targets that must stay posed.
    void ApplyPose();
    void PoseTargets(const AnimationStateMachine::CompiledState& state, float cycleSeconds, float fadeWeight);
    [[nodiscard]] LocalPose ReadPose(size_t target) const;
    /// Before the state or the fade changes while targets hold an old pose: works out the pose that
    /// they would show now (once), for a fade to start from or a frozen animator to show.
    void HoldPose();
    /// The pose target `target` shows, or would show had it been posed out of view.
    [[nodiscard]] LocalPose HeldPose(size_t target) const;
    /// Works out, once the targets are bound, which targets must be posed even off screen and the
    /// bounds that are tested against the camera's view.
    void PrepareViewTest();
    /// Whether the main camera may see the object this update (true when no view test applies).
    [[nodiscard]] bool InView() const;

    Ref<AnimationStateMachine> _stateMachine;
    float _speed = 1.f;

    // Runtime state, rebuilt when the machine changes; never copied by cloning.
    Handle _boundHandle;
    bool _ready = false;
    bool _broken = false;
    uint64_t _entrySerial = 0;
    bool _targetsBound = false;
    bool _updating = false;
    std::vector<ParameterValue> _values;
    std::vector<Ref<SceneObject>> _targets;
    std::vector<LocalPose> _rest;
    int _state = -1;
    float _stateSeconds = 0.f;
    // Per target: the key the last sample started from (play moves forward, so the next search
    // starts there), and whether something besides drawing hangs below it (a collider, a camera,
    // an effect), so that it is posed even while the object is out of view.
    std::vector<uint32_t> _keyCursor;
    std::vector<uint8_t> _alwaysPosed;
    bool _anyAlwaysPosed = false;
    // Per target: the bone's own change stamp once it holds the still pose of the current state (a
    // target the state does not animate, or animates with a constant track), else NotSettled; a
    // settled bone is not posed again until the state changes or something else moves it.
    static constexpr uint64_t NotSettled = ~uint64_t{0};
    std::vector<uint64_t> _settledStamp;
    // The last look at the current state's transitions found none that could fire, and since then
    // no parameter changed value (nor the state, nor the definition): looking again would find none.
    bool _transitionsQuiet = false;
    uint64_t _quietRevision = 0;
    // Off screen, the bones that only draw keep their last pose until the object is seen again. The
    // bounds are a sphere in the object's own space around its drawn parts at rest.
    bool _viewTested = false;
    bool _inView = true;
    Vec3 _boundsCentre{0, 0, 0};
    float _boundsRadius = 0.f;
    // What the last pose was worked out from (written or, out of view, not), and whether some
    // targets were left holding an older one; _held is that pose once worked out by HoldPose.
    int _posedState = -1;
    float _posedSeconds = 0.f;
    float _posedFadeElapsed = 0.f;
    float _posedFadeDuration = 0.f;
    bool _stalePose = false;
    bool _heldValid = false;
    std::vector<LocalPose> _held;
    std::vector<LocalPose> _fadeFrom;
    std::vector<LocalPose> _nextFadeFrom;
    float _fadeDuration = 0.f;
    float _fadeElapsed = 0.f;
    std::set<std::string, std::less<>> _warned;
    std::map<std::string, Event<Animator&>, std::less<>> _stateEvents;
    std::map<std::string, Event<Animator&>, std::less<>> _subMachineEvents;
};

}  // namespace Platform
