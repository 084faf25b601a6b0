// Contacts between solid colliders: enter, stay and exit after the step, with the other collider,
// point, normal and impact speed, on both objects; ended at once when a collider leaves the world.
#include "platform/loop/Engine.h"
#include "platform/object/Scene.h"
#include "tests/platform/physics/PhysicsFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Testing::PhysicsTest;
using ::testing::UnorderedElementsAre;

// The text is built inside the callback, so it can still be compared after the objects it names
// are destroyed, when the colliders that Data points to may be gone.
struct Event {
    std::string Text;  // "<object> enter|exit <other collider's object>"
    Collision Data;
};
// Shared by every recorder in the scene, so the order of entries is the order in which the
// callbacks ran. It outlives a single test, which is why the fixture clears it.
std::vector<Event> g_contacts;

// Records enters and exits; stays are counted only by StayCounter.
class ContactRecorder : public Component {
public:
    void OnCollisionEnter(const Collision& c) override {
        g_contacts.push_back({Name() + " enter " + c.Other->Name(), c});
    }
    void OnCollisionExit(const Collision& c) override {
        g_contacts.push_back({Name() + " exit " + c.Other->Name(), c});
    }
};

class StayCounter : public Component {
public:
    int Stays = 0;
    void OnCollisionStay(const Collision& c) override {
        if (c.ThisCollider && c.Other) ++Stays;
    }
};

std::vector<std::string> Texts() {
    std::vector<std::string> out;
    for (const Event& e : g_contacts) out.push_back(e.Text);
    return out;
}

