// Typed animator parameters: writers registered per (kind, key type), the error lines for misuse,
// the debug-log switch, trigger reset; the ragdoll switch; the randomize behaviours on state and
// sub-machine entry.
#include "core/runtime/boot/OtherSettings.h"
#include "core/runtime/boot/Settings.h"
#include "game/zombies/AnimatorController.h"
#include "game/zombies/RagdollController.h"
#include "game/zombies/RandomizeAnimationOnEnter.h"
#include "game/zombies/RandomizeStateMachine.h"
#include "game/zombies/ZombieEnums.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/anim/Animator.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace CameraKeys {
// A second key type in a namespace of its own. Its member names match trigger parameters of the
// test machine, and its qualified name is what the error line must print.
PLATFORM_ENUM(CameraState, Gameplay, PlayerUpgradeView)
}

namespace {

using namespace Platform;
using Core::AnimatorParamType;
using Core::ZombieAnimationBool;
using Core::ZombieAnimationTrigger;
using P = AnimatorParameterType;
using M = AnimatorConditionMode;

AnimatorState State(std::string name, std::string sub = "") {
    AnimatorState s;
    s.Name = std::move(name);
    s.SubMachine = std::move(sub);
    return s;
}

// An empty source means the transition can be taken from any state.
AnimatorTransition ToOnTrigger(std::string from, std::string to, std::string trigger) {
    AnimatorTransition t;
    t.From = std::move(from);
    // Tests t.From and not the parameter, which was moved from on the line before.
    t.FromAnyState = t.From.empty();
    t.CanTransitionToSelf = true;
    t.To = std::move(to);
    t.Conditions = {{std::move(trigger), M::If}};
    return t;
}

// The zombie's parameters plus the camera's triggers, and idle variants for the randomize behaviours:
// Walk (default) -> Idle on "Idle"; Idle and its variants IdleA/IdleB form the sub-machine "Idles".
std::unique_ptr<AnimationStateMachine> Machine() {
    auto m = std::make_unique<AnimationStateMachine>();
    m->SetName("Test");
    // The names equal the enum members' names, because the typed keys reach the animator by name.
    m->Parameters = {
        {"Idle", P::Trigger},  {"Movement", P::Bool},   {"Fallen", P::Bool},      {"StandUp", P::Bool},
        {"OnGround", P::Bool}, {"NearPlayer", P::Bool}, {"Gameplay", P::Trigger}, {"PlayerUpgradeView", P::Trigger},
        {"Speed", P::Float},   {"RandomIdle", P::Int},  {"Leave", P::Trigger}};
    // The default state lies outside "Idles", so going to Idle also enters the sub-machine.
    m->DefaultState = "Walk";
    m->States = {State("Walk"), State("Idle", "Idles"), State("IdleA", "Idles"), State("IdleB", "Idles")};
    // Both start from any state, so "Leave" also brings IdleA and IdleB back to Walk. Nothing
    // leads to these two variants, so only a behaviour can put the animator there.
    m->Transitions = {ToOnTrigger("", "Idle", "Idle"), ToOnTrigger("", "Walk", "Leave")};
    return m;
}

// Gives each test an animator running the machine above. Tests create their own AnimatorController
// on it, as what is registered there is the thing being tested.
class AnimatorControllerTest : public Testing::EngineTest {
protected:
    AnimatorControllerTest() : machine(Machine()) {
        SceneObject& o = SceneObject::Create("Zombie");
        animator = &o.AddComponent<Animator>();
        animator->SetStateMachine(machine.get());
        other = Core::Settings::Settings::GetSettingsObject<Core::Settings::OtherSettings>();
        // The settings object outlives the fixture, so the switch is saved here and put back in
        // the destructor; otherwise one test would change the logging of the next.
        if (other) oldDebugLog = other->IsCoreDebugLog;
    }
    ~AnimatorControllerTest() override {
        if (other) other->IsCoreDebugLog = oldDebugLog;
    }

