// Level: the root component of every level scene. On its first frame it counts the level's zombies,
// hands the count to the progression, builds the level's navigation surface with the level's crowd
// tuning and tells the world once its scene is registered as loaded. It also names the loot its
// zombies drop. While it plays it keeps the crowd's focus on the vehicle and puts a vehicle that
// fell off the level, or hangs off its edge with no ground under it, back on the platform.
#pragma once

#include "core/runtime/pools/PoolEnums.h"
#include "platform/loop/Routine.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Crushline {

class Player;

class Level : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_botsContainer", &Level::_botsContainer)
            .Field("_moneyPoolType", &Level::_moneyPoolType)
            .Field("_crowdStepInterval", &Level::_crowdStepInterval)
            .Field("_crowdFarDistance", &Level::_crowdFarDistance)
            .Field("_crowdFarQueryRadii", &Level::_crowdFarQueryRadii)
            .Field("_crowdOnWorker", &Level::_crowdOnWorker)
            .Field("_vehicleFallHeight", &Level::_vehicleFallHeight)
            .Field("_vehicleUnsupportedSeconds", &Level::_vehicleUnsupportedSeconds);
    }

    /// The number of zombies under parent: each direct child (inactive ones too) that carries a Bot
    /// counts once and is not looked into; other children are searched in turn.
    [[nodiscard]] static int FindBot(const Platform::Transform& parent);

    /// The root of the level's zombies.
    [[nodiscard]] Platform::SceneObject* BotsContainer() const { return _botsContainer.Get(); }
    /// The loot pool the world's money dropper uses while this level plays.
    [[nodiscard]] Core::PoolEnums::Money MoneyPoolType() const { return _moneyPoolType; }

    /// The crowd tuning this level asks for: updates every `_crowdStepInterval` physics steps, agents
    /// farther than `_crowdFarDistance` from the vehicle without avoidance sampling (0: all sample)
    /// and looking `_crowdFarQueryRadii` of their radii round them for neighbours and walls, and the
    /// update on a worker thread when `_crowdOnWorker` is set.
    [[nodiscard]] Platform::NavCrowdSettings CrowdSettings() const;

    /// A vehicle whose body is below this height (m) has left the level for good.
    [[nodiscard]] float VehicleFallHeight() const { return _vehicleFallHeight; }
    /// A vehicle with no ground collider anywhere below its centre for this long (game s) is put
    /// back too: caught on an open edge, it would otherwise hang there above the fall height.
    [[nodiscard]] float VehicleUnsupportedSeconds() const { return _vehicleUnsupportedSeconds; }

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    Platform::Routine WaitSceneLoaded();
    void PutVehicleBack(Player& player, const char* why);

    Platform::Ref<Platform::SceneObject> _botsContainer;
    Core::PoolEnums::Money _moneyPoolType = Core::PoolEnums::Money::Bone;
    int _crowdStepInterval = 1;
    float _crowdFarDistance = 0.f;
    // Far zombies off screen need not keep their distance from others far ahead of them.
    float _crowdFarQueryRadii = 4.f;
    bool _crowdOnWorker = false;
    float _vehicleFallHeight = -3.f;
    float _vehicleUnsupportedSeconds = 1.5f;
    // How long the vehicle has been without ground below it (game s).
    float _vehicleUnsupportedFor = 0.f;
};

}  // namespace Crushline
