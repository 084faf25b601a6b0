// Trigger enter/exit: once per pair of colliders each way, on both objects, also when a collider
// is disabled, deactivated or destroyed inside.
#include "tests/platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::PhysicsTest;

// Recorder components append a line for each callback to this one log, and the tests compare the
// log with the lines they expect, mostly in exact order. The log is global and outlives a test, so
// the fixture empties it first and tests empty it again between phases. The fixture also switches
// gravity off and places a trigger box at the origin, so the frame in which a mover meets it
// follows from start, speed and 0.02 s per frame. Tests that must not involve that box work around
// x = 20, and a second component acts on what it is told instead of logging it.
std::vector<std::string> g_events;

// Records "<object> enter/exit <other collider's object>".
class TriggerRecorder : public Component {
public:
    void OnTriggerEnter(Collider& other) override { g_events.push_back(Name() + " enter " + other.Name()); }
    void OnTriggerExit(Collider& other) override { g_events.push_back(Name() + " exit " + other.Name()); }
};

class TriggerTest : public PhysicsTest {
protected:
    TriggerTest() {
        g_events.clear();
        World().SetGravity({0, 0, 0});
        SceneObject& zone = MakeObject("Zone", {0, 0, 0});
        // The zone reaches from -1 to 1 on each axis, and the distances in the tests are worked
        // out from these faces.
        zone.AddComponent<BoxCollider>().SetSize({2, 2, 2});
        zone.GetComponent<BoxCollider>()->SetTrigger(true);
        zone.AddComponent<TriggerRecorder>();
    }

    /// A sphere body at x moving along +x at `speed`.
    static SceneObject& Mover(const std::string& name, float x, float speed) {
        SceneObject& o = MakeObject(name, {x, 0, 0});
        // With this radius the sphere touches the zone while its centre lies between x = -1.25 and
        // x = 1.25.
        o.AddComponent<SphereCollider>().SetRadius(0.25f);
        o.AddComponent<Rigidbody>().SetVelocity({speed, 0, 0});
        o.AddComponent<TriggerRecorder>();
        return o;
    }
};

TEST_F(TriggerTest, PassingThroughEntersAndExitsOnceOnBothObjects) {
    // The ball covers 0.1 per frame: it is at x = -1 after 20 frames, at 2 after 50 and at 5 after
    // 80. Entering at -1.25 and leaving at 1.25 therefore fall into the first and the second
    // stretch, and the third has nothing to report.
    Mover("Ball", -3, 5);
    StepFrames(20, 0.02f);  // inside from about x = -1.25
    EXPECT_THAT(g_events, ElementsAre("Zone enter Ball", "Ball enter Zone"));
    g_events.clear();
    StepFrames(30, 0.02f);
    EXPECT_THAT(g_events, ElementsAre("Zone exit Ball", "Ball exit Zone"));
    g_events.clear();
    StepFrames(30, 0.02f);
    EXPECT_THAT(g_events, IsEmpty());
}

TEST_F(TriggerTest, DeactivatingInsideExitsOnceAndReactivatingEntersAgain) {
    SceneObject& ball = Mover("Ball", 0, 0);
    StepFrames(2, 0.02f);
    EXPECT_THAT(g_events, ElementsAre("Zone enter Ball", "Ball enter Zone"));
    g_events.clear();
    // No frame runs between this call and the check, so the exits have to be delivered inside
    // SetActive. The object that goes is told first, the reverse of the order on entering.
    ball.SetActive(false);
    EXPECT_THAT(g_events, ElementsAre("Ball exit Zone", "Zone exit Ball")) << "at once, on both objects";
    StepFrames(5, 0.02f);
    // The log was not cleared after the two exits, so a count of 2 means the following steps did
    // not report the same exit again.
    EXPECT_EQ(g_events.size(), 2u);
    g_events.clear();
    ball.SetActive(true);
    StepFrames(2, 0.02f);
    EXPECT_THAT(g_events, ElementsAre("Zone enter Ball", "Ball enter Zone"));
    g_events.clear();
    // Only the collider goes here while the object stays active, and the result must match
    // deactivating the whole object.
    ball.GetComponent<SphereCollider>()->SetEnabled(false);
    EXPECT_THAT(g_events, ElementsAre("Ball exit Zone", "Zone exit Ball"));
}

