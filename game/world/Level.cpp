/*
 * Starts a level and watches the vehicle while it plays. OnStart hands the zombie count to the
 * world's progression, sets up the shared navigation surface and starts a routine that waits for
 * the scene before telling the world. Each physics step then moves the crowd's focus to the
 * vehicle and tests it for a fall or for missing ground; both cases end in PutVehicleBack. The
 * world and its progression must exist before OnStart, which throws without them.
 */
#include "game/world/Level.h"

#include "core/runtime/scenes/LevelsTreeController.h"
#include "core/runtime/scenes/SceneManager.h"
#include "game/vehicle/Player.h"
#include "game/world/WorldManager.h"
#include "game/zombies/Bot.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Layers.h"
#include "platform/physics/PhysicsWorld.h"

#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::Level);

namespace Crushline {

// A container with two zombies and a plain group of three gives 2 + 3 = 5. A Bot on parent itself
// is not counted, as only children are tested.
int Level::FindBot(const Platform::Transform& parent) {
    int sum = 0;
    for (const Platform::Transform* child : parent.Children()) {
        if (child->GetObject().GetComponent<Bot>())
            ++sum;
        else
            sum += FindBot(*child);
    }
    return sum;
}

void Level::OnStart() {
    Platform::SceneObject* container = _botsContainer.Get();
    if (!container) throw std::runtime_error("Level: _botsContainer is not set on " + Path());
    WorldManager* world = WorldManager::Instance();
    Crushline::LevelProgression* progression = world ? world->LevelProgression() : nullptr;
    if (!progression) throw std::runtime_error("Level: no world with a level progression for " + Path());
    // The count, no kills, the bar set at once, the map house locked.
    progression->SetLevelValues(FindBot(container->GetTransform()));
    // The dropper is optional, unlike the progression: without one the level still starts.
    if (Crushline::MoneyDropper* dropper = world->MoneyDropper()) dropper->SetPoolType(_moneyPoolType);
    Platform::NavSurface::Instance().SetCrowdSettings(CrowdSettings());
    if (!Platform::NavSurface::Instance().BuildFromScene())
        Platform::Log::Warning("Level: no navigation surface for {}; zombies will stand still", Path());
    (void)StartRoutine(WaitSceneLoaded());
}

Platform::NavCrowdSettings Level::CrowdSettings() const {
    Platform::NavCrowdSettings settings;
    settings.StepInterval = _crowdStepInterval;
    // At 0 or below, the far fields keep the defaults of NavCrowdSettings, so a set
    // _crowdFarQueryRadii has no effect on its own.
    if (_crowdFarDistance > 0.f) {
        settings.FarDistance = _crowdFarDistance;
        settings.FarAvoidance = Platform::NavAvoidance::None;
        settings.FarQueryRadii = _crowdFarQueryRadii;
    }
    settings.Update = _crowdOnWorker ? Platform::NavCrowdUpdate::Worker : Platform::NavCrowdUpdate::Inline;
    return settings;
}

void Level::OnPhysicsStep() {
    WorldManager* world = WorldManager::Instance();
    Player* player = world ? world->Player() : nullptr;
    if (!player) return;
    Platform::Rigidbody* body = player->Rigidbody();
    const Platform::Vec3 position = body ? body->Position() : player->GetTransform().Position();
    Platform::NavSurface::Instance().SetFocusPoint(position);
    // Off an open edge there is nothing to drive back onto: the vehicle starts again on the platform.
    if (position.y < _vehicleFallHeight) {
        PutVehicleBack(*player, "fell off");
        return;
    }
    // Held while a level loads, the vehicle has no ground under it by design.
    const Crushline::CarMover* mover = player->CarMover();
    if (mover && mover->IsHeld()) {
        // Clearing the time here keeps a hold from counting: after release the vehicle gets the
        // full allowance again.
        _vehicleUnsupportedFor = 0.f;
        return;
    }
    const uint32_t groundMask = Platform::Layers::GetMask({"Ground"});
    // The ray starts one up-vector above the vehicle's position, so ground level with that
    // position is still in front of it. Triggers are ignored because they do not hold a vehicle
    // up.
    const bool overGround = Platform::PhysicsWorld::Instance()
                                .Raycast(position + Platform::Vectors::Up, Platform::Vectors::Down,
                                         Platform::PhysicsWorld::Unlimited, groundMask, Platform::QueryTriggers::Ignore)
                                .has_value();
    // Only an unbroken stretch counts. With the default 1.5 s, 1.4 s without ground, one step over
    // it and another 1.4 s without it leave the vehicle where it is.
    _vehicleUnsupportedFor = overGround ? 0.f : _vehicleUnsupportedFor + Platform::Time::DeltaTime();
    if (_vehicleUnsupportedFor > _vehicleUnsupportedSeconds) PutVehicleBack(*player, "hangs off the ground of");
}

void Level::PutVehicleBack(Player& player, const char* why) {
    Platform::Log::Info("Level: the vehicle {} {}; back on the platform", why, Path());
    // Both velocities are cleared, or the vehicle would arrive on the platform still carrying the
    // speed and spin of its fall.
    if (Platform::Rigidbody* body = player.Rigidbody()) {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
    }
    // The platform is taken to be at the origin, so a level needs ground there; otherwise the
    // vehicle drops again and is put back over and over.
    player.SetTransform({0, 0, 0}, Platform::Rotations::Identity());
    _vehicleUnsupportedFor = 0.f;
}

void Level::OnDestroy() {
    // The surface is reached through a shared instance, so the focus is cleared here rather than
    // left at this level's last vehicle position.
    Platform::NavSurface::Instance().SetFocusPoint(std::nullopt);
}

Platform::Routine Level::WaitSceneLoaded() {
    Core::LevelsTreeController* levels = Core::LevelsTreeController::Instance();
    Core::SceneManager* scenes = Core::SceneManager::Instance();
    Core::Levels::LevelNode* node = levels ? levels->CurrentLevelNode() : nullptr;
    if (!scenes || !node) throw std::runtime_error("Level: no scene service or level order");
    // The key is copied before the first wait, so the loop does not go back to the node in later
    // frames.
    const std::string key = node->SceneKey();
    while (!scenes->IsSceneLoaded(key)) co_await Platform::EndOfFrame{};
    // The world is looked up only after the wait, since a pointer taken before it could be stale
    // by now.
    if (WorldManager* world = WorldManager::Instance()) world->LevelLoaded();
}

}  // namespace Crushline