// The ground's top face lies at y = 0, and the ground has no Rigidbody, so it is static. It
// records too: a contact between it and a Ball therefore leaves two entries, one from each side.
class ContactTest : public PhysicsTest {
protected:
    ContactTest() {
        g_contacts.clear();
        SceneObject& ground = MakeObject("Ground", {0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({40, 1, 40});
        ground.AddComponent<ContactRecorder>();
    }
    static SceneObject& Ball(Vec3 at, PhysicsMaterial* surface = nullptr) {
        SceneObject& o = MakeObject("Ball", at);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetRadius(0.5f);
        if (surface) sphere.SetMaterial(surface);
        o.AddComponent<Rigidbody>();
        o.AddComponent<ContactRecorder>();
        return o;
    }
};

TEST_F(ContactTest, DroppedBallEntersOnceWithAnUpwardNormalAndExitsWhenItBouncesOff) {
    PhysicsMaterial rubber;
    rubber.Bounce = 0.8f;
    Ball({0, 3, 0}, &rubber);  // falls 2.5 m: meets the ground at about 7 m/s
    // The fall takes about 0.7 s, well inside the 2 s allowed. Stepping stops at the first step
    // that records anything, so the exact match below sees that step alone.
    ASSERT_TRUE(StepUntil([] { return !g_contacts.empty(); }, 100, 0.02f));
    ASSERT_THAT(Texts(), ElementsAre("Ground enter Ball", "Ball enter Ground"));
    // This refers into g_contacts, so it must not be used after the clear further down.
    const Collision& ball = g_contacts[1].Data;
    EXPECT_GT(ball.Normal.y, 0.95f) << "from the ground into the ball";
    EXPECT_LT(g_contacts[0].Data.Normal.y, -0.95f) << "the ground's normal points into the ground";
    EXPECT_NEAR(ball.Point.y, 0.f, 0.1f);
    EXPECT_NEAR(ball.Point.x, 0.f, 0.1f);
    EXPECT_NEAR(ball.RelativeSpeed, 7.f, 0.6f);
    // The two records describe one contact from opposite sides: what the ball calls its own
    // collider is what the ground calls the other.
    EXPECT_EQ(&ball.ThisCollider->GetObject(), &g_contacts[0].Data.Other->GetObject());

    g_contacts.clear();
    ASSERT_TRUE(StepUntil([] { return !g_contacts.empty(); }, 50, 0.02f)) << "bounces off";
    EXPECT_THAT(Texts(), ElementsAre("Ground exit Ball", "Ball exit Ground"));
    StepFrames(5, 0.02f);
    EXPECT_THAT(Texts(), ElementsAre("Ground exit Ball", "Ball exit Ground")) << "once, while it flies";
    g_contacts.clear();
    // Even a bounce that lost no speed would land after 2 * 7 / 9.81 = 1.43 s, within the 2 s
    // allowed.
    ASSERT_TRUE(StepUntil([] { return !g_contacts.empty(); }, 100, 0.02f)) << "and lands again";
    EXPECT_THAT(Texts(), ElementsAre("Ground enter Ball", "Ball enter Ground"));
}

TEST_F(ContactTest, RestingBodyStaysEveryStepAndTriggersMakeNoContacts) {
    SceneObject& box = MakeObject("Crate", {0, 0.5f, 0});
    box.AddComponent<BoxCollider>();
    box.AddComponent<Rigidbody>();
    auto& stays = box.AddComponent<StayCounter>();
    SceneObject& zone = MakeObject("Zone", {0, 0, 0});
    // The zone overlaps both the ground and the crate. The ground carries a recorder, so a contact
    // wrongly made with the trigger would show up in the texts.
    zone.AddComponent<BoxCollider>().SetSize({3, 3, 3});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    StepFrames(2, 0.02f);
    // The first steps may hold the enter as well as stays, so the count is taken here and only the
    // growth over the next ten steps is exact.
    const int before = stays.Stays;
    EXPECT_GE(before, 1);
    StepFrames(10, 0.02f);
    EXPECT_EQ(stays.Stays, before + 10) << "one stay per step";
    for (const Event& e : g_contacts) EXPECT_EQ(e.Text.find("Zone"), std::string::npos) << e.Text;
}

TEST_F(ContactTest, BodyDestroyedOrDisabledDuringContactEndsItOnce) {
    SceneObject& ball = Ball({0, 0.5f, 0});
    SceneObject& other = Ball({3, 0.5f, 0});
    StepFrames(3, 0.02f);
    // Both balls have the same name, so the two contacts give the same pair of texts twice.
    ASSERT_THAT(Texts(),
                ElementsAre("Ground enter Ball", "Ball enter Ground", "Ground enter Ball", "Ball enter Ground"));
    g_contacts.clear();
    Destroy(ball);
    StepFrames(1, 0.02f);
    EXPECT_THAT(Texts(), ElementsAre("Ground exit Ball")) << "the survivor hears it; the destroyed object does not";
    g_contacts.clear();
    StepFrames(5, 0.02f);
    EXPECT_THAT(Texts(), IsEmpty()) << "once";

    other.GetComponent<SphereCollider>()->SetEnabled(false);
    // Checked with no step in between: disabling the collider itself delivers the exits, and the
    // ball, still alive, hears its own. The order is also the reverse of a stepped exit, with the
    // ball first.
    EXPECT_THAT(Texts(), ElementsAre("Ball exit Ground", "Ground exit Ball")) << "at once, on both objects";
    g_contacts.clear();
    StepFrames(5, 0.02f);
    EXPECT_THAT(Texts(), IsEmpty());

    // Switching detection off (a ragdoll bone) ends the contact at the next step.
    other.GetComponent<SphereCollider>()->SetEnabled(true);
    StepFrames(2, 0.02f);
    EXPECT_THAT(Texts(), ElementsAre("Ground enter Ball", "Ball enter Ground"));
    g_contacts.clear();
    other.GetComponent<Rigidbody>()->SetDetectCollisions(false);
    StepFrames(1, 0.02f);
    EXPECT_THAT(Texts(), ElementsAre("Ground exit Ball", "Ball exit Ground"));
}

TEST_F(ContactTest, OnlyLiveListenersHearAndTheEngineCountsThem) {
    const Platform::Engine& engine = Platform::Engine::Current();
    // The fixture's constructor makes the ground before the test adds anything, so it is the first
    // root.
    auto& groundEar =
        *Platform::Engine::Current().ActiveScene().Roots()[0]->GetObject().GetComponent<ContactRecorder>();
    SceneObject& crate = MakeObject("Crate", {0, 0.5f, 0});
    crate.AddComponent<BoxCollider>();
    crate.AddComponent<Rigidbody>();
    // Only the ground's recorder counts; the crate has colliders and a body but no component that
    // listens.
    EXPECT_EQ(engine.CollisionListenerCount(), 1);

    groundEar.SetEnabled(false);
    EXPECT_EQ(engine.CollisionListenerCount(), 0);
    StepFrames(5, 0.02f);
    EXPECT_THAT(Texts(), IsEmpty()) << "a disabled component hears nothing";

    groundEar.SetEnabled(true);
    StepFrames(1, 0.02f);
    EXPECT_THAT(Texts(), ElementsAre("Ground enter Crate")) << "a listener enabled during a contact hears it begin";
    g_contacts.clear();

    auto& stays = crate.AddComponent<StayCounter>();
    EXPECT_EQ(engine.CollisionListenerCount(), 2);
    StepFrames(2, 0.02f);
    // The counter joined a contact already under way and still gets a stay in each of the two
    // steps.
    EXPECT_EQ(stays.Stays, 2);
    crate.SetActive(false);
    // Deactivating the crate takes its counter out of the number and ends the contact without
    // waiting for a step.
    EXPECT_EQ(engine.CollisionListenerCount(), 1);
    EXPECT_THAT(Texts(), ElementsAre("Ground exit Crate"));
    crate.SetActive(true);
    EXPECT_EQ(engine.CollisionListenerCount(), 2);
    Destroy(stays);
    EXPECT_EQ(engine.CollisionListenerCount(), 1) << "destroyed: no longer live at once";
    Destroy(groundEar.GetObject());
    EXPECT_EQ(engine.CollisionListenerCount(), 0);
    // Nothing is expected of these steps except that they run with the ground destroyed and no
    // listener left.
    StepFrames(2, 0.02f);
}

// Destroys whatever it touches.
class Crusher : public Component {
public:
    int Entered = 0;
    int Exited = 0;
    void OnCollisionEnter(const Collision& c) override {
        ++Entered;
        // The other body is destroyed while the step's contacts are still being reported, with
        // further zombies possibly waiting in the same round.
        Destroy(c.Other->GetObject());
    }
    void OnCollisionExit(const Collision&) override { ++Exited; }
};

TEST_F(ContactTest, EnterCallbackMayDestroyTheOtherBody) {
    SceneObject& roller = MakeObject("Roller", {0, 0.5f, 0});
    // The top face is at y = 1 and reaches from x = -2 to 2, under all three zombies at x = -1, 0
    // and 1.
    roller.AddComponent<BoxCollider>().SetSize({4, 1, 1});
    roller.AddComponent<Rigidbody>().SetKinematic(true);
    auto& crusher = roller.AddComponent<Crusher>();
    for (int i = 0; i < 3; ++i) {
        SceneObject& zombie = MakeObject("Zombie", {-1.f + float(i), 1.5f, 0});
        zombie.AddComponent<CapsuleCollider>();
        zombie.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
    }
    StepFrames(10, 0.02f);
    // Exactly three also means that the roller got no enter for the ground beneath it, which the
    // crusher would have destroyed.
    EXPECT_EQ(crusher.Entered, 3);
    EXPECT_EQ(crusher.Exited, 3) << "each crushed body left once";
}

// Static colliders rest between steps, so that a sleeping body on the ground costs nothing; one
// that joins or moves still meets a sleeping body it now touches.
TEST_F(ContactTest, SleepingBodyMeetsAStaticColliderThatJoinsOrMovesOntoIt) {
    SceneObject& ball = Ball({0, 3, 0});
    Rigidbody& body = *ball.GetComponent<Rigidbody>();
    // Put to sleep before the first step, the ball hangs at y = 3 instead of falling, so only the
    // ledge's own changes can bring about a contact.
    body.Sleep();
    StepFrames(2, 0.02f);
    ASSERT_TRUE(body.IsSleeping());
    ASSERT_THAT(Texts(), IsEmpty());

    // The ledge's top is at 2.4 + 0.1 = 2.5, exactly the bottom of the ball at 3 - 0.5.
    SceneObject& ledge = MakeObject("Ledge", {0, 2.4f, 0});
    ledge.AddComponent<BoxCollider>().SetSize({2, 0.2f, 2});
    ledge.AddComponent<ContactRecorder>();
    StepFrames(1, 0.02f);
    EXPECT_THAT(Texts(), UnorderedElementsAre("Ledge enter Ball", "Ball enter Ledge")) << "joined";
    g_contacts.clear();

    ledge.GetTransform().SetPosition({5, 2.4f, 0});
    StepFrames(1, 0.02f);
    EXPECT_THAT(Texts(), UnorderedElementsAre("Ledge exit Ball", "Ball exit Ledge")) << "moved away";
    g_contacts.clear();
    ledge.GetTransform().SetPosition({0, 2.4f, 0});
    StepFrames(3, 0.02f);
    EXPECT_THAT(Texts(), UnorderedElementsAre("Ledge enter Ball", "Ball enter Ledge")) << "moved back, once";
    // Meeting a static collider reports the contact but does not wake the body.
    EXPECT_TRUE(body.IsSleeping());
}

}  // namespace
