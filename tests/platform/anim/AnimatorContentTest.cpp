// A state machine and an animator authored as content files: loaded through the reflected fields,
// then played; a faulty machine file is reported with its path at first use.
#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/content/ContentError.h"
#include "platform/content/ContentRoot.h"
#include "tests/support/EngineTest.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

using namespace Platform;

// The order of the entries matters, because the tests address states, keys and transitions by
// index. The Idle to Walk transition must also stay first, since the faulty variant is made by
// replacing the first target named Walk.
constexpr const char* ZombieMachineJson = R"({
  "type": "Platform::AnimationStateMachine",
  "Parameters": [{"Name": "Moving", "Type": "Bool"}, {"Name": "Hit", "Type": "Trigger"}, {"Name": "Speed", "Type": "Float", "DefaultFloat": 1.5}],
  "DefaultState": "Idle",
  "States": [
    {"Name": "Idle"},
    {"Name": "Walk", "Length": 1, "Tracks": [
      {"Target": "Body", "Keys": [{"Time": 0, "Position": [0, 0, 0]}, {"Time": 1, "Position": [0, 2, 0], "Rotation": [0, 90, 0]}]}
    ]}
  ],
  "Transitions": [
    {"From": "Idle", "To": "Walk", "Conditions": [{"Parameter": "Moving", "Mode": "If"}], "Duration": 0},
    {"From": "Walk", "To": "Idle", "Conditions": [{"Parameter": "Moving", "Mode": "IfNot"}]},
    {"FromAnyState": true, "To": "Idle", "Conditions": [{"Parameter": "Hit", "Mode": "If"}]}
  ]
})";

// The process id in the folder name keeps test processes running at the same time out of each
// other's files. The content root is shared by the whole process, so each test points it at its
// own folder and must put it back.
class AnimatorContentTest : public Testing::EngineTest {
protected:
    AnimatorContentTest() {
        dir = std::filesystem::temp_directory_path() / ("crushline-anim-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "anim");
        ContentRoot::SetDir(dir);
    }
    ~AnimatorContentTest() override {
        ContentRoot::ResetDir();
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before anything loads it. It creates no folders; only "anim" exists below the root.
    void Write(const std::string& path, const std::string& text) { std::ofstream(dir / path) << text; }

    std::filesystem::path dir;
};

TEST_F(AnimatorContentTest, AuthoredMachineLoadsAndPlays) {
    Write("anim/Zombie.json", ZombieMachineJson);
    // The cast is to a reference, so an asset of another type throws and fails the test here.
    auto& machine = dynamic_cast<AnimationStateMachine&>(AssetStore::Instance().Load("anim/Zombie.json"));
    ASSERT_EQ(machine.States.size(), 2u);
    EXPECT_EQ(machine.Parameters[1].Type, AnimatorParameterType::Trigger);
    EXPECT_EQ(machine.Transitions[2].FromAnyState, true);
    EXPECT_EQ(machine.States[1].Tracks[0].Keys[1].Rotation, Vec3(0, 90, 0));
    EXPECT_EQ(machine.States[1].Tracks[0].Keys[1].Scale, Vec3(1, 1, 1)) << "unset fields keep their defaults";

    SceneObject& zombie = SceneObject::Create("Zombie");
    SceneObject& body = SceneObject::Create("Body", &zombie.GetTransform());
    Animator& a = zombie.AddComponent<Animator>();
    a.SetStateMachine(&machine);
    // Nothing has set Speed yet, so this is the authored default, taken over when the machine is
    // assigned.
    EXPECT_FLOAT_EQ(a.GetFloat("Speed"), 1.5f);
    a.SetBool("Moving", true);
    StepFrames(1);
    EXPECT_EQ(a.CurrentStateName(), "Walk");
    // Half of the one-second clip moves Body from y 0 to y 1, halfway to the key at 2. The frame
    // that switched state must leave Walk at its start: a further 1/60 s would give about 1.03 and
    // miss the tolerance.
    a.Update(0.5f);
    EXPECT_NEAR(body.GetTransform().LocalPosition().y, 1.f, 1e-4f);
}

TEST_F(AnimatorContentTest, FaultyMachineFileIsAContentErrorWhenItLoads) {
    std::string bad = ZombieMachineJson;
    // The 12 is the length of the text being replaced, and the search needs its exact spacing. If
    // the JSON above were reformatted, find would return npos and replace would throw.
    bad.replace(bad.find("\"To\": \"Walk\""), 12, "\"To\": \"Run\"");
    Write("anim/Broken.json", bad);
    try {
        (void)AssetStore::Instance().Load("anim/Broken.json");
        // Without this line a load that threw nothing would let the test pass.
        ADD_FAILURE() << "no error";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), ::testing::HasSubstr("anim/Broken.json: (file): AnimationStateMachine "
                                                   "'anim/Broken.json': transition 0 (Idle -> Run) leads to "
                                                   "unknown state 'Run'"));
    }
    // A load that fails must leave no entry behind, or a later load could be handed the faulty
    // machine.
    EXPECT_FALSE(AssetStore::Instance().IsLoaded("anim/Broken.json"));
}

}  // namespace
