// Player root: the pickup scan (skips colliders without loot, ends at the first refusal, the
// magnet's reach), the near-car box telling each zombie once each way, the houses' trigger
// interaction, and placing the vehicle (trails cleared, held until the level has loaded).
#include "game/loot/CollectableContainer.h"
#include "game/loot/ICollectable.h"
#include "game/loot/IInteractable.h"
#include "game/vehicle/CarMover.h"
#include "game/vehicle/Player.h"
#include "game/vehicle/SimpleWheels.h"
#include "game/world/WorldManager.h"
#include "platform/loop/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/TrailRenderer.h"
#include "tests/game/vehicle/VehicleFixture.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace {

using namespace Platform;
using namespace Crushline;
using Testing::FixedSlowBot;

// The methods are empty because the tests look at which loot is offered, not at what happens to
// it. As nothing removes an accepted piece, it stays in the scene and can be offered again in the
// next step.
class TestLoot : public Component, public ICollectable {
public:
    void LocalJump(Transform&, Vec3, float, float, std::function<void(ICollectable&)>) override {}
    void Collect(Transform&, float, Vec3, std::function<void(ICollectable&)>) override {}
    void Sell(Transform&, std::function<void(int)>) override {}
};

/// A cargo that takes `Room` pickups and then refuses, recording every offer.
class TestCargo : public CollectableContainer {
public:
    int Room = 0;
    std::vector<std::string> Offered;
    // The name is recorded before the room is checked, so a refused offer is listed too. The
    // reference cast throws for a collectable that is not a TestLoot.
    bool Pickup(ICollectable& collectable, bool) override {
        Offered.push_back(dynamic_cast<TestLoot&>(collectable).Name());
        if (Room == 0) return false;
        --Room;
        return true;
    }
};

// Keeps the calls in order, so a test can tell one start followed by one stop from repeats or a
// reversed pair.
class TestHouse : public Component, public IInteractable {
public:
    std::vector<std::string> Calls;
    void StartInteract() override { Calls.push_back("start"); }
    void StopInteract() override { Calls.push_back("stop"); }
};

// The same unchecked access by name as in the car tests: T has to match the field's type exactly.
template <class T, class C>
T& FieldOf(C& component, const char* name) {
    return *static_cast<T*>(TypeRegistry::Of<C>().FindField(name)->Access(&component));
}

