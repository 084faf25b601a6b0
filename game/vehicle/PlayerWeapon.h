// PlayerWeapon: the spiked roller in front of the car. Every physics step it searches its damage
// box for zombies (knocking over and announcing each live one that enters, announcing each that
// leaves), runs the blood trail while anything is caught, and spins its rotating part at the speed
// of the rotation upgrade.
#pragma once

#include "game/upgrades/UpgradeKeys.h"
#include "game/vehicle/BoxOverlapChecker.h"
#include "game/zombies/Bot.h"
#include "platform/loop/Event.h"
#include "platform/object/Component.h"
#include "platform/particles/ParticleSystem.h"

#include <optional>

namespace Crushline {

class PlayerWeapon : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b);

    /// A live zombie entered the damage box (once per entry).
    Platform::Event<Bot&> OnAddBot;
    /// A zombie left the damage box, live or not.
    Platform::Event<Bot&> OnRemovedBot;

    /// Entries in the damage box at the last step (one per collider).
    [[nodiscard]] int BotsNearCount() const { return static_cast<int>(_botDamageDetector.LastObjects.size()); }
    /// The roller's break strength from the damage upgrades.
    [[nodiscard]] float BreakResist() const { return _breakResist; }
    [[nodiscard]] int DamageValue() const { return _damageValue; }
    /// The spin, in the units of `_startWeaponRotationSpeed` (× 45 radians per second).
    [[nodiscard]] float UpgradedWeaponRotationSpeed() const { return _upgradedWeaponRotationSpeed; }
    [[nodiscard]] BoxOverlapChecker<Bot>& DamageDetector() { return _botDamageDetector; }
    /// One hit's damage: `damageValue` scaled by the break resist over the zombie's resistance
    /// (the break resist counted between 0.001 and the resistance), truncated toward zero.
    [[nodiscard]] static int DamageFor(float breakResist, float resist, int damageValue);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnAfterFrame() override;
    void OnDestroy() override;

private:
    void Upgraded(UpgradeType type, std::optional<UpgradeKey> key);
    void UpdateVisualUpgrades();
    void BotDetected(Bot& bot, bool isAlreadyWas);
    void BotNotDetectedAnymore(Bot& bot);

    int _startDamageValue = 10;
    int _damageValue = 10;
    float _breakResist = 0.f;
    Platform::Ref<Platform::ParticleSystem> _bloodTrail;
    BoxOverlapChecker<Bot> _botDamageDetector;
    Platform::Ref<Platform::SceneObject> _weaponRotator;
    float _startWeaponRotationSpeed = 0.2f;
    float _oneLevelWeaponRotationSpeed = 0.1f;
    float _upgradedWeaponRotationSpeed = 0.2f;
    bool _isEnabledBloodTrail = false;
    bool _subscribed = false;
};

}  // namespace Crushline
