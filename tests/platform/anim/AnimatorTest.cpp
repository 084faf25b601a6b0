// Animation state machines: transitions on parameter changes, trigger consumption, entry
// callbacks, procedural poses and cross-fades, Play at a normalised time, disabling, and the
// handling of undeclared parameters and faulty definitions.
#include "platform/anim/AnimationStateMachine.h"
#include "platform/anim/Animator.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using M = AnimatorConditionMode;
using P = AnimatorParameterType;

constexpr float Frame = 1.f / 60.f;

AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.From = std::move(from);
    t.To = std::move(to);
    t.Conditions = std::move(conditions);
    return t;
}

AnimatorState State(std::string name, std::vector<PoseTrack> tracks = {}, bool loop = true) {
    AnimatorState s;
    s.Name = std::move(name);
    s.Tracks = std::move(tracks);
    s.Loop = loop;
    return s;
}

// A zombie-like machine: Idle <-> Walk on the bool "Moving"; any state -> Hit on the trigger "Hit";
// Hit returns to Idle at the end of its one-second cycle.
std::unique_ptr<AnimationStateMachine> ZombieMachine() {
    auto m = std::make_unique<AnimationStateMachine>();
    m->SetName("Zombie");
    m->Parameters = {{"Moving", P::Bool}, {"Hit", P::Trigger}, {"Speed", P::Float}, {"Variant", P::Int}};
    PoseTrack walkArm{"Body/Arm", {{0.f, {0, 0, 0}, {0, 0, 0}}, {1.f, {0, 2, 0}, {0, 90, 0}}}};
    m->States = {State("Idle"), State("Walk", {walkArm}), State("Hit", {}, false)};
    m->Transitions = {Transition("Idle", "Walk", {{"Moving", M::If}}),
                      Transition("Walk", "Idle", {{"Moving", M::IfNot}})};
    AnimatorTransition hit = Transition("", "Hit", {{"Hit", M::If}});
    hit.FromAnyState = true;
    m->Transitions.push_back(hit);
    AnimatorTransition back = Transition("Hit", "Idle", {});
    back.HasExitTime = true;
    back.ExitTime = 1.f;
    m->Transitions.push_back(back);
    return m;
}

class AnimatorTest : public Testing::EngineTest {
protected:
    AnimatorTest() : machine(ZombieMachine()) {}

    // Root "Zombie" with Body/Arm below it, and an Animator on the root.
    Animator& MakeZombie() {
        SceneObject& root = SceneObject::Create("Zombie");
        SceneObject& body = SceneObject::Create("Body", &root.GetTransform());
        arm = &SceneObject::Create("Arm", &body.GetTransform());
        arm->GetTransform().SetLocalPosition({1, 0, 0});
        Animator& a = root.AddComponent<Animator>();
        a.SetStateMachine(machine.get());
        a.OnStateEntered.Subscribe([this](Animator&, const std::string& s) { entered.push_back(s); });
        return a;
    }

    std::unique_ptr<AnimationStateMachine> machine;
    SceneObject* arm = nullptr;
    std::vector<std::string> entered;
};

