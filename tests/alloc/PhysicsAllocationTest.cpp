// Steady physics allocates nothing: steps with trigger pairs and contacts standing and changing,
// and the buffer forms of the queries.
#include "tests/alloc/AllocationCounter.h"

#include "tests/platform/physics/PhysicsFixture.h"

#include <span>
#include <vector>

namespace {

using namespace Platform;

// Hears every contact and trigger, as game code would.
class Listener : public Component {
public:
    int Events = 0;
    void OnTriggerEnter(Collider&) override { ++Events; }
    void OnTriggerExit(Collider&) override { ++Events; }
    void OnCollisionEnter(const Collision&) override { ++Events; }
    void OnCollisionStay(const Collision&) override { ++Events; }
    void OnCollisionExit(const Collision&) override { ++Events; }
};

class PhysicsAllocationTest : public Testing::PhysicsTest {};

TEST_F(PhysicsAllocationTest, StepsWithContactsAndTriggersAndBufferQueriesAllocateNothing) {
    MakeGround();
    SceneObject& zone = MakeObject("Zone", {0, 0.5f, 0});
    zone.AddComponent<BoxCollider>().SetSize({20, 1, 6});
    zone.GetComponent<BoxCollider>()->SetTrigger(true);
    auto& zoneEvents = zone.AddComponent<Listener>();
    // A row of balls dropped again every 50 steps: they fall into the zone and onto the ground,
    // so trigger pairs and contacts begin and end in every cycle.
    std::vector<Rigidbody*> balls;
    std::vector<Listener*> ballEvents;
    for (int i = 0; i < 8; ++i) {
        SceneObject& o = MakeObject("Ball", {-8.f + float(i) * 2.f, 3, 0});
        o.AddComponent<SphereCollider>().SetRadius(0.5f);
        balls.push_back(&o.AddComponent<Rigidbody>());
        ballEvents.push_back(&o.AddComponent<Listener>());
    }
    std::vector<Collider*> found(64);
    std::vector<RaycastHit> hits(16);
    auto frame = [&](int i) {
        if (i % 50 == 0)
            for (Rigidbody* b : balls) {
                b->GetTransform().SetPosition({b->GetTransform().Position().x, 3, 0});
                b->SetVelocity({0, 0, 0});
            }
        StepFrames(1, 0.02f);
        (void)World().OverlapSphere({0, 0.5f, 0}, 4.f, std::span(found));
        (void)World().OverlapBox({0, 0.5f, 0}, {4, 1, 4}, Quat{1, 0, 0, 0}, std::span(found));
        (void)World().RaycastAll({-20, 0.5f, 0}, {1, 0, 0}, std::span(hits));
        (void)World().Raycast({0, 10, 0}, {0, -1, 0});
        (void)World().SphereCast({0, 10, 0}, 0.5f, {0, -1, 0});
    };
    for (int i = 0; i < 100; ++i) frame(i);  // two cycles: the lists grow to their size
    const int zoneBefore = zoneEvents.Events, ballBefore = ballEvents[0]->Events;
    for (int i = 100; i < 400; ++i) {
        Testing::AllocationScope scope;
        frame(i);
        EXPECT_EQ(scope.Count(), 0u) << "frame " << i;
    }
    EXPECT_GT(zoneEvents.Events, zoneBefore + 5) << "trigger pairs changed while counted";
    EXPECT_GT(ballEvents[0]->Events, ballBefore + 5) << "contacts changed while counted";
}

}  // namespace
