/*
 * Turns steering input, speed upgrades and the zombies caught by the weapon into the body's
 * velocity and rotation. Init has to run first: it stores the body, subscribes to the events and
 * replays a Speed upgrade, which sets the speed and selects a wheel set. OnPhysicsStep then picks
 * one of three modes, in the order held, parking, steering. Bot entry and exit events change the
 * slow-down factor, which Speed reads while bots are near and which also yields the load sent to
 * the shaker and the smoke.
 */
#include "game/vehicle/CarMover.h"

#include "core/cheat/CheatManager.h"
#include "core/input/InputController.h"
#include "core/math/MathExtensions.h"
#include "core/math/QuaternionExtensions.h"
#include "core/math/Vector2Extensions.h"
#include "game/upgrades/UpgradeSystem.h"
#include "game/vehicle/ExhaustSmoke.h"
#include "game/vehicle/GameplayJoystick.h"
#include "game/vehicle/IWheels.h"
#include "game/vehicle/Joystick.h"
#include "game/vehicle/LayerNames.h"
#include "game/vehicle/PlayerWeapon.h"
#include "game/vehicle/Shaker.h"
#include "game/zombies/Bot.h"
#include "platform/log/Log.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <fmt/format.h>

#include <algorithm>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::CarMover);

namespace Crushline {

void CarMover::Reflect(Platform::TypeBuilder& b) {
    Component::Reflect(b);
    b.Field("_weapon", &CarMover::_weapon)
        .Field("_startSpeedMovement", &CarMover::_startSpeedMovement)
        .Field("_rotationSpeed", &CarMover::_rotationSpeed)
        .Field("_minSlowDownMultiplier", &CarMover::_minSlowDownMultiplier)
        .Field("_shaker", &CarMover::_shaker)
        .Field("_exhaustSmoke", &CarMover::_exhaustSmoke)
        .Field("_upgradeWheels", &CarMover::_upgradeWheels)
        .Field("_groundLayers", &CarMover::_groundLayers);
}

// The reference is kept as a Component because IWheels is a plain interface; the cast back gives
// null when no set is chosen.
IWheels* CarMover::UsingWheels() const {
    return dynamic_cast<IWheels*>(_usingWheelsComponent.Get());
}

// Unsubscribes from the old joystick before subscribing to the new one, so a change never leaves
// two joysticks driving the shaker. Null only detaches, which OnDestroy relies on.
void CarMover::SetJoystick(Joystick* joystick) {
    if (Joystick* old = _joystick.Get()) {
        old->OnDesktopSteeringStarted.Unsubscribe(this, &CarMover::SteeringStarted);
        old->OnDesktopSteeringStopped.Unsubscribe(this, &CarMover::SteeringStopped);
    }
    _joystick = joystick;
    if (joystick) {
        joystick->OnDesktopSteeringStarted.Subscribe(this, &CarMover::SteeringStarted);
        joystick->OnDesktopSteeringStopped.Subscribe(this, &CarMover::SteeringStopped);
    }
}

void CarMover::Init(Platform::Rigidbody& rigidbody) {
    _rigidbody = rigidbody;
    // A joystick set before Init is kept.
    if (!_joystick) SetJoystick(FindGameplayJoystick());

    if (PlayerWeapon* weapon = _weapon.Get()) {
        weapon->OnAddBot.Subscribe(this, &CarMover::BotAdded);
        weapon->OnRemovedBot.Subscribe(this, &CarMover::BotRemoved);
    }
    if (Core::InputController* input = Core::InputController::Instance()) {
        input->OnTouched.Subscribe(this, &CarMover::Touched);
        input->OnTouchReleased.Subscribe(this, &CarMover::TouchReleased);
    }
    // Every set is prepared now, with the level, so that the first purchase of a speed level
    // only switches sets.
    for (const auto& wheels : _upgradeWheels) {
        Platform::SceneObject* set = wheels.Get();
        if (!set) continue;
        set->SetActive(false);
        if (IWheels* wheels = WheelsOf(set)) wheels->Init();
    }

    UpgradeSystem* upgrades = UpgradeSystem::Instance();
    if (!upgrades) throw std::runtime_error("CarMover: no UpgradeSystem");
    upgrades->OnPlayerUpgraded.Subscribe(this, &CarMover::Upgraded);
    _initialised = true;
    // Replays the upgrade event to bring speed and wheels to the saved level. Upgraded does not
    // read the key, so none is passed.
    Upgraded(UpgradeType::Speed, std::nullopt);

    // The callback holds a reference it can test instead of a bare pointer, so it gives an empty
    // text once the car is gone.
    const Platform::Ref<CarMover> self(this);
    Core::CheatManager::AddParamRef([self] { return self ? fmt::format("{0}", self->_upgradedSpeedMovement) : ""; },
                                    "PlayerUpgradeParams", "", "_upgradedSpeedMovement");
    Core::CheatManager::BuildCanvas();
}

void CarMover::OnDestroy() {
    if (!_initialised) return;
    if (UpgradeSystem* upgrades = UpgradeSystem::Instance())
        upgrades->OnPlayerUpgraded.Unsubscribe(this, &CarMover::Upgraded);
    if (Core::InputController* input = Core::InputController::Instance()) {
        input->OnTouched.Unsubscribe(this, &CarMover::Touched);
        input->OnTouchReleased.Unsubscribe(this, &CarMover::TouchReleased);
    }
    SetJoystick(nullptr);
}

// The stored factor may lie below the minimum, so it is limited here on reading. With an upgraded
// speed of 9, a factor of 0.2 and a minimum of 0.3 the result is 9 * 0.3 = 2.7.
float CarMover::Speed() const {
    const PlayerWeapon* weapon = _weapon.Get();
    if (weapon && weapon->BotsNearCount() != 0)
        return _upgradedSpeedMovement * std::max(_slowDownSpeedMultiplier, _minSlowDownMultiplier);
    return _upgradedSpeedMovement;
}

void CarMover::SetUpgradeState(bool isUpgrading, Platform::SceneObject* point) {
    _followPoint = isUpgrading ? point : nullptr;
    _isUpgrading = isUpgrading;
    // The steering handlers return early while upgrading, so the shaker stays off until the player
    // steers again after the visit.
    if (Shaker* shaker = _shaker.Get()) shaker->SetShaking(false);
}

void CarMover::SetHeld(bool held) {
    _held = held;
    if (!held) return;
    // Clears the motion at once instead of waiting for the next physics step, which then keeps the
    // body still for as long as the hold lasts.
    _movementVelocity = Platform::Vec3{0.f};
    if (Platform::Rigidbody* body = _rigidbody.Get()) {
        body->SetVelocity(Platform::Vec3{0.f});
        body->SetAngularVelocity(Platform::Vec3{0.f});
    }
}

void CarMover::Touched(const Core::TouchData&) {
    SteeringStarted();
}

void CarMover::TouchReleased(const Core::TouchData&) {
    SteeringStopped();
}

void CarMover::SteeringStarted() {
    if (_isUpgrading) return;
    if (Shaker* shaker = _shaker.Get()) shaker->SetShaking(true);
}

void CarMover::SteeringStopped() {
    if (_isUpgrading) return;
    if (Shaker* shaker = _shaker.Get()) shaker->SetShaking(false);
}

// Needs a live UpgradeSystem, which Init checks before subscribing. The bought value is a share
// added to the base speed: 0.5 on a base of 9 gives 13.5.
void CarMover::Upgraded(UpgradeType upgradeType, std::optional<UpgradeKey>) {
    if (upgradeType != UpgradeType::Speed) return;
    const float bought = UpgradeSystem::Instance()->GetUpgradedValue(UpgradeType::Speed, UpgradeValueKey::UpgradeValue);
    _upgradedSpeedMovement = _startSpeedMovement * (bought + 1.f);
    UpdateByUpgradeWheels();
}

// Searches by interface, so any component type that implements IWheels will do. The first live
// match wins; components no longer alive are passed over.
IWheels* CarMover::WheelsOf(Platform::SceneObject* set) {
    if (!set) return nullptr;
    for (size_t i = 0; i < set->ComponentCount(); ++i) {
        Platform::Component& c = set->ComponentAt(i);
        if (auto* wheels = dynamic_cast<IWheels*>(&c); wheels && c.IsAlive()) return wheels;
    }
    return nullptr;
}

void CarMover::UpdateByUpgradeWheels() {
    // The old set is hidden and forgotten first, so if the lookup below throws, no set counts as
    // in use.
    if (IWheels* old = UsingWheels()) old->SetSelection(false);
    _usingWheelsComponent = nullptr;
    if (_upgradeWheels.empty()) return;
    // Set 0 belongs to upgraded index -1, hence the shift by one. With three sets, index 2 asks
    // for set 3, which is logged and replaced by set 2, the last one.
    int index = UpgradeSystem::Instance()->GetData(UpgradeKey::CarSpeed).UpgradedIndex() + 1;
    const int last = static_cast<int>(_upgradeWheels.size()) - 1;
    if (index < 0 || index > last) {
        Platform::Log::Warning("CarMover: no wheel set for speed level {0} on {1}; showing set {2}", index - 1,
                               GetObject().Path(), std::clamp(index, 0, last));
        index = std::clamp(index, 0, last);
    }
    IWheels* wheels = WheelsOf(_upgradeWheels[static_cast<size_t>(index)].Get());
    if (!wheels)
        throw std::runtime_error(
            fmt::format("CarMover: wheel set {0} of {1} has no wheels component", index, GetObject().Path()));
    _usingWheelsComponent = dynamic_cast<Platform::Component*>(wheels);
    wheels->Init();
    wheels->SetSelection(true);
}

// A touch counts as steering even while the joystick reads zero; the push is then 0 and the car
// stands.
bool CarMover::IsSteeringHeld() const {
    const Core::InputController* input = Core::InputController::Instance();
    if (input && input->IsTouchHold()) return true;
    const Joystick* joystick = _joystick.Get();
    return joystick && joystick->IsDesktopSteering();
}

void CarMover::OnPhysicsStep() {
    Platform::Rigidbody* body = _rigidbody.Get();
    if (!body) return;
    // Checked before parking, so a held car does not move to the follow point either.
    if (_held) {
        body->SetVelocity(Platform::Vec3{0.f});
        body->SetAngularVelocity(Platform::Vec3{0.f});
        return;
    }
    if (_isUpgrading) {
        MoveToFolowPoint();
        return;
    }
    const float step = Platform::Time::DeltaTime();
    Platform::Vec3 velocity{0.f};
    if (IsSteeringHeld()) {
        const Joystick* joystick = _joystick.Get();
        const Platform::Vec2 input = joystick ? joystick->InputValue() : Platform::Vec2{0.f};
        const float push = Platform::Length(input);
        const Platform::Quat rotation = body->Rotation();
        // Read before the turn below, so this step's velocity follows the heading the car had when
        // the step began.
        Platform::Vec3 forward = rotation * Platform::Vectors::Forward;
        // A push this small has no dependable direction, so the heading is left alone.
        if (push > 0.01f) {
            const Platform::Vec3 dir = Core::Vector2Extensions::ConvertToVector3XZ(input);
            float angle = Platform::Angle(forward, dir);
            // Angle has no sign; the y of the cross product tells on which side the wanted
            // direction lies.
            if (Platform::Cross(forward, dir).y < 0.f) angle = -angle;
            Platform::Vec3 euler = Platform::Rotations::ToEuler(rotation);
            // Turns by a share of the remaining angle, so the turn slows as the car lines up. With
            // a rotation speed of 5 and a step of 0.02, a gap of 90 closes by 9.
            euler.y += angle * _rotationSpeed * step;
            body->MoveRotation(Platform::Rotations::Euler(euler));
        }
        const float speed = Speed();
        _movementVelocity = forward * push * speed;
        // The wheels receive the distance of this step: full push at speed 9 for 0.02 seconds is
        // 0.18, times the time scale.
        if (IWheels* wheels = UsingWheels()) wheels->Rotate(push * speed * step * Platform::Time::TimeScale());
        velocity = _movementVelocity;
    } else {
        _movementVelocity = Platform::Vec3{0.f};
    }
    // The whole velocity is replaced each step, so the fall does not build up and speed gained
    // from collisions does not last.
    body->SetVelocity(velocity + Platform::Vec3{0.f, GetGravity(), 0.f});
    // Keeps contacts from spinning the car; its heading comes from MoveRotation alone.
    body->SetAngularVelocity(Platform::Vec3{0.f});
}

float CarMover::GetGravity() const {
    const float g = Platform::PhysicsWorld::Instance().Gravity().y;
    // Starting one unit above the body keeps the ray's origin over the ground when the body's own
    // position lies on it.
    const Platform::Vec3 origin = _rigidbody->Position() + Platform::Vectors::Up;
    const auto hit = Platform::PhysicsWorld::Instance().Raycast(
        origin, Platform::Vectors::Down, Platform::PhysicsWorld::Unlimited, MaskOfLayers(_groundLayers));
    // Clamped low bound first, as the fall speed was tuned: with g below 0 both branches give g.
    return hit ? Core::Detail::ClampLowFirst(hit->Distance, 0.f, g) : g;
}

namespace {
/// Interpolates two rotations along the shorter way and normalises, the factor clamped to 0..1.
Platform::Quat NormalizedLerp(Platform::Quat a, Platform::Quat b, float t) {
    t = Platform::Clamp01(t);
    // A quaternion and its negative are the same rotation; without the flip the blend could take
    // the long way round.
    if (glm::dot(a, b) < 0.f) b = -b;
    // A linear mix of two unit quaternions is shorter than 1, so it is scaled back to a valid
    // rotation.
    return glm::normalize(
        Platform::Quat{a.w + (b.w - a.w) * t, a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t});
}
}  // namespace

// Drives to the parking point without the joystick and without adding the fall speed. Far from the
// point the car faces its way of travel; within half a unit it turns to the point's own rotation
// instead.
void CarMover::MoveToFolowPoint() {
    Platform::Rigidbody& body = *_rigidbody;
    const Platform::SceneObject* point = _followPoint.Get();
    if (!point) {
        body.SetVelocity(Platform::Vec3{0.f});
        return;
    }
    const float step = Platform::Time::DeltaTime();
    const Platform::Vec3 target = point->GetTransform().Position();
    const Platform::Vec3 offset = target - body.Position();
    const float distance = Platform::Length(offset);
    // Beyond one unit the car drives at full speed. Closer in, the raw offset shrinks the
    // velocity, so at distance 0.4 it moves at 0.4 * Speed() and settles without overshooting at
    // ordinary step lengths.
    const Platform::Vec3 dir = distance > 1.f ? Platform::Normalize(offset) : offset;
    body.SetVelocity(dir * Speed());
    if (distance < 0.5f) {
        body.MoveRotation(NormalizedLerp(body.Rotation(), point->GetTransform().Rotation(), step * 4.f));
        return;
    }
    // Only the yaw is used, so a height difference to the point does not tilt the car. A step of
    // 0.02 blends 8 percent of the way.
    const float yaw = Platform::Rotations::ToEuler(Core::QuaternionExtensions::LoockTarget(body.Position(), target)).y;
    body.MoveRotation(NormalizedLerp(body.Rotation(), Platform::Rotations::Euler(0.f, yaw, 0.f), step * 4.f));
    // The wheels turn at a fixed rate here, not by the distance really driven, and stop once the
    // car is within half a unit.
    if (IWheels* wheels = UsingWheels())
        wheels->Rotate(_upgradedSpeedMovement * 1.5f * step * Platform::Time::TimeScale());
}

// Keeps the factor and the list of taken amounts in step, then derives the load from the factor.
// An exit without a recorded entry leaves the factor as it is. The handle identifies the bot, so
// no pointer to it is stored.
void CarMover::ChangedBotWeaponEntry(Bot& bot, bool isEntry) {
    const PlayerWeapon* weapon = _weapon.Get();
    // What a zombie takes on entry is given back on exit, even if an upgrade bought while it was in
    // the box changed its slow-down since; the factor never rises above 1.
    const Platform::Handle handle = bot.GetHandle();
    auto it = std::find_if(_slowDownTaken.begin(), _slowDownTaken.end(),
                           [&](const std::pair<Platform::Handle, float>& e) { return e.first == handle; });
    if (isEntry) {
        const float m = bot.GetSlowDownMultiplierByResist(weapon ? weapon->BreakResist() : 0.f);
        // A repeated entry adds to the same record, so one exit gives back the total.
        if (it != _slowDownTaken.end())
            it->second += m;
        else
            _slowDownTaken.emplace_back(handle, m);
        // Not limited here: with several zombies the factor may drop below the minimum, and each
        // exit must still return the exact amount taken.
        _slowDownSpeedMultiplier -= m;
    } else if (it != _slowDownTaken.end()) {
        _slowDownSpeedMultiplier = std::min(1.f, _slowDownSpeedMultiplier + it->second);
        *it = _slowDownTaken.back();
        // The last record has filled the gap, so removal moves nothing else; the list's order has
        // no meaning.
        _slowDownTaken.pop_back();
    }
    const float c = std::max(_slowDownSpeedMultiplier, _minSlowDownMultiplier);
    // Maps the factor's range from 1 down to the minimum onto a load of 0 to 1; the minimum must
    // be below 1. With a minimum of 0.3, a factor of 0.65 gives 1 - 0.35 / 0.7 = 0.5.
    _load = 1.f - (c - _minSlowDownMultiplier) / (1.f - _minSlowDownMultiplier);
    if (Shaker* shaker = _shaker.Get())
        shaker->SetAdditionalSpeed(_load * 1.25f).SetAdditionalIntensivity(_load * 1.15f);
    if (ExhaustSmoke* smoke = _exhaustSmoke.Get()) smoke->SetLoadValue(_load);
}

}  // namespace Crushline