// The fixture builds a player car with a solid box, a larger trigger volume, a recording cargo and
// a near-car box. Tests place loot, bots or houses around it, or raise a level change on the
// world, and check what the player passes on.
class PlayerTest : public Testing::VehicleTest {
protected:
    PlayerTest() {
        Time::SetFixedDeltaTime(0.02f);
        // There is no ground in this fixture, so gravity is off to keep loot scans and trigger
        // tests at fixed places. The last test turns it back on.
        PhysicsWorld::Instance().SetGravity({0, 0, 0});
        car = &SceneObject::Create("Player");
        car->SetLayer(Layers::NameToLayer("Player"));
        auto& body = car->AddComponent<Rigidbody>();
        body.SetUseGravity(false);
        car->AddComponent<BoxCollider>().SetSize({2, 1, 3});
        SceneObject& trigger = SceneObject::Create("Trigger", &car->GetTransform());
        auto& volume = trigger.AddComponent<BoxCollider>();
        volume.SetTrigger(true);
        volume.SetSize({2.5f, 2, 4});
        mover = &car->AddComponent<CarMover>();
        SceneObject& set = SceneObject::Create("Wheels", &car->GetTransform());
        set.AddComponent<SimpleWheels>();
        // The trail hangs below the wheel set listed in the mover, which is how the level change
        // test can check that trails under the wheels are cleared.
        trail = &SceneObject::Create("Trail", &set.GetTransform()).AddComponent<TrailRenderer>();
        FieldOf<std::vector<Ref<SceneObject>>>(*mover, "_upgradeWheels") = {set};
        cargo = &SceneObject::Create("Cargo", &car->GetTransform()).AddComponent<TestCargo>();
        player = &car->AddComponent<Player>();
        FieldOf<Ref<CollectableContainer>>(*player, "_boneContainer") = *cargo;
        FieldOf<float>(*player, "_pickupCollectableRadius") = 2.5f;
        player->BotNearCarDetector().Setup(*car, {0, 0, 1}, {6, 2, 8}, {"Bot"});
        // The world root only as the source of level changes: its own start stays off.
        world = &SceneObject::Create("World").AddComponent<WorldManager>();
        world->SetEnabled(false);
        player->Init();
    }
    // Loot is a trigger sphere on the Collectable layer. Its radius of 0.2 adds to its reach: a
    // piece 3 units away begins at 2.8, still outside the authored pickup radius of 2.5.
    TestLoot& MakeLoot(const std::string& name, Vec3 position) {
        SceneObject& o = SceneObject::Create(name);
        o.SetLayer(Layers::NameToLayer("Collectable"));
        o.GetTransform().SetPosition(position);
        auto& sphere = o.AddComponent<SphereCollider>();
        sphere.SetTrigger(true);
        sphere.SetRadius(0.2f);
        return o.AddComponent<TestLoot>();
    }
    WorldManager* world = nullptr;
    SceneObject* car = nullptr;
    CarMover* mover = nullptr;
    TrailRenderer* trail = nullptr;
    TestCargo* cargo = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerTest, TheScanSkipsCollidersWithoutLootAndEndsAtTheFirstRefusal) {
    SceneObject& plain = SceneObject::Create("Plain");  // in reach, on the layer, no loot
    plain.SetLayer(Layers::NameToLayer("Collectable"));
    plain.AddComponent<SphereCollider>().SetRadius(0.2f);
    MakeLoot("A", {1, 0, 0});
    MakeLoot("B", {0, 0, 1});
    MakeLoot("C", {-1, 0, 0});
    MakeLoot("Far", {0, 0, 3});
    // With room for one, A is taken and brings Room to 0, then B is recorded and refused, which
    // ends the scan. A second physics step would start a new scan and lengthen the list, so just
    // one is run.
    cargo->Room = 1;
    StepFrames(1, 0.02f);  // one physics step
    EXPECT_THAT(cargo->Offered, ::testing::ElementsAre("A", "B")) << "C is not offered in the step B was refused";
}

TEST_F(PlayerTest, TheMagnetsReachReplacesTheAuthoredOneWhileItLasts) {
    MakeLoot("Near", {0, 0, 2});
    MakeLoot("Far", {0, 0, 6});
    cargo->Room = 100;
    player->SetOverridePickupCollactableRadius(7.f);
    StepFrames(1, 0.02f);  // one physics step
    EXPECT_THAT(cargo->Offered, ::testing::ElementsAre("Near", "Far"));
    // Both pieces are still lying there, as accepting them does not remove them. The list is
    // cleared so that it shows the next scan alone.
    cargo->Offered.clear();
    player->SetOverridePickupCollactableRadius(std::nullopt);
    StepFrames(1, 0.02f);
    EXPECT_THAT(cargo->Offered, ::testing::ElementsAre("Near"));
}

TEST_F(PlayerTest, AZombieInTheNearBoxIsToldOnceWhenItEntersAndOnceWhenItLeaves) {
    FixedSlowBot& bot = MakeBot("Z", {0, 0, 20});
    StepFrames(2);
    bot.GetTransform().SetPosition({1, 0, 2});
    StepFrames(5);
    // NearCalls counts messages in both directions, so it reads 1 after entering and 2 after
    // leaving. The five frames on each side would expose a message repeated every frame.
    EXPECT_EQ(bot.NearCalls, 1);
    EXPECT_TRUE(bot.IsNearPlayer());
    bot.GetTransform().SetPosition({1, 0, 20});
    StepFrames(5);
    EXPECT_EQ(bot.NearCalls, 2);
    EXPECT_FALSE(bot.IsNearPlayer());
}

