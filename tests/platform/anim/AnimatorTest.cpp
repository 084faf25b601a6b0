// Animation state machines: transitions on parameter changes, trigger consumption, entry
// callbacks, procedural poses and cross-fades, Play at a normalised time, disabling, and the
// handling of undeclared parameters and faulty definitions; characters out of the camera's view.
#include "platform/anim/AnimationStateMachine.h"
#include "platform/anim/Animator.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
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

// Only the endpoints and conditions are filled in. Any-state, exit-time and duration settings keep
// their defaults until the caller changes them on the returned value.
AnimatorTransition Transition(std::string from, std::string to, std::vector<AnimatorCondition> conditions) {
    AnimatorTransition t;
    t.From = std::move(from);
    t.To = std::move(to);
    t.Conditions = std::move(conditions);
    return t;
}

// With the default empty track list a state moves no bone, so Idle and Hit show the rest pose.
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
    // The tests edit this machine by index, so the order is part of its contract: States[1] is
    // Walk, Transitions[0] is Idle -> Walk, [1] Walk -> Idle, [2] any state -> Hit and [3] Hit ->
    // Idle. Append new entries at the end, or those tests will change the wrong one.
    auto m = std::make_unique<AnimationStateMachine>();
    m->SetName("Zombie");
    m->Parameters = {{"Moving", P::Bool}, {"Hit", P::Trigger}, {"Speed", P::Float}, {"Variant", P::Int}};
    // Keys are a time, a position offset and Euler angles in degrees. Between the two keys the arm
    // rises by 2 and turns 90 degrees about Y in one second, so at 0.25 s the tests expect an
    // offset of 0.5 and a turn of 22.5 degrees.
    PoseTrack walkArm{"Body/Arm", {{0.f, {0, 0, 0}, {0, 0, 0}}, {1.f, {0, 2, 0}, {0, 90, 0}}}};
    m->States = {State("Idle"), State("Walk", {walkArm}), State("Hit", {}, false)};
    m->Transitions = {Transition("Idle", "Walk", {{"Moving", M::If}}),
                      Transition("Walk", "Idle", {{"Moving", M::IfNot}})};
    AnimatorTransition hit = Transition("", "Hit", {{"Hit", M::If}});
    // The empty From above is not looked up as a state name once this flag is set.
    hit.FromAnyState = true;
    m->Transitions.push_back(hit);
    AnimatorTransition back = Transition("Hit", "Idle", {});
    // This transition has no conditions, so it must have an exit time: Prepare rejects a
    // transition that has neither. The exit time is counted in cycles of the state, so 1 means the
    // end of the first pass.
    back.HasExitTime = true;
    back.ExitTime = 1.f;
    m->Transitions.push_back(back);
    return m;
}

class AnimatorTest : public Testing::EngineTest {
protected:
    // The machine exists before the test body runs, so a test can reshape it first and then call
    // MakeZombie to put it to use.
    AnimatorTest() : machine(ZombieMachine()) {}

    // Root "Zombie" with Body/Arm below it, and an Animator on the root.
    Animator& MakeZombie() {
        // Each call builds a new hierarchy and points arm at the newest one. A test with several
        // zombies must find the earlier arms through their own roots.
        SceneObject& root = SceneObject::Create("Zombie");
        SceneObject& body = SceneObject::Create("Body", &root.GetTransform());
        arm = &SceneObject::Create("Arm", &body.GetTransform());
        // A rest position other than zero lets the tests tell an offset added to the rest pose
        // from one that replaces it.
        arm->GetTransform().SetLocalPosition({1, 0, 0});
        Animator& a = root.AddComponent<Animator>();
        a.SetStateMachine(machine.get());
        // Subscribing before the first frame makes the entry into the default state the first name
        // recorded.
        a.OnStateEntered.Subscribe([this](Animator&, const std::string& s) { entered.push_back(s); });
        return a;
    }

    // The fixture keeps ownership and animators receive a plain pointer, so several of them can
    // share one machine and later edits reach them all.
    std::unique_ptr<AnimationStateMachine> machine;
    SceneObject* arm = nullptr;
    // Entered state names in order, mixed together for all the zombies that MakeZombie builds.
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

    // With the 10 frames before, Hit has now run for about 70 frames, well past its 60-frame
    // cycle. That leaves time for the two further transitions.
    StepFrames(60);  // the Hit cycle (1 s) ends; back to Idle, then Walk since Moving is still true
    a.SetBool("Moving", false);
    StepFrames(2);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    // The whole list matters here: the final state alone would not show the pass through Idle
    // after Hit, nor that each state was entered just once per visit.
    EXPECT_THAT(entered, ElementsAre("Idle", "Walk", "Hit", "Idle", "Walk", "Idle"));
}