    // The animator gets only a raw pointer, so the fixture has to keep the machine alive while
    // frames are stepped.
    std::unique_ptr<AnimationStateMachine> machine;
    Animator* animator = nullptr;
    // Null when the settings aren't found. Only the test of the debug switch insists on having
    // them.
    Core::Settings::OtherSettings* other = nullptr;
    bool oldDebugLog = true;
};

TEST_F(AnimatorControllerTest, SetWithoutItsWriterLogsTheQualifiedKeyTypeAndChangesNothing) {
    Core::AnimatorController c(animator);
    // Only the trigger writer is registered, so the bool and float calls below find none.
    c.AddController<ZombieAnimationTrigger>(AnimatorParamType::Trigger);
    c.SetBool(ZombieAnimationBool::Fallen, true);
    EXPECT_TRUE(
        Log.Contains(LogLevel::Error, "AnimatorController: bool controller Core::ZombieAnimationBool is not added!"));
    EXPECT_FALSE(animator->GetBool("Fallen"));
    c.SetFloat(ZombieAnimationBool::Fallen, 2.f);
    EXPECT_TRUE(
        Log.Contains(LogLevel::Error, "AnimatorController: float controller Core::ZombieAnimationBool is not added!"));
}

TEST_F(AnimatorControllerTest, SecondRegistrationOfOnePairIsLoggedOnceAndIgnored) {
    Core::AnimatorController c(animator);
    c.AddController<ZombieAnimationTrigger>(AnimatorParamType::Trigger)
        .AddController<ZombieAnimationTrigger>(AnimatorParamType::Trigger)
        .AddController<ZombieAnimationBool>(AnimatorParamType::Trigger)
        .AddController<ZombieAnimationTrigger>(static_cast<AnimatorParamType>(7));
    // Of the four registrations, the second repeats the first and is logged. The third pairs the
    // same kind with another key type and is kept; the fourth has a kind with no writer and is
    // dropped silently. That leaves one log line and two writers.
    EXPECT_EQ(Log.Count("is already added!"), 1);
    EXPECT_TRUE(Log.Contains(LogLevel::Error,
                             "AnimatorController: trigger controller Core::ZombieAnimationTrigger is already added!"));
    EXPECT_EQ(c.ControllerCount(), 2u);

    c.SetTrigger(ZombieAnimationTrigger::Idle, true);
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
    c.SetTrigger(ZombieAnimationTrigger::Idle, false);  // cleared before any transition took it
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
}

TEST_F(AnimatorControllerTest, EachKeyTypeReachesOnlyItsOwnWriter) {
    Core::AnimatorController c(animator);
    c.AddController<ZombieAnimationTrigger>(AnimatorParamType::Trigger)
        .AddController<CameraKeys::CameraState>(AnimatorParamType::Trigger)
        .AddController<ZombieAnimationBool>(AnimatorParamType::Bool);
    // Two trigger writers are registered, so the key's type alone has to pick the right one.
    c.SetTrigger(CameraKeys::CameraState::PlayerUpgradeView, true);
    c.SetBool(ZombieAnimationBool::OnGround, true);
    EXPECT_TRUE(animator->IsTriggerSet("PlayerUpgradeView"));
    EXPECT_FALSE(animator->IsTriggerSet("Idle"));
    EXPECT_TRUE(animator->GetBool("OnGround"));
    c.SetBool(CameraKeys::CameraState::Gameplay, true);  // no bool writer for the camera's keys
    EXPECT_TRUE(Log.Contains("AnimatorController: bool controller CameraKeys::CameraState is not added!"));
}

TEST_F(AnimatorControllerTest, ValueWritersLogOnlyWithTheDebugSwitch) {
    ASSERT_NE(other, nullptr);
    Core::AnimatorController c(animator);
    // One key type under three kinds is no duplicate: a writer is identified by kind and key type
    // together.
    c.AddController<ZombieAnimationBool>(AnimatorParamType::Bool)
        .AddController<ZombieAnimationBool>(AnimatorParamType::Float)
        .AddController<ZombieAnimationBool>(AnimatorParamType::Int)
        .AddController<ZombieAnimationTrigger>(AnimatorParamType::Trigger);

    other->IsCoreDebugLog = false;
    c.SetBool(ZombieAnimationBool::Fallen, true);
    EXPECT_TRUE(animator->GetBool("Fallen"));
    // The switch silences only the log; the value above was still written.
    EXPECT_EQ(Log.Count("AnimatorController: called"), 0);

    other->IsCoreDebugLog = true;
    // Cleared so that the count at the end covers only the calls made with the switch on.
    Log.Clear();
    // Fallen is already true from the first half, so a write that changes nothing is logged as
    // well.
    c.SetBool(ZombieAnimationBool::Fallen, true);
    c.SetBool(ZombieAnimationBool::StandUp, false);
    c.SetTrigger(ZombieAnimationTrigger::Idle, true);
    EXPECT_TRUE(Log.Contains(LogLevel::Info, "AnimatorController: called bool Fallen with value True"));
    EXPECT_TRUE(Log.Contains(LogLevel::Info, "AnimatorController: called bool StandUp with value False"));
    EXPECT_EQ(Log.Count("AnimatorController: called"), 2);  // the trigger writer never logs
}

TEST_F(AnimatorControllerTest, ResetAllTriggersClearsEveryMemberOfItsType) {
    Core::AnimatorController c(animator);
    c.AddController<CameraKeys::CameraState>(AnimatorParamType::Trigger)
        .AddController<ZombieAnimationTrigger>(AnimatorParamType::Trigger);
    c.SetTrigger(CameraKeys::CameraState::Gameplay, true);
    c.SetTrigger(CameraKeys::CameraState::PlayerUpgradeView, true);
    // The control: a trigger of another key type, which the reset below must leave set.
    c.SetTrigger(ZombieAnimationTrigger::Idle, true);
    c.ResetAllTriggers<CameraKeys::CameraState>();
    EXPECT_FALSE(animator->IsTriggerSet("Gameplay"));
    EXPECT_FALSE(animator->IsTriggerSet("PlayerUpgradeView"));
    EXPECT_TRUE(animator->IsTriggerSet("Idle"));
}

TEST_F(AnimatorControllerTest, RagdollSwitchesAnimatorBodiesAndCollisions) {
    SceneObject& root = animator->GetObject();
    auto& ragdoll = root.AddComponent<Core::RagdollController>();
    ragdoll.Init(animator);
    for (const char* name : {"Pelvis", "Head"}) {
        SceneObject& bone = SceneObject::Create(name, &root.GetTransform());
        bone.AddComponent<SphereCollider>();
        ragdoll.AddBone(&bone, &bone.AddComponent<Rigidbody>());
    }
    ASSERT_EQ(ragdoll.Rigidbodies().size(), 2u);

    // With false as the second argument the bodies move freely but detect no collisions.
    ragdoll.SetActiveRagdoll(true, false);
    EXPECT_FALSE(animator->Enabled());
    for (const auto& body : ragdoll.Rigidbodies()) {
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_FALSE(body->DetectCollisions());
    }
    // The ragdoll is already active here. Calling it again must still apply the collision setting,
    // which is on by default.
    ragdoll.SetActiveRagdoll(true);
    for (const auto& body : ragdoll.Rigidbodies()) EXPECT_TRUE(body->DetectCollisions());
    ragdoll.AddForce({0, 3, 0});
    // Read without stepping a frame, so the push has to show in the velocity at once.
    for (const auto& body : ragdoll.Rigidbodies()) EXPECT_NEAR(body->Velocity().y, 3.f, 1e-4f);

    ragdoll.SetActiveRagdoll(false);
    EXPECT_TRUE(animator->Enabled());
    for (const auto& body : ragdoll.Rigidbodies()) {
        EXPECT_TRUE(body->IsKinematic());
        EXPECT_FALSE(body->DetectCollisions());
    }
}

// The name becomes part of the test's name, and the flags choose the setup and which of the two
// behaviours is used.
struct RandomizeCase {
    const char* name;
    bool randomTimeOnFirstEntry;
    bool onSubMachine;
};

class RandomizeTest : public AnimatorControllerTest, public ::testing::WithParamInterface<RandomizeCase> {};

TEST_P(RandomizeTest, OnlyTheFirstEntryMayRestartAVariant) {
    const RandomizeCase& tc = GetParam();
    SceneObject& o = animator->GetObject();
    // Both behaviours share this base, so they differ only in what they watch, a state or a
    // sub-machine, and the rest of the test is the same for both.
    Crushline::RandomizeAnimationBehaviour* behaviour = nullptr;
    if (tc.onSubMachine) {
        auto& b = o.AddComponent<Crushline::RandomizeStateMachine>();
        b.SetSubStateMachine("Idles");
        behaviour = &b;
    } else {
        auto& b = o.AddComponent<Crushline::RandomizeAnimationOnEnter>();
        b.SetStateName("Idle");
        behaviour = &b;
    }
    // The order of the list sets the index: 0 is IdleA and 1 is IdleB.
    behaviour->Setup(animator, {"IdleA", "IdleB"}, tc.randomTimeOnFirstEntry);
    StepFrames(1);
    // The machine must have settled in Walk, so that the first pass of the loop is a true entry
    // into Idle.
    ASSERT_EQ(animator->CurrentStateName(), "Walk");

    std::set<int> seen;
    for (int entry = 0; entry < 40; ++entry) {
        // Overwritten before each entry, so an index of 0 or 1 below was written by this entry and
        // not left by the last one.
        animator->SetInt("RandomIdle", -1);
        animator->SetTrigger("Idle");
        StepFrames(1);
        const int index = animator->GetInt("RandomIdle");
        ASSERT_TRUE(index == 0 || index == 1) << "entry " << entry;
        seen.insert(index);
        // Only entry 0 with the flag set may jump on to the variant. On later entries the index is
        // still drawn, but the animator stays in Idle.
        const bool restarted = tc.randomTimeOnFirstEntry && entry == 0;
        if (restarted) {
            EXPECT_EQ(animator->CurrentStateName(), index == 0 ? "IdleA" : "IdleB");
        } else {
            EXPECT_EQ(animator->CurrentStateName(), "Idle") << "entry " << entry;
        }
        // Back to Walk, or the next trigger would not be a fresh entry from outside.
        animator->SetTrigger("Leave");
        StepFrames(1);
    }
    // With even picks, the chance of 40 entries missing one of the two variants is 2 in 2^40, so
    // this won't fail by luck.
    EXPECT_EQ(seen.size(), 2u);
    EXPECT_FALSE(behaviour->IsFirstEntry());
}

// GoogleTest allows only letters, digits and underscores in these generated names, so the name of
// each case must keep to them and be unique.
INSTANTIATE_TEST_SUITE_P(Behaviours, RandomizeTest,
                         ::testing::Values(RandomizeCase{"StateNoRandomTime", false, false},
                                           RandomizeCase{"StateRandomTime", true, false},
                                           RandomizeCase{"SubMachineRandomTime", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