TEST_F(PlayerTest, OnlyTaggedCollidersWithAnInteractableStartAndStopInteraction) {
    auto makeHouse = [](const std::string& name, Vec3 at, bool tagged) -> TestHouse& {
        SceneObject& o = SceneObject::Create(name);
        if (tagged) o.SetTag("Interactable");
        o.GetTransform().SetPosition(at);
        o.AddComponent<BoxCollider>().SetTrigger(true);
        return o.AddComponent<TestHouse>();
    };
    TestHouse& house = makeHouse("House", {0, 0, 20}, true);
    TestHouse& untagged = makeHouse("Shed", {0, 0, 20}, false);
    // The sign has the tag but no interactable. It has no calls to check; it is there so the
    // player meets such a collider and must get past it.
    SceneObject& taggedOnly = SceneObject::Create("Sign");
    taggedOnly.SetTag("Interactable");
    taggedOnly.GetTransform().SetPosition({0, 0, 20});
    taggedOnly.AddComponent<BoxCollider>().SetTrigger(true);
    StepFrames(2);
    // All three objects share this spot, so one visit meets them together. The frames after each
    // move give the physics time to report the trigger's entry and exit.
    player->SetTransform({0, 0, 20}, Rotations::Identity());
    StepFrames(3);
    player->SetTransform({0, 0, 0}, Rotations::Identity());
    StepFrames(3);
    EXPECT_THAT(house.Calls, ::testing::ElementsAre("start", "stop"));
    EXPECT_TRUE(untagged.Calls.empty());
}

TEST_F(PlayerTest, ALevelChangePutsTheVehicleAtTheOriginAndClearsTheWheelsTrails) {
    car->GetTransform().SetRotation(Rotations::Euler(0, 70, 0));
    for (int i = 0; i < 5; ++i) {
        car->GetTransform().Translate({0, 0, 1});
        StepFrames(1);
    }
    // Driving must have left a real trail first, otherwise finding it empty afterwards would prove
    // nothing.
    ASSERT_GT(trail->Points().size(), 1u);
    world->OnChangedLevel();
    // Trail, position and rotation are checked before another frame runs, so the reset must be
    // complete when OnChangedLevel returns. The two steps that follow show that the body does not
    // pull the car back to its old place.
    EXPECT_TRUE(trail->Points().empty());
    EXPECT_EQ(car->GetTransform().Position(), Vec3(0.f));
    EXPECT_NEAR(Rotations::Angle(car->GetTransform().Rotation(), Rotations::Identity()), 0.f, 1e-3f);
    StepFrames(2, 0.02f);
    EXPECT_NEAR(Distance(car->GetComponent<Rigidbody>()->Position(), Vec3(0.f)), 0.f, 1e-3f) << "the body followed";
}

TEST_F(PlayerTest, ALevelChangeHoldsTheCarUntilTheLevelHasLoaded) {
    // No ground here, as before a level's scene arrives: a car let go falls at once.
    PhysicsWorld::Instance().SetGravity({0, -9.81f, 0});
    world->OnChangedLevel();
    EXPECT_TRUE(mover->IsHeld());
    // This covers 0.5 s, in which a car let go at 9.81 a second would drop almost 5 units. A frame
    // of 0.05 s holds two or three fixed steps, so the hold must work in each of them.
    StepFrames(10, 0.05f);  // several physics steps a frame, as at a low frame rate
    EXPECT_NEAR(Distance(car->GetComponent<Rigidbody>()->Position(), Vec3(0.f)), 0.f, 1e-3f)
        << "held at the origin while the level loads";

    player->LevelLoaded();
    EXPECT_FALSE(mover->IsHeld());
    StepFrames(5, 0.05f);
    // In 0.25 s the constant fall speed gives about 2.45 units, well past the limit. Falling from
    // rest under ordinary acceleration would give about 0.3 and fail.
    EXPECT_LT(car->GetComponent<Rigidbody>()->Position().y, -1.f) << "let go, it falls by its own gravity again";
}

}  // namespace