TEST_F(AnimatorTest, TriggerStaysSetUntilATransitionCanTakeItAndResetClearsIt) {
    // Only Walk may go to Hit: a trigger set in Idle waits.
    machine->Transitions[2].FromAnyState = false;
    // Both edits are needed: clearing the any-state flag makes From count, and From was empty
    // until now.
    machine->Transitions[2].From = "Walk";
    Animator& a = MakeZombie();
    StepFrames(1);
    a.SetTrigger("Hit");
    // No transition out of Idle tests Hit, so three frames pass without consuming the trigger.
    StepFrames(3);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    EXPECT_TRUE(a.IsTriggerSet("Hit"));
    // The reset has to come before Moving is set. Otherwise the animator would reach Walk with the
    // trigger still waiting and go on to Hit.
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
    // Twenty frames are a third of Hit's cycle, so its exit transition has not fired and the
    // second trigger arrives while Hit is still current.
    StepFrames(20);
    a.SetTrigger("Hit");
    StepFrames(1);
    EXPECT_EQ(hitEntries, 1) << "a second hit while in Hit does not restart it";
    EXPECT_TRUE(a.IsTriggerSet("Hit")) << "and is not consumed";

    machine->Transitions[2].CanTransitionToSelf = true;
    machine->Prepare();  // edits of a machine in use take effect when it is prepared again
    // The trigger set earlier is still waiting, so no new SetTrigger is needed for the restart.
    StepFrames(1);
    EXPECT_EQ(hitEntries, 2);
    // The frame that enters a state leaves it at time 0; its own 1/60 s is not added to the new
    // state.
    EXPECT_NEAR(a.NormalizedTime(), 0.f, 1e-6f);
    EXPECT_FALSE(a.IsTriggerSet("Hit"));
}

TEST_F(AnimatorTest, NumericConditionsCompareAgainstTheirThreshold) {
    // Conditions on one transition must all hold: Speed above 0.5 and Variant equal to 2. The way
    // back needs Speed below 0.1, so any speed from 0.1 to 0.5 leaves the current state as it is.
    machine->Transitions[0].Conditions = {{"Speed", M::Greater, 0.5f}, {"Variant", M::Equals, 2}};
    machine->Transitions[1].Conditions = {{"Speed", M::Less, 0.1f}};
    Animator& a = MakeZombie();
    StepFrames(1);
    // Variant is set to its matching value in the same step, so only the strict comparison on
    // Speed can hold the transition back.
    a.SetFloat("Speed", 0.5f);  // not greater
    a.SetInt("Variant", 2);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle");
    a.SetFloat("Speed", 0.6f);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    // The same float literal is used for value and threshold, so the two are exactly equal and
    // Less must refuse them.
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
    // Moving has to be true before Play: otherwise the Walk -> Idle transition would fire in the
    // next update and Walk would not stay current.
    a.SetBool("Moving", true);
    a.Play("Walk", 0.25f);
    // An update of zero seconds applies the pose at the present time without advancing it.
    a.Update(0.f);
    Transform& t = arm->GetTransform();
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
    EXPECT_NEAR(t.LocalPosition().x, 1.f, 1e-4f) << "offsets add to the rest position";
    // A quarter of the 90-degree turn is 22.5 degrees.
    EXPECT_NEAR(Rotations::Angle(t.LocalRotation(), Rotations::Euler(0, 22.5f, 0)), 0.f, 0.05f);

    a.Update(0.5f);  // 0.75 s into a looping one-second cycle
    EXPECT_NEAR(t.LocalPosition().y, 1.5f, 1e-4f);
    a.Update(0.5f);  // 1.25 s: wrapped to 0.25 s
    EXPECT_NEAR(t.LocalPosition().y, 0.5f, 1e-4f);
    // NormalizedTime keeps counting whole cycles, 0.25 + 0.5 + 0.5 = 1.25, while the pose is
    // sampled from the fraction, 0.25.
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
    // Three seconds are three whole cycles. A looping Walk would have wrapped to its first key and
    // y = 0, whereas a held last key gives y = 2.
    a.Update(3.f);
    EXPECT_NEAR(arm->GetTransform().LocalPosition().y, 2.f, 1e-4f);
}

