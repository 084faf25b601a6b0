// CarMover: drives the player's vehicle. Every physics step it turns the car towards the joystick's
// direction and sets the body's velocity along the car's forward axis, scaled by the push and the
// current speed (base speed with speed upgrades, lowered while zombies are caught in the roller). The
// car falls at a constant speed by its own gravity. At the upgrade house it parks itself instead.
// It shows the wheel set of the speed level and feeds the shaker and the exhaust with the load.
#pragma once

#include "game/upgrades/UpgradeKeys.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Component.h"
#include "platform/physics/Rigidbody.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace Core {
class TouchData;
}

namespace Crushline {

class Bot;
class ExhaustSmoke;
class IWheels;
class Joystick;
class PlayerWeapon;
class Shaker;

class CarMover : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// Starts steering `rigidbody`: finds the gameplay joystick, listens to the roller, the touch
    /// service and the upgrade registry, and shows the wheel set of the saved speed level.
    void Init(Platform::Rigidbody& rigidbody);
    /// At the upgrade house (true, with its parking point) the car parks itself and ignores the
    /// joystick; false (no point) gives it back to the player. Stops the shaker either way.
    void SetUpgradeState(bool isUpgrading, Platform::SceneObject* point);

    /// While held the car stands where it is (no steering, no fall) and ignores the joystick: the
    /// player holds it from a level change until the level's ground has loaded, so that the car
    /// does not fall through the place where the ground will be.
    void SetHeld(bool held);
    [[nodiscard]] bool IsHeld() const { return _held; }

    /// The wheel set in use, or null before Init.
    [[nodiscard]] IWheels* UsingWheels() const;
    /// Current speed in world units per second: the upgraded speed, times the slow-down factor
    /// (not below `_minSlowDownMultiplier`) while the roller holds a zombie.
    [[nodiscard]] float Speed() const;
    [[nodiscard]] float UpgradedSpeedMovement() const { return _upgradedSpeedMovement; }
    [[nodiscard]] float SlowDownSpeedMultiplier() const { return _slowDownSpeedMultiplier; }
    [[nodiscard]] bool IsUpgrading() const { return _isUpgrading; }
    /// The horizontal velocity chosen in the last step.
    [[nodiscard]] Platform::Vec3 MovementVelocity() const { return _movementVelocity; }
    /// The load of the roller, 0 (no zombie) to 1 (at the lowest speed factor), as last computed.
    [[nodiscard]] float Load() const { return _load; }

    /// Tests: steer with this joystick instead of the gameplay screen's.
    void SetJoystick(Joystick* joystick);

    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void ChangedBotWeaponEntry(Bot& bot, bool isEntry);
    void BotAdded(Bot& bot) { ChangedBotWeaponEntry(bot, true); }
    void BotRemoved(Bot& bot) { ChangedBotWeaponEntry(bot, false); }
    void Touched(const Core::TouchData& touchData);
    void TouchReleased(const Core::TouchData& touchData);
    void SteeringStarted();
    void SteeringStopped();
    void Upgraded(UpgradeType upgradeType, std::optional<UpgradeKey> upgradeKey);
    // The wheels component of one wheel set, or null.
    [[nodiscard]] static IWheels* WheelsOf(Platform::SceneObject* set);
    void UpdateByUpgradeWheels();
    void MoveToFolowPoint();
    [[nodiscard]] float GetGravity() const;
    [[nodiscard]] bool IsSteeringHeld() const;

    Platform::Ref<PlayerWeapon> _weapon;
    float _startSpeedMovement = 9.f;
    float _upgradedSpeedMovement = 9.f;
    float _rotationSpeed = 0.1f;
    float _minSlowDownMultiplier = 0.3f;
    Platform::Ref<Shaker> _shaker;
    Platform::Ref<ExhaustSmoke> _exhaustSmoke;
    std::vector<Platform::Ref<Platform::SceneObject>> _upgradeWheels;
    std::vector<std::string> _groundLayers{"Ground"};

    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Ref<Joystick> _joystick;
    Platform::Vec3 _movementVelocity{0.f};
    float _slowDownSpeedMultiplier = 1.f;
    /// The slow-down each zombie in the roller's box took when it entered, to give back on exit (a
    /// handful at a time, so a list).
    std::vector<std::pair<Platform::Handle, float>> _slowDownTaken;
    float _load = 0.f;
    Platform::Ref<Platform::Component> _usingWheelsComponent;
    bool _isUpgrading = false;
    bool _held = false;
    Platform::Ref<Platform::SceneObject> _followPoint;
    bool _initialised = false;
};

}  // namespace Crushline