TEST_F(AnimatorTest, MovesThroughStatesOnBoolAndTriggerChangesAndConsumesTheTrigger) {
    Animator& a = MakeZombie();
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");

    a.SetBool("Moving", true);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    StepFrames(5);
    EXPECT_EQ(a.CurrentStateName(), "Walk") << "a bool keeps holding without re-entering";

    a.SetTrigger("Hit");
    EXPECT_TRUE(a.IsTriggerSet("Hit"));
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Hit");
    EXPECT_FALSE(a.IsTriggerSet("Hit")) << "the transition consumes its trigger";
    StepFrames(10);
    EXPECT_EQ(a.CurrentStateName(), "Hit") << "a consumed trigger does not fire again";

    StepFrames(60);  // the Hit cycle (1 s) ends; back to Idle, then Walk since Moving is still true
    a.SetBool("Moving", false);
    StepFrames(2);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_THAT(entered, ElementsAre("Idle", "Walk", "Hit", "Idle", "Walk", "Idle"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionCanTakeItAndResetClearsIt) {
    // Only Walk may go to Hit: a trigger set in Idle waits.
    machine->Transitions[2].FromAnyState = false;
    machine->Transitions[2].From = "Walk";
    Animator& a = MakeZombie();
    StepFrames(1);
    a.SetTrigger("Hit");
    StepFrames(3);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_TRUE(a.IsTriggerSet("Hit"));
    a.ResetTrigger("Hit");
    a.SetBool("Moving", true);
    StepFrames(3);
    EXPECT_EQ(a.CurrentStateName(), "Walk") << "the reset trigger no longer leads to Hit";

    a.SetTrigger("Hit");
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Hit");
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItsOwnStateOnlyWhenAllowed) {
    Animator& a = MakeZombie();
    int hitEntries = 0;
    a.OnStateEnter("Hit").Subscribe([&](Animator&) { ++hitEntries; });
    a.SetTrigger("Hit");
    StepFrames(1);
    ASSERT_EQ(a.CurrentStateName(), "Hit");
    StepFrames(20);
    a.SetTrigger("Hit");
    StepFrames(1);
    EXPECT_EQ(hitEntries, 1) << "a second hit while in Hit does not restart it";
    EXPECT_TRUE(a.IsTriggerSet("Hit")) << "and is not consumed";

    machine->Transitions[2].CanTransitionToSelf = true;
    machine->Prepare();  // edits of a machine in use take effect when it is prepared again
    StepFrames(1);
    EXPECT_EQ(hitEntries, 2);
    EXPECT_NEAR(a.NormalizedTime(), 0.f, 1e-6f);
    EXPECT_FALSE(a.IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, NumericConditionsCompareAgainstTheirThreshold) {
    machine->Transitions[0].Conditions = {{"Speed", M::Greater, 0.5f}, {"Variant", M::Equals, 2}};
    machine->Transitions[1].Conditions = {{"Speed", M::Less, 0.1f}};
    Animator& a = MakeZombie();
    StepFrames(1);
    a.SetFloat("Speed", 0.5f);  // not greater
    a.SetInt("Variant", 2);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetFloat("Speed", 0.6f);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    a.SetFloat("Speed", 0.1f);  // not less
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    a.SetFloat("Speed", 0.f);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 0.f);
    EXPECT_EQ(a.GetInt("Variant"), 2);
}

TEST_F(AnimatorTest, PoseMovesTheNamedChildOverTimeAndReturnsToRestInOtherStates) {
    Animator& a = MakeZombie();
    a.SetBool("Moving", true);
    a.Play("Walk", 0.25f);
    a.Update(0.f);
    Transform& t = arm->GetTransform();
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().x, 1.f, 1e-4f) << "offsets add to the rest position";
    EXPECT_NEAR(Rotations::Angle(t.LocalRotation(), Rotations::Euler(0, 22.5f, 0)), 0.f, 0.05f);

    a.Update(0.5f);  // 0.75 s into a looping one-second cycle
    EXPECT_NEAR(t.LocalPosition().y, 1.5f, 1e-4f);
    a.Update(0.5f);  // 1.25 s: wrapped to 0.25 s
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(a.NormalizedTime(), 1.25f, 1e-4f);

    a.Play("Idle");
    a.Update(0.f);
    EXPECT_NEAR(Distance(t.LocalPosition(), {1, 0, 0}), 0.f, 1e-5f);
    EXPECT_NEAR(Rotations::Angle(t.LocalRotation(), Rotations::Identity()), 0.f, 0.05f);
}

TEST_F(AnimatorTest, NonLoopingStateHoldsItsLastKey) {
    machine->States[1].Loop = false;
    Animator& a = MakeZombie();
    a.SetBool("Moving", true);
    a.Play("Walk");
    a.Update(0.f);
    a.Update(3.f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 2.f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheHeldPoseOverTheTransitionDuration) {
    machine->States[1].Tracks[0].Keys = {{0.f, {0, 2, 0}}};  // Walk: arm raised by 2, still
    machine->Transitions[1].Duration = 0.5f;                 // Walk -> Idle fades over half a second
    Animator& a = MakeZombie();
    a.SetBool("Moving", true);
    a.Play("Walk");
    a.Update(0.1f);
    ASSERT_NEAR(arm->GetTransform().LocalPosition().y, 2.f, 1e-4f);

    a.SetBool("Moving", false);
    a.Update(0.f);  // the transition fires: the fade starts from y = 2
    EXPECT_TRUE(a.IsInTransition());
    a.Update(0.25f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 1.f, 1e-4f);
    a.Update(0.25f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 0.f, 1e-4f);
    EXPECT_FALSE(a.IsInTransition());
}

TEST_F(AnimatorTest, PlayEntersTheStateAtANormalisedTimeAndRejectsUnknownStates) {
    Animator& a = MakeZombie();
    int walkEntries = 0;
    a.OnStateEnter("Walk").Subscribe([&](Animator&) { ++walkEntries; });
    a.SetBool("Moving", true);
    a.Play("Walk", 0.5f);
    EXPECT_EQ(walkEntries, 1) << "entry callbacks run inside Play";
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.5f);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Walk") << "Play replaces the default state of the first update";
    EXPECT_EQ(walkEntries, 1);

    EXPECT_THROW(a.Play("Run"), std::invalid_argument);
    EXPECT_THROW((void)a.OnStateEnter("Run"), std::invalid_argument);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, EntryCallbackMayPlayAnotherStateAndItsEntrySupersedes) {
    // A state behaviour that picks a variant on entry, as a randomiser does.
    machine->States.push_back(State("Idle2"));
    Animator& a = MakeZombie();
    a.OnStateEnter("Idle").Subscribe([](Animator& self) {
        self.SetInt("Variant", 1);
        self.Play("Idle2", 0.3f);
    });
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle2");
    EXPECT_NEAR(a.NormalizedTime(), 0.3f, 1e-5f);
    EXPECT_EQ(a.GetInt("Variant"), 1);
    EXPECT_THAT(entered, ElementsAre("Idle2")) << "the superseded entry does not report after the nested one";
}

TEST_F(AnimatorTest, SubMachineEntryFiresOnlyWhenEnteredFromOutside) {
    machine->States[1].SubMachine = "Locomotion";
    machine->States.push_back(State("Walk2"));
    machine->States.back().SubMachine = "Locomotion";
    Animator& a = MakeZombie();
    int groupEntries = 0;
    a.OnSubMachineEnter("Locomotion").Subscribe([&](Animator&) { ++groupEntries; });
    a.Play("Walk");
    a.Play("Walk2");
    EXPECT_EQ(groupEntries, 1);
    a.Play("Idle");
    a.Play("Walk2");
    EXPECT_EQ(groupEntries, 2);
    EXPECT_THROW((void)a.OnSubMachineEnter("Combat"), std::invalid_argument);
}

TEST_F(AnimatorTest, DisabledAnimatorFreezesItsPoseButTakesParameters) {
    Animator& a = MakeZombie();
    a.SetBool("Moving", true);
    a.Play("Walk");
    StepFrames(30);  // half a cycle
    const float frozenY = arm->GetTransform().LocalPosition().y;
    ASSERT_GT(frozenY, 0.5f);
    a.SetEnabled(false);
    a.SetBool("Moving", false);  // would lead back to Idle
    StepFrames(20);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().y, frozenY);
    EXPECT_FALSE(a.GetBool("Moving"));

    a.SetEnabled(true);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, UndeclaredOrMistypedParameterIsLoggedOnceAndIgnored) {
    Animator& a = MakeZombie();
    StepFrames(1);
    a.SetBool("Flying", true);
    a.SetBool("Flying", true);
    a.SetTrigger("Moving");  // a bool, not a trigger
    EXPECT_FALSE(a.GetBool("Flying"));
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_EQ(Log.Count("no parameter 'Flying'"), 1);
    EXPECT_TRUE(
        Log.Contains(LogLevel::Warning, "parameter 'Moving' of state machine 'Zombie' is a bool, not a trigger"));
    EXPECT_FALSE(a.GetBool("Moving"));
    EXPECT_FALSE(a.HasParameter("Flying"));
    EXPECT_TRUE(a.HasParameter("Moving"));
}