TEST_F(AnimatorTest, CrossFadeBlendsFromTheHeldPoseOverTheTransitionDuration) {
    // A single key makes Walk's pose constant, so any change in y during the fade comes from the
    // blend alone.
    machine->States[1].Tracks[0].Keys = {{0.f, {0, 2, 0}}};  // Walk: arm raised by 2, still
    machine->Transitions[1].Duration = 0.5f;                 // Walk -> Idle fades over half a second
    Animator& a = MakeZombie();
    a.SetBool("Moving", true);
    a.Play("Walk");
    a.Update(0.1f);
    ASSERT_NEAR(arm->GetTransform().LocalPosition().y, 2.f, 1e-4f);

    a.SetBool("Moving", false);
    // Firing the transition in a zero-length update puts the start of the fade at a known moment.
    // Half of the 0.5 s later y is halfway from 2 to 0, and after the other half it is 0 and the
    // fade is over.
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
    // This keeps the animator in Walk during the frame stepped below, since the transition back to
    // Idle needs Moving to be false.
    a.SetBool("Moving", true);
    a.Play("Walk", 0.5f);
    EXPECT_EQ(walkEntries, 1) << "entry callbacks run inside Play";
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    EXPECT_FLOAT_EQ(a.NormalizedTime(), 0.5f);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Walk") << "Play replaces the default state of the first update";
    // The count stays at 1 because the first frame continues the state set by Play and does not
    // enter it again.
    EXPECT_EQ(walkEntries, 1);

    EXPECT_THROW(a.Play("Run"), std::invalid_argument);
    // Subscribing checks the name as well, so a misspelt state fails at once and not by a callback
    // that stays silent.
    EXPECT_THROW((void)a.OnStateEnter("Run"), std::invalid_argument);
    // A rejected Play leaves the current state untouched.
    EXPECT_EQ(a.CurrentStateName(), "Walk");
}

TEST_F(AnimatorTest, EntryCallbackMayPlayAnotherStateAndItsEntrySupersedes) {
    // A state behaviour that picks a variant on entry, as a randomiser does.
    machine->States.push_back(State("Idle2"));
    Animator& a = MakeZombie();
    // The first frame enters Idle and runs this callback, which enters Idle2 before the outer
    // entry has finished. OnStateEntered comes after the per-state callbacks, so the outer entry
    // can still be dropped and only Idle2 is reported.
    a.OnStateEnter("Idle").Subscribe([](Animator& self) {
        self.SetInt("Variant", 1);
        self.Play("Idle2", 0.3f);
    });
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Idle2");
    // The time stays at the 0.3 given to Play: the update that was entering Idle does not add its
    // own frame to the nested state.
    EXPECT_NEAR(a.NormalizedTime(), 0.3f, 1e-5f);
    EXPECT_EQ(a.GetInt("Variant"), 1);
    EXPECT_THAT(entered, ElementsAre("Idle2")) << "the superseded entry does not report after the nested one";
}

TEST_F(AnimatorTest, SubMachineEntryFiresOnlyWhenEnteredFromOutside) {
    // Sub-machines are just a group name on a state. Walk and Walk2 share one, while Idle has
    // none.
    machine->States[1].SubMachine = "Locomotion";
    machine->States.push_back(State("Walk2"));
    machine->States.back().SubMachine = "Locomotion";
    Animator& a = MakeZombie();
    int groupEntries = 0;
    a.OnSubMachineEnter("Locomotion").Subscribe([&](Animator&) { ++groupEntries; });
    a.Play("Walk");
    // Walk -> Walk2 stays inside the group, so the count remains 1. Leaving through Idle and
    // coming back raises it to 2.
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
    // After about half a cycle y is near 1, far enough from rest for a frozen pose to differ
    // clearly from a reset one.
    const float frozenY = arm->GetTransform().LocalPosition().y;
    ASSERT_GT(frozenY, 0.5f);
    a.SetEnabled(false);
    // Parameters are stored while the animator is disabled but no transition looks at them. The
    // first frame after enabling then acts on the stored value.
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
    // Three accesses came before this count, two SetBool calls and one GetBool, and together they
    // may log only once.
    EXPECT_EQ(Log.Count("no parameter 'Flying'"), 1);
    EXPECT_TRUE(
        Log.Contains(LogLevel::Warning, "parameter 'Moving' of state machine 'Zombie' is a bool, not a trigger"));
    // The mistyped SetTrigger must not have switched the bool on, which would also have sent the
    // machine to Walk in the frame above.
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
    // The machine is shared between original and copy. Bone targets and the current state must
    // belong to each animator.
    EXPECT_EQ(clone->GetStateMachine(), machine.get());
    clone->SetBool("Moving", true);
    clone->Play("Walk", 0.5f);
    StepFrames(1);
    // Starting at half a cycle puts y at about 1. Had the copy kept the original's targets, the
    // original's arm would have risen and this one stayed at rest.
    EXPECT_GT(copy.GetTransform().Find("Body")->Find("Arm")->LocalPosition().y, 0.9f);
    EXPECT_EQ(arm->GetTransform().LocalPosition().y, 0.f) << "the original stays in Idle";
    EXPECT_EQ(original.CurrentStateName(), "Idle");
}

