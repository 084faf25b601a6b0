// A headless world for zombie tests: ground on the "Ground" layer, the frame dispatcher for timers,
// the real pools of the content (effects), a level progression that counts kills, a player object
// and zombies built in code the way the templates build them.
#pragma once

#include "core/runtime/pools/PoolsContainer.h"
#include "core/runtime/pools/PoolsManager.h"
#include "core/runtime/timers/MonoUpdator.h"
#include "game/world/LevelProgression.h"
#include "game/zombies/Bot.h"
#include "game/zombies/PhysicsMaterialsContainer.h"
#include "game/zombies/SetBotPath.h"
#include "game/zombies/SimpleZombie.h"
#include "game/zombies/ZombieData.h"
#include "platform/anim/AnimationStateMachine.h"
#include "platform/content/Resources.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "tests/support/EngineTest.h"

#include <memory>

namespace Testing {

// Sets up pools, ground, player, progression, materials and zombie values in its constructor, so a
// test only has to place zombies with MakeZombie and step frames. Each zombie receives pointers to
// the fixture's one data block, one state machine and the same world objects, so all zombies of a
// test share them. The two effect helpers read the pools' active items to show what the zombies
// have spawned.
class ZombieTest : public EngineTest {
protected:
    ZombieTest() {
        // Drops an instance left by an earlier test before this one's manager is created and
        // filled.
        Core::PoolsManager::ResetInstanceForTests();
        Platform::SceneObject::Create("MonoUpdator").AddComponent<Core::MonoUpdator>();
        pools = &Platform::SceneObject::Create("PoolsManager").AddComponent<Core::PoolsManager>();
        pools->Init(nullptr, Platform::Resources::LoadAll<Core::Settings::PoolsContainer>("Core"));

        Platform::SceneObject& ground = Platform::SceneObject::Create("Ground");
        ground.SetLayer(Platform::Layers::NameToLayer("Ground"));
        // The box is 1 high and centred at -0.5, so its top lies at y = 0 and a zombie placed at
        // height 0 stands on it. It reaches 20 units from the origin along x and z.
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<Platform::BoxCollider>().SetSize({40, 1, 40});
        groundObject = &ground;

        player = &Platform::SceneObject::Create("Player");
        // Far outside the detection radius of 5 set below for a zombie near the origin, so a test
        // has to bring the two together before the player can be noticed.
        player->GetTransform().SetPosition({0, 0, 30});
        platform = &Platform::SceneObject::Create("StartPlatform");
        progression = &Platform::SceneObject::Create("LevelProgression").AddComponent<Crushline::LevelProgression>();
        progression->SetLevelValues(100);
        materials = &Platform::SceneObject::Create("Materials").AddComponent<Crushline::PhysicsMaterialsContainer>();
        // The two frictions differ clearly, 0.8 against 0, so a test can tell which material a
        // collider carries.
        grip.Friction = 0.8f;
        ice.Friction = 0.f;
        materials->SetMaterial(Core::PhysicsMaterialKey::Zombie, &grip);
        materials->SetMaterial(Core::PhysicsMaterialKey::ZombieNoFriction, &ice);

        data.HP = 100;
        data.Resist = 1.f;
        data.RadiusPlayerDetect = 5.f;
        data.MovementSpeed = 2.f;
        data.SlowDownCarMultiplier = {0.2f, 0.6f};
        data.InvulnerabilityTime = 0.2f;
        // Must exist before the first MakeZombie, which passes its raw pointer to the animator.
        machine = MakeMachine();
    }
    ~ZombieTest() override { Core::PoolsManager::ResetInstanceForTests(); }

    // The machine has a single state and no transitions, so parameters can be set and read back
    // while the animator stays in Idle. OnGround is the one parameter that starts true, matching a
    // zombie that begins on its feet.
    static std::unique_ptr<Platform::AnimationStateMachine> MakeMachine() {
        using P = Platform::AnimatorParameterType;
        auto m = std::make_unique<Platform::AnimationStateMachine>();
        m->SetName("Zombie");
        m->Parameters = {{"Idle", P::Trigger},
                         {"Movement", P::Bool},
                         {"Fallen", P::Bool},
                         {"StandUp", P::Bool},
                         {"OnGround", P::Bool, 0, 0, true},
                         {"NearPlayer", P::Bool}};
        Platform::AnimatorState idle;
        idle.Name = "Idle";
        m->States = {idle};
        return m;
    }

    /// A zombie standing at `position`, started by the next frame.
    Crushline::Bot& MakeZombie(Platform::Vec3 position, Core::ZombieType type = Core::ZombieType::Simple,
                               bool gravity = true) {
        Platform::SceneObject& o = Platform::SceneObject::Create("Zombie");
        o.SetLayer(Platform::Layers::NameToLayer("Bot"));
        o.GetTransform().SetPosition(position);
        auto& body = o.AddComponent<Platform::Rigidbody>();
        // Without gravity a zombie placed in the air stays at its height instead of dropping to
        // the ground.
        body.SetUseGravity(gravity);
        // Keeps physics from tipping the capsule over when it is pushed or lands.
        body.SetFreezeRotation(true, true, true);
        auto& capsule = o.AddComponent<Platform::CapsuleCollider>();
        // Lifts the capsule by 1, so that the object's position marks the feet and not the middle
        // of the body.
        capsule.SetCenter({0, 1, 0});
        capsule.SetRadius(0.4f);
        auto& animator = o.AddComponent<Platform::Animator>();
        animator.SetStateMachine(machine.get());
        auto& agent = o.AddComponent<Platform::NavAgent>();
        auto& path = o.AddComponent<Crushline::SetBotPath>();
        auto& bot = o.AddComponent<Crushline::SimpleZombie>();
        bot.EditorSetup(type, &animator, &body, &capsule, &agent, &path, &data);
        // The world is handed over before any frame runs, so it is in place when the zombie
        // starts.
        bot.SetWorld({player, platform, progression, materials});
        return bot;
    }

    [[nodiscard]] size_t ActiveEffects(Core::PoolEnums::FX_Zombies key) {
        return pools->GetPool(key).ActiveItems().Size();
    }
    // Returns null both when no effect is active and when several are, so a non-null result also
    // proves that exactly one was spawned and is still out of its pool.
    [[nodiscard]] Platform::SceneObject* OnlyEffect(Core::PoolEnums::FX_Zombies key) {
        const auto& items = pools->GetPool(key).ActiveItems();
        return items.Size() == 1 ? items.Items().front().Get() : nullptr;
    }

    Core::PoolsManager* pools = nullptr;
    Platform::SceneObject* groundObject = nullptr;
    Platform::SceneObject* player = nullptr;
    Platform::SceneObject* platform = nullptr;
    Crushline::LevelProgression* progression = nullptr;
    Crushline::PhysicsMaterialsContainer* materials = nullptr;
    // Members and not constructor locals, because the materials container is given their
    // addresses.
    Platform::PhysicsMaterial grip, ice;
    Crushline::ZombieData data;
    std::unique_ptr<Platform::AnimationStateMachine> machine;
};

}  // namespace Testing