TEST_F(AnimatorTest, ClonedAnimatorDrivesItsOwnChildren) {
    Animator& original = MakeZombie();
    StepFrames(1);  // the original has bound its own targets before it is copied
    SceneObject& copy = Clone(original.GetObject());
    Animator* clone = copy.GetComponent<Animator>();
    ASSERT_NE(clone, nullptr);
    EXPECT_EQ(clone->GetStateMachine(), machine.get());
    clone->SetBool("Moving", true);
    clone->Play("Walk", 0.5f);
    StepFrames(1);
    EXPECT_GT(copy.GetTransform().Find("Body")->Find("Arm")->LocalPosition().y, 0.9f);
    EXPECT_EQ(arm->GetTransform().LocalPosition().y, 0.f) << "the original stays in Idle";
    EXPECT_EQ(original.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, MissingTargetIsReportedOnceAndTheAnimatorStaysInert) {
    machine->States[1].Tracks[0].Target = "Body/Tail";
    Animator& a = MakeZombie();
    StepFrames(3);
    EXPECT_EQ(Log.Count("animates 'Body/Tail', which is not below the object"), 1);
    EXPECT_EQ(a.CurrentStateName(), "");
    a.SetBool("Moving", true);  // inert: no second report, no crash
    StepFrames(1);
    EXPECT_EQ(Log.Count("Body/Tail"), 1);
}

struct BadMachineCase {
    const char* Label;
    void (*Break)(AnimationStateMachine&);
    const char* Message;
};

class AnimationStateMachineValidation : public ::testing::TestWithParam<BadMachineCase> {};

TEST_P(AnimationStateMachineValidation, PrepareNamesTheFault) {
    auto m = ZombieMachine();
    GetParam().Break(*m);
    try {
        m->Prepare();
        FAIL() << "expected a fault: " << GetParam().Label;
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("AnimationStateMachine 'Zombie'"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().Message));
    }
    EXPECT_FALSE(m->IsPrepared());
}