TEST_F(AnimatorTest, MissingTargetIsReportedOnceAndTheAnimatorStaysInert) {
    // The fixture creates only Body and Arm, so this path finds no object.
    machine->States[1].Tracks[0].Target = "Body/Tail";
    Animator& a = MakeZombie();
    StepFrames(3);
    EXPECT_EQ(Log.Count("animates 'Body/Tail', which is not below the object"), 1);
    // The empty name shows that not even the default state was entered, although Idle itself has
    // no tracks.
    EXPECT_EQ(a.CurrentStateName(), "");
    a.SetBool("Moving", true);  // inert: no second report, no crash
    StepFrames(1);
    // The shorter search text counts any message that mentions the target, not just a repeat of
    // the first wording.
    EXPECT_EQ(Log.Count("Body/Tail"), 1);
}

TEST_F(AnimatorTest, SampledRotationsFollowTheShorterArcAtAnyTimeAndAfterAJumpBack) {
    // Turns about X: a plain arc, one whose quaternions point apart (taken the shorter way), and
    // two keys so close that they blend linearly.
    const float angles[] = {0.f, 100.f, 260.f, 20.f, 20.001f};
    PoseTrack track{"Body/Arm", {}};
    // Keys lie at 0, 0.25, 0.5, 0.75 and 1 s. The y offset equals the key's index, so y reads
    // directly as span number plus weight within the span.
    for (int k = 0; k < 5; ++k) track.Keys.push_back({0.25f * float(k), {0, float(k), 0}, {angles[k], 0, 0}});
    machine->States[1].Tracks = {track};
    machine->States[1].Length = 1.f;
    Animator& a = MakeZombie();
    a.SetBool("Moving", true);
    Transform& arm = this->arm->GetTransform();
    auto expectAt = [&](float cycle, const char* label) {
        // The cap at 3 keeps k + 1 inside the five angles when cycle reaches 1. For 0.55 this
        // gives k = 2 and w = 0.2, so y should be 2.2 and the turn 260 + 0.2 * 120 = 284 degrees.
        const int k = std::min(3, int(cycle / 0.25f));
        const float w = (cycle - 0.25f * float(k)) / 0.25f;
        const Quat want = glm::slerp(Rotations::Euler(angles[k], 0, 0), Rotations::Euler(angles[k + 1], 0, 0), w);
        EXPECT_NEAR(Rotations::Angle(arm.LocalRotation(), want), 0.f, 0.02f) << label << " at " << cycle;
        EXPECT_NEAR(arm.LocalPosition().y, float(k) + w, 1e-4f) << label << " at " << cycle;
    };
    a.Play("Walk", 0.f);
    a.Update(0.f);
    expectAt(0.f, "start");
    for (float cycle : {0.1f, 0.3f, 0.55f, 0.8f, 0.95f, 0.2f /* wrapped into the next cycle */, 0.6f}) {
        // The step is the forward distance from the current phase to the wanted one. Adding 1
        // before the outer fmod keeps it from going negative: from 0.95 to 0.2 it is 0.25, which
        // carries playback into the next cycle. With a length of 1 s, seconds and cycles are the
        // same.
        a.Update(std::fmod(cycle - std::fmod(a.NormalizedTime(), 1.f) + 1.f, 1.f));
        expectAt(cycle, "playing on");
    }
    a.Play("Walk", 0.7f);  // forward into the last span, then back to the first
    a.Update(0.f);
    // At 0.7 the pose is 0.8 of the way through span 2, so y is 2.8. The jump back to 0.05 needs
    // span 0 and y = 0.2, which fails if sampling can only search forward from its last position.
    expectAt(0.7f, "played");
    a.Play("Walk", 0.05f);
    a.Update(0.f);
    expectAt(0.05f, "played back");
}

