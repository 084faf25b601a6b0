// Bot: a zombie's behaviour. It stands at its start place facing the start platform, chases the
// vehicle within its detection radius and walks home beyond it, falls over when the roller first
// touches it or an explosion throws it (standing up 1.5 s later), takes roller damage with a short
// invulnerability, and dies in a blood burst (loot straight into the cargo) or by falling off the
// level (shrinking away, loot on the ground). Every death is counted once by the level progression.
#pragma once

#include "core/runtime/pools/PoolEnums.h"
#include "core/runtime/timers/Timer.h"
#include "game/zombies/AnimatorController.h"
#include "game/zombies/SetBotPath.h"
#include "game/zombies/ZombieData.h"
#include "game/zombies/ZombieEnums.h"
#include "platform/anim/Animator.h"
#include "platform/loop/Routine.h"
#include "platform/math/MathTypes.h"
#include "platform/nav/NavAgent.h"
#include "platform/object/Component.h"
#include "platform/object/Ref.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Crushline {

class LevelProgression;
class PhysicsMaterialsContainer;

/// What a zombie reaches in the world: the vehicle it chases, the platform it faces at start, the
/// progression it reports deaths to and the materials it swaps on and off the ground.
struct BotWorld {
    Platform::Ref<Platform::SceneObject> Player;
    Platform::Ref<Platform::SceneObject> StartPlatform;
    Platform::Ref<LevelProgression> Progression;
    Platform::Ref<PhysicsMaterialsContainer> Materials;
};

class Bot : public Platform::Component {
public:
    static void Reflect(Platform::TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_zombieType", &Bot::_zombieType)
            .Field("_animator", &Bot::_animator)
            .Field("_rigidbody", &Bot::_rigidbody)
            .Field("_collider", &Bot::_collider)
            .Field("_aiPath", &Bot::_aiPath)
            .Field("_setBotPath", &Bot::_setBotPath)
            .Field("_groundLayer", &Bot::_groundLayer)
            .Field("_data", &Bot::_data);
    }

    /// The height below which a zombie has fallen off the level.
    static constexpr float FallHeight = -5.f;
    /// Distance to the path target (m) that counts as arrived.
    static constexpr float ArriveDistance = 0.25f;

    /// False once dead; written only by the zombie.
    bool IsLive = true;
    /// True for `InvulnerabilityTime` after a hit that did not kill; written only by the zombie.
    bool IsInvulnerability = false;

    [[nodiscard]] Core::ZombieType ZombieType() const { return _zombieType; }
    /// The data's resistance, never below ZombieData::MinResist (authored 0 or less is warned about).
    [[nodiscard]] float Resist() const;
    [[nodiscard]] ZombieData* Data() const { return _data.Get(); }
    [[nodiscard]] int HpLeft() const { return _hpLeft; }
    [[nodiscard]] bool IsFallen() const { return _isFallen; }
    [[nodiscard]] bool IsOnGround() const { return _isOnGround; }
    [[nodiscard]] bool IsMovement() const { return _isMovement; }
    [[nodiscard]] bool IsFollowThePlayer() const { return _isFollowThePlayer; }
    [[nodiscard]] bool IsNearPlayer() const { return _isNearPlayer; }
    [[nodiscard]] bool IsDisappearing() const { return _isDisappearing; }
    [[nodiscard]] std::optional<Core::BotDeathType> DeathType() const { return _deathType; }
    [[nodiscard]] Platform::Vec3 StartPosition() const { return _startPosition; }
    [[nodiscard]] std::optional<Platform::Vec3> LastGroundPosition() const { return _lastGroundPosition; }
    [[nodiscard]] Platform::Vec3 GroundDiraction() const { return _groundDiraction; }

    /// Knocks the zombie over, first adding `velocity` (m/s, mass ignored) to its body when given.
    /// An already fallen zombie only gets the velocity. Stands up 1 s (game) + 0.5 s (real) later.
    virtual void Push(std::optional<Platform::Vec3> velocity);
    /// Takes `damage` hit points; below zero (not at zero) it dies, else it becomes invulnerable.
    virtual void Damage(int damage);
    /// Dies once: effects, loot, one kill counted; a second call does nothing.
    virtual void Kill(Core::BotDeathType deathType);
    /// Shrinks to nothing over 2 s, then deactivates.
    void StartDisappear();
    /// Marks the zombie as near the vehicle (the NearPlayer animation).
    virtual void SetNearPlayer(bool isNear);
    void SetData(Platform::Ref<ZombieData> data) { _data = data; }
    /// How much the zombie slows the car while a roller of break strength `breakReasist` is in it:
    /// from Max at 0 to Min at the zombie's resistance and beyond.
    [[nodiscard]] virtual float GetSlowDownMultiplierByResist(float breakReasist) const;
    /// Where the loot of a death lands: 3 m past the last ground point along the ground direction;
    /// the body's position when the zombie never found ground.
    [[nodiscard]] Platform::Vec3 DropTarget() const;

    /// The world links; bound from the world root at start unless already given (tests).
    void SetWorld(BotWorld world) { _world = std::move(world); }
    /// Code-built zombies: the parts of the same zombie.
    void EditorSetup(Core::ZombieType type, Platform::Ref<Platform::Animator> animator,
                     Platform::Ref<Platform::Rigidbody> body, Platform::Ref<Platform::CapsuleCollider> collider,
                     Platform::Ref<Platform::NavAgent> agent, Platform::Ref<SetBotPath> setBotPath,
                     Platform::Ref<ZombieData> data);

    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroy() override;

private:
    void BindWorld();
    void CheckGround() { CheckGround(BodyPosition()); }
    // The body's position, read once per physics step (neither check moves the body).
    void CheckGround(Platform::Vec3 body);
    void Movement(Platform::Vec3 body);
    void SetColliderMaterial(Core::PhysicsMaterialKey key);
    Platform::Routine StandUp();
    void PlayEffect(Core::PoolEnums::FX_Zombies key, Platform::Vec3 position, float extraScale = 1.f);
    [[nodiscard]] Platform::Vec3 BodyPosition() const;
    void SetAgentStopped(bool stopped);

    Core::ZombieType _zombieType = Core::ZombieType::Simple;
    Platform::Ref<Platform::Animator> _animator;
    Platform::Ref<Platform::Rigidbody> _rigidbody;
    Platform::Ref<Platform::CapsuleCollider> _collider;
    Platform::Ref<Platform::NavAgent> _aiPath;
    Platform::Ref<SetBotPath> _setBotPath;
    std::vector<std::string> _groundLayer{"Ground"};
    Platform::Ref<ZombieData> _data;

    Platform::Vec3 _startPosition{0, 0, 0};
    bool _isMovement = false;
    bool _isFollowThePlayer = false;
    bool _isOnGround = true;
    std::optional<Platform::Vec3> _lastGroundPosition;
    Platform::Vec3 _groundDiraction{0, 0, 0};
    bool _isFallen = false;
    int _hpLeft = 0;
    bool _isDisappearing = false;
    std::unique_ptr<Core::AnimatorController> _animatorController;
    Core::Timer _invulnerabilityTimer;
    std::optional<Core::BotDeathType> _deathType;
    bool _isNearPlayer = false;
    uint32_t _groundMask = 0;
    BotWorld _world;
};

}  // namespace Crushline