TEST_F(TriggerTest, DestroyingInsideExitsOnlyOnTheSurvivor) {
    SceneObject& ball = Mover("Ball", 0, 0);
    StepFrames(2, 0.02f);
    g_events.clear();
    Destroy(ball);
    StepFrames(1, 0.02f);
    // The destroyed ball has a recorder too, yet no line of its own may appear.
    EXPECT_THAT(g_events, ElementsAre("Zone exit Ball"));
    StepFrames(5, 0.02f);
    EXPECT_EQ(g_events.size(), 1u);
}

TEST_F(TriggerTest, ObjectWithTwoCollidersMakesTwoPairs) {
    SceneObject& car = MakeObject("Car", {-3, 0, 0});
    car.AddComponent<SphereCollider>().SetRadius(0.25f);
    SceneObject& bumper = SceneObject::Create("Bumper", &car.GetTransform());
    // The bumper's front starts at x = -2.3 and meets the zone's face at -1 after 13 frames. The
    // car's sphere starts with its front at -2.75 and needs about 18, so the bumper's pair comes
    // first within the 20 frames.
    bumper.GetTransform().SetLocalPosition({0.6f, 0, 0});
    bumper.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    car.AddComponent<Rigidbody>().SetVelocity({5, 0, 0});
    car.AddComponent<TriggerRecorder>();
    StepFrames(20, 0.02f);
    // The zone hears of each collider; the car's body object hears of both of its colliders.
    EXPECT_THAT(g_events, ElementsAre("Zone enter Bumper", "Car enter Zone", "Zone enter Car", "Car enter Zone"));
    g_events.clear();
    // The bumper's rear passes x = 1 after about 35 frames and the sphere's after about 43, both
    // before the 60 frames in total are over.
    StepFrames(40, 0.02f);
    EXPECT_THAT(g_events, ElementsAre("Zone exit Bumper", "Car exit Zone", "Zone exit Car", "Car exit Zone"));
}

TEST_F(TriggerTest, TwoTriggersMeetAndStaticCollidersTriggerToo) {
    SceneObject& probe = MakeObject("Probe", {-3, 0, 0});
    probe.AddComponent<SphereCollider>().SetTrigger(true);
    probe.AddComponent<Rigidbody>().SetKinematic(true);
    probe.AddComponent<TriggerRecorder>();
    StepFrames(1, 0.02f);
    EXPECT_THAT(g_events, IsEmpty());
    // Placed through the transform rather than moved by velocity: the jump from outside into the
    // zone must still be noticed.
    probe.GetTransform().SetPosition({0.5f, 0, 0});
    StepFrames(2, 0.02f);
    EXPECT_THAT(g_events, ElementsAre("Zone enter Probe", "Probe enter Zone"));
    g_events.clear();
    // A static collider placed inside the zone counts as well.
    SceneObject& crate = MakeObject("Crate", {0, 0.5f, 0});
    crate.AddComponent<BoxCollider>().SetSize({0.2f, 0.2f, 0.2f});
    StepFrames(2, 0.02f);
    // The crate has no recorder, so only the zone's line appears. The probe is still inside and
    // must not be reported a second time.
    EXPECT_THAT(g_events, ElementsAre("Zone enter Crate"));
}

}  // namespace