TEST_F(AnimatorTest, BoneThatHoldsStillIsNotMarkedChangedEveryFrame) {
    Animator& a = MakeZombie();
    a.SetBool("Moving", true);
    StepFrames(10);
    const uint64_t walking = arm->GetTransform().ChangeStamp();
    StepFrames(1);
    EXPECT_NE(arm->GetTransform().ChangeStamp(), walking) << "the walking arm moves";
    a.SetBool("Moving", false);
    StepFrames(2);  // back in Idle: the arm rests
    // The stamp is taken once the arm has settled. If it stays the same for five frames, the
    // animator has skipped writing a pose that is already in place.
    const uint64_t resting = arm->GetTransform().ChangeStamp();
    StepFrames(5);
    EXPECT_EQ(arm->GetTransform().ChangeStamp(), resting);
    EXPECT_NEAR(Distance(arm->GetTransform().LocalPosition(), {1, 0, 0}), 0.f, 1e-6f);

    arm->GetTransform().SetLocalPosition({5, 0, 0});  // moved by other code: the rest pose comes back
    // The skip must still notice a bone that something else has moved. Remembering only that the
    // pose has not changed would leave the arm at x = 5.
    StepFrames(1);
    EXPECT_NEAR(Distance(arm->GetTransform().LocalPosition(), {1, 0, 0}), 0.f, 1e-6f);
}

// A camera at the origin looking along +Z, and characters before it, behind it, and one with
// nothing drawn (so never left unposed) that plays the same script as a reference.
class AnimatorViewTest : public AnimatorTest {
protected:
    AnimatorViewTest() {
        camera = &SceneObject::Create("Camera");
        camera->SetTag("MainCamera");
        camera->AddComponent<Camera>();
        // Fades are given real durations here so that the tests can catch an animator in the
        // middle of one.
        machine->Transitions[0].Duration = 0.2f;  // Idle -> Walk
        machine->Transitions[1].Duration = 0.5f;  // Walk -> Idle
    }

    // A zombie whose arm draws a box.
    Animator& DrawnZombie(Vec3 position) {
        Animator& a = MakeZombie();
        a.GetTransform().SetPosition(position);
        // MakeZombie has just pointed arm at this zombie's arm, so the mesh lands on the right
        // character.
        SceneObject& mesh = SceneObject::Create("ArmMesh", &arm->GetTransform());
        mesh.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
        mesh.AddComponent<MeshRenderer>();
        return a;
    }
    // Walks down from the given animator's root because the arm field follows only the zombie made
    // last.
    static Transform& Arm(Animator& a) { return *a.GetTransform().Find("Body")->Find("Arm"); }
    static void ExpectSamePose(Transform& got, Transform& want, const char* when) {
        EXPECT_NEAR(Distance(got.LocalPosition(), want.LocalPosition()), 0.f, 1e-5f) << when;
        EXPECT_NEAR(Rotations::Angle(got.LocalRotation(), want.LocalRotation()), 0.f, 0.01f) << when;
    }

    SceneObject* camera = nullptr;
};

TEST_F(AnimatorViewTest, OutOfViewAnimatorRunsItsMachineAndShowsTheCurrentPoseWhenSeen) {
    Animator& hidden = DrawnZombie({0, 0, -10});
    Animator& reference = MakeZombie();
    // The reference is behind the camera too, so if it is posed, that is because it draws nothing
    // and not because of where it stands.
    reference.GetTransform().SetPosition({0, 0, -30});
    // The fixture's own list mixes both zombies, so each gets a separate one to compare.
    std::vector<std::string> hiddenEntries, referenceEntries;
    hidden.OnStateEntered.Subscribe([&](Animator&, const std::string& s) { hiddenEntries.push_back(s); });
    reference.OnStateEntered.Subscribe([&](Animator&, const std::string& s) { referenceEntries.push_back(s); });
    auto both = [&](auto&& f) {
        f(hidden);
        f(reference);
    };

    both([](Animator& a) { a.SetBool("Moving", true); });
    StepFrames(30);
    EXPECT_EQ(hidden.CurrentStateName(), "Walk");
    // Exact equality is intended: the arm must not have been written at all, not even with a
    // nearby pose.
    EXPECT_EQ(Arm(hidden).LocalPosition(), Vec3(1, 0, 0)) << "out of view the drawn arm is left alone";
    EXPECT_GT(Arm(reference).LocalPosition().y, 0.2f) << "nothing drawn: posed wherever it is";

    // A fade begun out of view, interrupted by a Play and another fade, seen half way through.
    both([](Animator& a) { a.SetBool("Moving", false); });
    StepFrames(10);
    both([](Animator& a) { a.Play("Walk", 0.3f); });
    StepFrames(3);
    both([](Animator& a) { a.SetBool("Moving", false); });
    StepFrames(1);
    both([](Animator& a) { a.SetBool("Moving", true); });
    StepFrames(4);
    // If the fade were already over, the comparison below would cover only a settled pose, so the
    // test stops here in that case.
    ASSERT_TRUE(hidden.IsInTransition());
    // Half a turn about Y points the camera along -Z, towards both characters. One frame later the
    // drawn arm must match an arm that was posed all along, including a fade whose starting pose
    // was never written to it.
    camera->GetTransform().SetRotation(Rotations::Euler(0, 180, 0));
    StepFrames(1);
    ExpectSamePose(Arm(hidden), Arm(reference), "seen again during a fade");
    StepFrames(20);
    ExpectSamePose(Arm(hidden), Arm(reference), "seen after the fade");
    EXPECT_EQ(hiddenEntries, referenceEntries);
    EXPECT_FLOAT_EQ(hidden.NormalizedTime(), reference.NormalizedTime());
}

