/*
 * Turns damage-box contacts into pushes, hits and events, using strengths taken from the upgrade
 * system. OnStart subscribes to the detector and the upgrades, then computes the starting values
 * through the same handler that later upgrades use. Each physics step runs the detector, whose
 * callbacks deal the damage, then switches the blood trail and turns the rotator. DamageFor holds
 * the hit formula and depends on its arguments alone.
 */
#include "game/vehicle/PlayerWeapon.h"

#include "core/cheat/CheatManager.h"
#include "game/upgrades/UpgradeSystem.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::PlayerWeapon);

namespace Crushline {

void PlayerWeapon::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_startDamageValue", &PlayerWeapon::_startDamageValue)
        .Field("_bloodTrail", &PlayerWeapon::_bloodTrail)
        .Field("_botDamageDetector", &PlayerWeapon::_botDamageDetector)
        .Field("_weaponRotator", &PlayerWeapon::_weaponRotator)
        .Field("_startWeaponRotationSpeed", &PlayerWeapon::_startWeaponRotationSpeed)
        .Field("_oneLevelWeaponRotationSpeed", &PlayerWeapon::_oneLevelWeaponRotationSpeed);
}

void PlayerWeapon::OnStart() {
    _botDamageDetector.OnDetected.Subscribe(this, &PlayerWeapon::BotDetected);
    _botDamageDetector.OnNotDetectedAnymore.Subscribe(this, &PlayerWeapon::BotNotDetectedAnymore);
    UpgradeSystem* upgrades = UpgradeSystem::Instance();
    if (!upgrades) throw std::runtime_error("PlayerWeapon: no UpgradeSystem");
    upgrades->OnPlayerUpgraded.Subscribe(this, &PlayerWeapon::Upgraded);
    // Set after the check above, so OnDestroy detaches only a handler that was really attached.
    _subscribed = true;
    Upgraded(UpgradeType::Damage, std::nullopt);
    UpdateVisualUpgrades();

    const Platform::Ref<PlayerWeapon> self(this);
    Core::CheatManager::AddParamRef([self] { return self ? fmt::format("{0}", self->_damageValue) : std::string(); },
                                    "PlayerUpgradeParams", "", "_damageValue");
    Core::CheatManager::AddParamRef([self] { return self ? fmt::format("{0}", self->_breakResist) : std::string(); },
                                    "PlayerUpgradeParams", "", "_breakPushResist");
    Core::CheatManager::BuildCanvas();
}

void PlayerWeapon::OnDestroy() {
    if (!_subscribed) return;
    if (UpgradeSystem* upgrades = UpgradeSystem::Instance())
        upgrades->OnPlayerUpgraded.Unsubscribe(this, &PlayerWeapon::Upgraded);
}

void PlayerWeapon::Upgraded(UpgradeType type, std::optional<UpgradeKey>) {
    if (type != UpgradeType::Damage) return;
    const UpgradeSystem& upgrades = *UpgradeSystem::Instance();
    // The upgrade's value loses its fraction before it is added: a start of 10 with an upgraded
    // value of 3.7 gives 13.
    _damageValue =
        _startDamageValue +
        static_cast<int>(std::trunc(upgrades.GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::UpgradeValue)));
    _breakResist = upgrades.GetUpgradedValue(UpgradeType::Damage, UpgradeValueKey::BreakResist);
    UpdateVisualUpgrades();
}

void PlayerWeapon::UpdateVisualUpgrades() {
    const int level = UpgradeSystem::Instance()->GetData(UpgradeKey::RotationSpeed).UpgradedIndex();
    // The index is shifted by one, so index 0 already adds one step: with the default fields, 0.2
    // + 0.1 × 1 = 0.3. An index of -1 would leave the start speed of 0.2.
    _upgradedWeaponRotationSpeed =
        _startWeaponRotationSpeed + _oneLevelWeaponRotationSpeed * static_cast<float>(level + 1);
}

void PlayerWeapon::OnPhysicsStep() {
    const bool any = _botDamageDetector.Detect();
    // Play and Stop are called only when the result flips, not on every step that catches
    // something.
    if (any != _isEnabledBloodTrail) {
        _isEnabledBloodTrail = any;
        if (Platform::ParticleSystem* trail = _bloodTrail.Get()) {
            if (any)
                trail->Play();
            else
                trail->Stop();
        }
    }
    if (Platform::SceneObject* rotator = _weaponRotator.Get()) {
        Platform::Transform& t = rotator->GetTransform();
        // A speed of 0.2 gives 9 radians per second, so a step of 0.02 s turns the part by 0.18
        // radians, about 10 degrees. Multiplying on the right of the current rotation spins it
        // about its own right axis.
        const float radians = _upgradedWeaponRotationSpeed * 45.f * Platform::Time::DeltaTime();
        t.SetLocalRotation(t.LocalRotation() *
                           Platform::Rotations::AngleAxis(Platform::Degrees(radians), Platform::Vectors::Right));
    }
}

void PlayerWeapon::BotDetected(Bot& bot, bool isAlreadyWas) {
    // Dead zombies are dropped before anything else, yet their leaving is still announced, so
    // OnRemovedBot listeners can receive one that OnAddBot never named.
    if (!bot.IsLive) return;
    if (!isAlreadyWas) {
        bot.Push(std::nullopt);
        OnAddBot(bot);
    }
    // Checked after the push and the event: an invulnerable zombie is still knocked over and
    // announced, and only the damage is withheld.
    if (bot.IsInvulnerability) return;
    bot.Damage(DamageFor(_breakResist, bot.Resist(), _damageValue));
}

int PlayerWeapon::DamageFor(float breakResist, float resist, int damageValue) {
    // The zombie's resistance is at least its smallest value, so the share is finite and at most 1.
    const float r = std::max(resist, ZombieData::MinResist);
    // The lower bound r is at least MinResist, which std::clamp needs for a valid range. With
    // damage 10 and resist 2, a break resist of 0.5 gives 2.5, truncated to 2; a break resist of 5
    // is cut to 2 and gives the full 10.
    const float b = std::clamp(breakResist, ZombieData::MinResist, r);
    return static_cast<int>(b / r * static_cast<float>(damageValue));
}

void PlayerWeapon::BotNotDetectedAnymore(Bot& bot) {
    OnRemovedBot(bot);
}

void PlayerWeapon::OnAfterFrame() {
    _botDamageDetector.DrawGizmos();
}

}  // namespace Crushline