INSTANTIATE_TEST_SUITE_P(
    Faults, AnimationStateMachineValidation,
    ::testing::Values(
        BadMachineCase{"unknown target state", [](AnimationStateMachine& m) { m.Transitions[0].To = "Run"; },
                       "leads to unknown state 'Run'"},
        BadMachineCase{"unknown source state", [](AnimationStateMachine& m) { m.Transitions[0].From = "Sit"; },
                       "starts at unknown state 'Sit'"},
        BadMachineCase{"unknown parameter",
                       [](AnimationStateMachine& m) { m.Transitions[0].Conditions[0].Parameter = "Run"; },
                       "tests unknown parameter 'Run'"},
        BadMachineCase{"mode unfit for type",
                       [](AnimationStateMachine& m) { m.Transitions[0].Conditions[0].Mode = M::Greater; },
                       "tests Bool parameter 'Moving' with Greater"},
        BadMachineCase{"duplicate state", [](AnimationStateMachine& m) { m.States[1].Name = "Idle"; },
                       "state 'Idle' is declared twice"},
        BadMachineCase{"duplicate parameter", [](AnimationStateMachine& m) { m.Parameters[1].Name = "Moving"; },
                       "parameter 'Moving' is declared twice"},
        BadMachineCase{"unknown default", [](AnimationStateMachine& m) { m.DefaultState = "Sleep"; },
                       "default state 'Sleep'"},
        BadMachineCase{"keys out of order", [](AnimationStateMachine& m) { m.States[1].Tracks[0].Keys[1].Time = -1.f; },
                       "key 1 comes before"},
        BadMachineCase{"always-firing transition",
                       [](AnimationStateMachine& m) { m.Transitions[0].Conditions.clear(); },
                       "neither conditions nor an exit time"},
        BadMachineCase{"no states", [](AnimationStateMachine& m) { m.States.clear(); }, "it has no states"}),
    [](const ::testing::TestParamInfo<BadMachineCase>& info) {
        std::string name = info.param.Label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