TEST_F(AnimatorViewTest, DisabledOutOfViewShowsThePoseItStoppedIn) {
    Animator& hidden = DrawnZombie({0, 0, -10});
    Animator& reference = MakeZombie();
    for (Animator* a : {&hidden, &reference}) a->SetBool("Moving", true);
    StepFrames(25);
    hidden.SetEnabled(false);  // a ragdoll taking over starts from this pose
    reference.SetEnabled(false);
    // No frame runs between disabling and comparing, so SetEnabled(false) itself has to write the
    // pending pose.
    ExpectSamePose(Arm(hidden), Arm(reference), "frozen");
    // Guards against a match in which both arms simply stayed at rest.
    EXPECT_GT(Arm(hidden).LocalPosition().y, 0.2f);
}

TEST_F(AnimatorViewTest, BoneCarryingMoreThanDrawingIsPosedOutOfView) {
    machine->States[1].Tracks.push_back({"Body/Leg", {{0.f, {0, 0, 0}}, {1.f, {0, 2, 0}}}});
    Animator& a = MakeZombie();
    // The leg has to exist before the first frame, because a track without its target makes the
    // whole animator inert.
    SceneObject& leg = SceneObject::Create("Leg", a.GetTransform().Find("Body"));
    SceneObject& legMesh = SceneObject::Create("LegMesh", &leg.GetTransform());
    legMesh.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
    legMesh.AddComponent<MeshRenderer>();
    SceneObject& hitBox = SceneObject::Create("HitBox", &arm->GetTransform());
    // The collider gives the arm a use besides drawing, so its pose has to stay current even when
    // nobody sees it.
    hitBox.AddComponent<BoxCollider>();
    a.GetTransform().SetPosition({0, 0, -10});
    a.SetBool("Moving", true);
    StepFrames(30);
    EXPECT_GT(arm->GetTransform().LocalPosition().y, 0.2f) << "the arm carries a hit box";
    EXPECT_EQ(leg.GetTransform().LocalPosition(), Vec3(0, 0, 0)) << "the leg only draws";
}

// One way to break a valid machine. Break is a plain function pointer, so its lambdas cannot
// capture, and Message is a part of the error text that must appear.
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
        // FAIL returns from the test body, so the check after the try block runs only when Prepare
        // has thrown.
        FAIL() << "expected a fault: " << GetParam().Label;
    } catch (const std::runtime_error& e) {
        EXPECT_THAT(e.what(), HasSubstr("AnimationStateMachine 'Zombie'"));
        EXPECT_THAT(e.what(), HasSubstr(GetParam().Message));
    }
    EXPECT_FALSE(m->IsPrepared());
}

// Some edits cause a second fault: renaming Walk to Idle leaves transitions to a missing Walk, and
// renaming the Hit parameter leaves a condition without its parameter. The expected messages
// therefore also fix the order of checks, with empty and duplicate declarations reported before
// transitions.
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
        // Test names cannot contain spaces or hyphens, so "no states" becomes "no_states". Labels
        // must stay distinct after this replacement, because test names within a suite have to be
        // unique.
        std::string name = info.param.Label;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return name;
    });

}  // namespace
