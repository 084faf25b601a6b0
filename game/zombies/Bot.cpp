/*
 * Runs a zombie from its start place to its death. OnStart binds the world links and builds the
 * animator driver; after that OnPhysicsStep does the regular work: ground check, choice of target,
 * switching the path agent on or off, and the test for a fall. Push, Damage and Kill come from
 * outside and change the same flags (_isFallen, _isOnGround, _isMovement, IsLive) that the next
 * step reads. Kill is the one way to die, and its cause decides whether the object vanishes at
 * once or shrinks after a fall.
 */
#include "game/zombies/Bot.h"

#include "core/math/QuaternionExtensions.h"
#include "core/math/Vector3Extensions.h"
#include "core/runtime/connectivity/TapticManager.h"
#include "core/runtime/pools/PoolsManager.h"
#include "game/feedback/GameSounds.h"
#include "game/feedback/ScreenShake.h"
#include "game/loot/StartPlatform.h"
#include "game/vehicle/Player.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"
#include "game/zombies/PhysicsMaterialsContainer.h"
#include "game/zombies/SetBotPath.h"
#include "platform/log/Log.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tweens.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

PLATFORM_REGISTER_TYPE(Crushline::Bot);

namespace Crushline {

// Has to run before OnStart, which throws without data and hands its own copy of the animator link
// to the animator driver.
void Bot::EditorSetup(Core::ZombieType type, Platform::Ref<Platform::Animator> animator,
                      Platform::Ref<Platform::Rigidbody> body, Platform::Ref<Platform::CapsuleCollider> collider,
                      Platform::Ref<Platform::NavAgent> agent, Platform::Ref<SetBotPath> setBotPath,
                      Platform::Ref<ZombieData> data) {
    _zombieType = type;
    _animator = animator;
    _rigidbody = body;
    _collider = collider;
    _aiPath = agent;
    _setBotPath = setBotPath;
    _data = data;
}

// The floor matters because GetSlowDownMultiplierByResist divides by this value; missing data
// counts as 0 and so gives MinResist too.
float Bot::Resist() const {
    const float resist = _data ? _data->Resist : 0.f;
    return resist > ZombieData::MinResist ? resist : ZombieData::MinResist;
}

Platform::Vec3 Bot::BodyPosition() const {
    if (Platform::Rigidbody* body = _rigidbody.Get()) return body->Position();
    return GetTransform().Position();
}

void Bot::SetAgentStopped(bool stopped) {
    if (Platform::NavAgent* agent = _aiPath.Get()) agent->SetStopped(stopped);
}

void Bot::OnStart() {
    if (!_data) throw std::runtime_error(Path() + ": no ZombieData");
    if (!(_data->Resist > 0.f))
        Platform::Log::Warning("{0}: Resist {1} of {2} is not above 0; read as {3}", Path(), _data->Resist,
                               _data->Path().empty() ? _data->Name() : _data->Path(), ZombieData::MinResist);
    // The layer names are merged into one mask here, so the cast in CheckGround needs no name
    // lookup per step.
    _groundMask = 0;
    for (const std::string& layer : _groundLayer)
        _groundMask |= Platform::Layers::MaskOf(Platform::Layers::NameToLayer(layer));

    BindWorld();
    // Serves twice: as the home the zombie walks back to, and as the height given to each stored
    // ground point.
    _startPosition = BodyPosition();
    _hpLeft = _data->HP;
    // Null until this line, which is why OnPhysicsStep, Push and SetNearPlayer test it.
    // CheckGround does not, so the first call to it must stay below.
    _animatorController = std::make_unique<Core::AnimatorController>(_animator);
    _animatorController->AddController<Core::ZombieAnimationTrigger>(Core::AnimatorParamType::Trigger)
        .AddController<Core::ZombieAnimationBool>(Core::AnimatorParamType::Bool);
    if (Platform::SceneObject* platform = _world.StartPlatform.Get())
        GetTransform().SetRotation(
            Core::QuaternionExtensions::LoockTarget(GetTransform().Position(), platform->GetTransform().Position()));
    _invulnerabilityTimer.OnComplete([this] { IsInvulnerability = false; });
    // The agent stays off until OnPhysicsStep finds the zombie moving, upright and on the ground.
    if (Platform::NavAgent* agent = _aiPath.Get()) agent->SetEnabled(false);
    // _isOnGround starts true, so ground found here only records the point, while no ground
    // switches the zombie to its airborne state.
    CheckGround();
}

// Links given through SetWorld win; the rest come from the world root.
void Bot::BindWorld() {
    WorldManager* world = WorldManager::Instance();
    if (!world) return;
    if (!_world.StartPlatform)
        if (StartPlatform* platform = world->StartPlatform()) _world.StartPlatform = &platform->GetObject();
    if (!_world.Player)
        if (Player* player = world->Player()) _world.Player = &player->GetObject();
    if (!_world.Progression) _world.Progression = world->LevelProgression();
    if (!_world.Materials) _world.Materials = world->PhysicsMaterialsContainer();
}

void Bot::OnDestroy() {
    // The timer's callback captures this, so it must not fire after the zombie is gone.
    _invulnerabilityTimer.StopTimer();
}

void Bot::SetColliderMaterial(Core::PhysicsMaterialKey key) {
    Platform::CapsuleCollider* collider = _collider.Get();
    PhysicsMaterialsContainer* materials = _world.Materials.Get();
    if (collider && materials) collider->SetMaterial(materials->GetMaterial(key));
}

// Casts a sphere down from above the body. With scale 1 and capsule radius 0.5 it starts 1 m up
// with radius 0.45. The cast has no length limit, so ground at any depth below counts as being on
// the ground; the zombie is airborne only when there is none beneath it. Animator, agent and
// material change only when the answer changes.
void Bot::CheckGround(Platform::Vec3 body) {
    const float s = GetTransform().LocalScale().x;
    const float capsuleRadius = _collider ? _collider->Radius() : 0.5f;
    const Platform::Vec3 origin = body + Platform::Vec3(0, 1, 0) * s;
    const float radius = std::max((capsuleRadius - 0.05f) * s, 0.01f);
    const auto hit = Platform::PhysicsWorld::Instance().SphereCast(
        origin, radius, {0, -1, 0}, Platform::PhysicsWorld::Unlimited, _groundMask, Platform::QueryTriggers::Ignore);
    if (hit) {
        if (!_isOnGround) {
            _animatorController->SetBool(Core::ZombieAnimationBool::OnGround, true);
            SetAgentStopped(false);
            _isOnGround = true;
            SetColliderMaterial(Core::PhysicsMaterialKey::Zombie);
        }
        // The stored point carries the start height and the new one height 0, as the drop target expects.
        if (_lastGroundPosition)
            _groundDiraction =
                glm::length(*_lastGroundPosition - Core::Vector3Extensions::SetY(hit->Point, 0.f)) > 1e-5f
                    ? glm::normalize(*_lastGroundPosition - Core::Vector3Extensions::SetY(hit->Point, 0.f))
                    : Platform::Vec3(0, 0, 0);
        // Updated only on a hit, so a zombie that leaves the edge keeps its last point on solid
        // ground for DropTarget.
        _lastGroundPosition = Core::Vector3Extensions::SetY(hit->Point, _startPosition.y);
    } else if (_isOnGround) {
        _animatorController->SetBool(Core::ZombieAnimationBool::OnGround, false);
        SetAgentStopped(true);
        _isOnGround = false;
        SetColliderMaterial(Core::PhysicsMaterialKey::ZombieNoFriction);
    }
}

// A zombie that dies while moving keeps _isMovement set, since only Movement changes it, and so
// still gets ground checks; one that dies standing takes the short branch. Either way a fall needs
// two steps: at height -5.1 the first calls Kill, and the next starts the shrinking.
void Bot::OnPhysicsStep() {
    if (!_animatorController) return;
    if (!_isMovement && !IsLive) {
        if (_deathType == Core::BotDeathType::Fall && !_isDisappearing && BodyPosition().y <= FallHeight)
            StartDisappear();
        return;
    }
    const Platform::Vec3 position = BodyPosition();
    if (_isMovement) CheckGround(position);
    if (IsLive) {
        if (Platform::NavAgent* agent = _aiPath.Get()) agent->SetMaxSpeed(_data->MovementSpeed);
        // Must come before the agent is switched, because it may change _isMovement, which that
        // decision reads.
        Movement(position);
        if (Platform::NavAgent* agent = _aiPath.Get()) {
            // The agent steers only a zombie that is walking, upright and grounded; otherwise the
            // physics body is left to itself.
            const bool enabled = _isMovement && !_isFallen && _isOnGround;
            if (agent->Enabled() != enabled) agent->SetEnabled(enabled);
        }
        // Standing at home beyond its detect radius it sleeps (costing the simulation nothing) until
        // a touch, a push or its own chase wakes it.
        if (!_isMovement && !_isFollowThePlayer && !_isFallen && _isOnGround)
            if (Platform::Rigidbody* body = _rigidbody.Get(); body && !body->IsKinematic() && !body->IsSleeping())
                body->Sleep();
        if (BodyPosition().y < FallHeight) Kill(Core::BotDeathType::Fall);
    } else if (_deathType == Core::BotDeathType::Fall && !_isDisappearing && BodyPosition().y <= FallHeight) {
        StartDisappear();
    }
}

// With a detection radius of 10, a vehicle at 8 m or exactly 10 m is chased. At 12 m a chasing
// zombie is sent home once and the chase flag drops; one that was not chasing keeps the target it
// has.
void Bot::Movement(Platform::Vec3 body) {
    SetBotPath* path = _setBotPath.Get();
    Platform::SceneObject* player = _world.Player.Get();
    if (player && path) {
        const Platform::Vec3 target = player->GetTransform().Position();
        const float d = glm::distance(body, target);
        const float r = _data->RadiusPlayerDetect;
        if (_isFollowThePlayer && d > r) {
            if (_isOnGround) path->SetTarget(_startPosition);
            _isFollowThePlayer = false;
        } else if (_isFollowThePlayer || d <= r) {
            _isFollowThePlayer = true;
            if (_isOnGround) path->SetTarget(target);
        }
    }
    const bool arrived = !path || !path->IsHasTarget() || glm::distance(*path->Target(), body) < ArriveDistance;
    // The two flags are opposites in a settled state, so differing values mean nothing changed.
    // Moving with arrived false returns here; moving with arrived true goes on to stop, and the
    // animator is written only on such a change.
    if (_isMovement != arrived) return;
    _isMovement = !arrived;
    // A zombie asleep at home wakes as it sets off.
    if (_isMovement)
        if (Platform::Rigidbody* body = _rigidbody.Get()) body->WakeUp();
    _animatorController->SetBool(Core::ZombieAnimationBool::Movement, _isMovement);
    if (!_isMovement) _animatorController->SetTrigger(Core::ZombieAnimationTrigger::Idle, true);
}

void Bot::Push(std::optional<Platform::Vec3> velocity) {
    if (velocity)
        if (Platform::Rigidbody* body = _rigidbody.Get()) body->AddVelocityChange(*velocity);
    // The velocity is already applied, so repeated pushes add up, but a second StandUp routine
    // must not start beside the first.
    if (_isFallen) return;
    _isFallen = true;
    SetAgentStopped(true);
    if (_animatorController) _animatorController->SetBool(Core::ZombieAnimationBool::Fallen, true);
    StartRoutine(StandUp());
}

Platform::Routine Bot::StandUp() {
    co_await Platform::WaitSeconds{1.f};
    // A roller kill deactivates the object at once, which can happen during the wait; nothing is
    // left to animate then.
    if (!GetObject().ActiveInHierarchy()) co_return;
    // StandUp is raised while Fallen is still set, and both are cleared together half a real
    // second later, so a changed game speed stretches only the first wait.
    _animatorController->SetBool(Core::ZombieAnimationBool::StandUp, true);
    co_await Platform::WaitRealSeconds{0.5f};
    _animatorController->SetBool(Core::ZombieAnimationBool::Fallen, false);
    _animatorController->SetBool(Core::ZombieAnimationBool::StandUp, false);
    // A zombie still in the air stays fallen for good: it cannot be knocked over again.
    if (_isOnGround) {
        _isFallen = false;
        SetAgentStopped(false);
    }
}

// Does not test IsInvulnerability; holding back hits during that time is up to the caller. With 10
// points left, a hit of 10 leaves 0 and the zombie lives; a further hit of 1 gives -1 and kills
// it.
void Bot::Damage(int damage) {
    _hpLeft -= damage;
    if (_hpLeft < 0) {
        Kill(Core::BotDeathType::PlayerWeapon);
        return;
    }
    IsInvulnerability = true;
    _invulnerabilityTimer.StartTimer(_data->InvulnerabilityTime);
    PlayEffect(Core::PoolEnums::FX_Zombies::BloodWeaponCollision, BodyPosition() + Platform::Vec3(0, 0.75f, 0));
}

// The callback captures the arguments by reference, so it has to run before Get returns. Without a
// pools manager no effect is shown.
void Bot::PlayEffect(Core::PoolEnums::FX_Zombies key, Platform::Vec3 position, float extraScale) {
    Core::PoolsManager* pools = Core::PoolsManager::Instance();
    if (!pools) return;
    (void)pools->GetPool(key).Get(std::function<void(Platform::SceneObject*)>([&](Platform::SceneObject* effect) {
        effect->GetTransform().SetPosition(position);
        if (extraScale != 1.f) effect->GetTransform().SetLocalScale(effect->GetTransform().LocalScale() * extraScale);
    }));
}

// The ground direction runs from the newest point back to the one before. With start height 0, a
// step from (0,0,0) to (1,0,0) gives (-1,0,0) and a target of (-2,0,0): loot lands back over
// ground already crossed, not beyond the edge.
Platform::Vec3 Bot::DropTarget() const {
    if (!_lastGroundPosition) return BodyPosition();
    return *_lastGroundPosition + _groundDiraction * 3.f;
}

void Bot::Kill(Core::BotDeathType deathType) {
    if (!IsLive) return;
    if (Core::TapticManager* haptics = Core::TapticManager::Instance())
        haptics->CallTaptic(Core::TapticType::LightImpact);
    // Set before the effects, loot and progress report, so a further Kill set off by any of them
    // returns at the top and the death is counted once.
    IsLive = false;
    _deathType = deathType;
    if (Platform::NavAgent* agent = _aiPath.Get()) agent->SetEnabled(false);
    // Drops any overshoot, so HpLeft reads 0 and not, say, -3 after a heavy hit.
    _hpLeft = 0;
    const Platform::Vec3 body = BodyPosition();
    if (deathType == Core::BotDeathType::PlayerWeapon) {
        const bool big = _zombieType == Core::ZombieType::Big;
        PlayEffect(Core::PoolEnums::FX_Zombies::BloodExplosion, body + Platform::Vec3(0, big ? 1.25f : 1.f, 0),
                   big ? 1.25f : 1.f);
        (void)GameSounds::Play(Core::Sfx::ZombieCrushed);
        ScreenShake::Kick(ScreenShake::KillKick);
        // Only a roller kill hides the zombie here; after a fall the object stays active so that
        // StartDisappear can shrink it.
        GetObject().SetActive(false);
    } else {
        PlayEffect(Core::PoolEnums::FX_Zombies::DropMoney, body);
    }
    // The loot: straight into the cargo for a roller kill, onto the ground for a fall.
    if (WorldManager* world = WorldManager::Instance())
        if (MoneyDropper* dropper = world->MoneyDropper(); dropper && _data)
            dropper->Drop(GetTransform().Position(), DropTarget(), _data->DropBonesCount,
                          deathType == Core::BotDeathType::PlayerWeapon);
    if (LevelProgression* progression = _world.Progression.Get()) progression->KilledBot();
    _invulnerabilityTimer.StopTimer();
}

void Bot::StartDisappear() {
    // OnPhysicsStep tests this flag on every step below the fall height; without it each step
    // would start another shrink.
    _isDisappearing = true;
    Platform::Tweens::Scale(GetTransform(), 0.f, 2.f).OnComplete([this] { GetObject().SetActive(false); });
}

void Bot::SetNearPlayer(bool isNear) {
    _isNearPlayer = isNear;
    if (_animatorController) _animatorController->SetBool(Core::ZombieAnimationBool::NearPlayer, isNear);
}

// With Max 0.8, Min 0.2 and resistance 4, strength 1 gives t = 0.25 and a result of 0.65; strength
// 4 or more gives 0.2. The clamp keeps a strong roller from going below Min.
float Bot::GetSlowDownMultiplierByResist(float breakReasist) const {
    const Core::MinMax range = _data ? _data->SlowDownCarMultiplier : Core::MinMax(0.f, 1.f);
    const float t = std::clamp(breakReasist / Resist(), 0.f, 1.f);
    return std::lerp(range.Max, range.Min, t);
}

}  // namespace Crushline