namespace {

TEST_F(TriggerTest, PairsNobodyHearsAreNotKeptAndAListenerAttachedLaterHearsThemBegin) {
    SceneObject& zone = MakeObject("Quiet", {20, 0, 0});
    zone.AddComponent<BoxCollider>().SetSize({2, 2, 2});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    SceneObject& crate = MakeObject("Crate", {20, 0, 0});
    crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    StepFrames(3, 0.02f);
    ASSERT_THAT(g_events, IsEmpty());

    // The overlap is already three frames old at this point, but the new listener must still be
    // told of it as an enter.
    crate.AddComponent<TriggerRecorder>();
    StepFrames(1, 0.02f);
    EXPECT_THAT(g_events, ElementsAre("Crate enter Quiet"));
    g_events.clear();
    // The crate now starts at x = 23.75, well clear of the quiet zone, which ends at 21.
    crate.GetTransform().SetPosition({24, 0, 0});
    StepFrames(1, 0.02f);
    EXPECT_THAT(g_events, ElementsAre("Crate exit Quiet"));
}

TEST_F(TriggerTest, TriggerOnABodysChildMovesWithItAndTellsTheBodyObject) {
    // A vehicle whose trigger volume is a child object; a crate stands in its way.
    SceneObject& crate = MakeObject("Crate", {5, 0, 0});
    crate.AddComponent<BoxCollider>().SetSize({0.5f, 0.5f, 0.5f});
    crate.AddComponent<TriggerRecorder>();
    // The car drives along z = 3, so its own sphere never comes near the crate at z = 0. Only the
    // child volume can meet it.
    SceneObject& car = MakeObject("Car", {0, 0, 3});
    car.AddComponent<SphereCollider>().SetRadius(0.2f);
    SceneObject& volume = SceneObject::Create("Volume", &car.GetTransform());
    volume.GetTransform().SetLocalPosition({0, 0, -3});  // level with the crate's row
    volume.AddComponent<SphereCollider>().SetTrigger(true);
    SceneObject& aura = SceneObject::Create("Aura", &car.GetTransform());
    aura.AddComponent<SphereCollider>().SetTrigger(true);  // overlaps the car's own sphere
    car.AddComponent<Rigidbody>().SetVelocity({5, 0, 0});
    car.AddComponent<TriggerRecorder>();
    g_events.clear();
    StepFrames(55, 0.02f);  // the volume reaches the crate after about a second
    // The volume starts inside the fixture's zone, so other pairs are logged as well. The checks
    // therefore look for single lines and not for the whole log.
    EXPECT_THAT(g_events, ::testing::Contains("Crate enter Volume"));
    EXPECT_THAT(g_events, ::testing::Contains("Car enter Crate")) << "the body's object hears its child's trigger";
    // Both directions of the inner pair are covered: the aura hearing the car's sphere would log
    // "Car enter Car", the sphere hearing the aura "Car enter Aura".
    EXPECT_THAT(g_events, ::testing::Not(::testing::Contains("Car enter Car")))
        << "parts of one body do not trigger each other";
    EXPECT_THAT(g_events, ::testing::Not(::testing::Contains("Car enter Aura")));
}

}  // namespace

namespace {

// Picks up whatever enters: destroys the other object, or switches its own collider off.
class Collector : public Component {
public:
    // Has to be set before the first step that finds an overlap. The branch it selects expects a
    // SphereCollider on the same object.
    bool DisableSelf = false;
    int Entered = 0;
    int Exited = 0;
    void OnTriggerEnter(Collider& other) override {
        ++Entered;
        if (DisableSelf)
            GetComponent<SphereCollider>()->SetEnabled(false);
        else
            Destroy(other.GetObject());
    }
    void OnTriggerExit(Collider&) override { ++Exited; }
};

TEST_F(TriggerTest, CallbacksMayDestroyOrDisableWhatTheyAreTold) {
    SceneObject& pickupZone = MakeObject("Pickups", {20, 0, 0});
    pickupZone.AddComponent<SphereCollider>().SetTrigger(true);
    auto& collector = pickupZone.AddComponent<Collector>();
    for (int i = 0; i < 3; ++i) {
        // The boxes are 0.1 wide and 0.2 apart, so they overlap the zone but not each other, and
        // all three enter while callbacks are already destroying some of them.
        SceneObject& loot = MakeObject("Loot", {20.f + 0.2f * float(i), 0, 0});
        loot.AddComponent<BoxCollider>().SetSize({0.1f, 0.1f, 0.1f});
    }
    StepFrames(3, 0.02f);
    EXPECT_EQ(collector.Entered, 3);
    EXPECT_EQ(collector.Exited, 3) << "each destroyed loot left once";
    // The query counts trigger colliders too, so the zone itself is the one hit.
    EXPECT_EQ(World().OverlapSphere({20, 0, 0}, 1.f).size(), 1u) << "only the zone is left";

    SceneObject& shy = MakeObject("Shy", {0, 0, 0});
    shy.AddComponent<SphereCollider>().SetTrigger(true);
    auto& selfDisabler = shy.AddComponent<Collector>();
    selfDisabler.DisableSelf = true;
    g_events.clear();
    StepFrames(3, 0.02f);
    EXPECT_EQ(selfDisabler.Entered, 1);
    // The collider switched itself off inside its own enter callback, and its object must still
    // hear the matching exit.
    EXPECT_EQ(selfDisabler.Exited, 1);
    // The zone hears the enter before the exit, even though the pair ends while its enter is being
    // reported.
    EXPECT_THAT(g_events, ElementsAre("Zone enter Shy", "Zone exit Shy"));
}

}  // namespace
