// PhysicsWorld: the rigid-body simulation of one engine, over Bullet. An engine service: it steps
// in the frame's fixed physics steps, then delivers trigger enter/exit events. Colliders and
// Rigidbodies join it when enabled and leave when disabled.
//
// Sync: before each step the world pushes the transforms of kinematic bodies, of static colliders
// whose transform changed, and of dynamic bodies that code moved directly; after the step it
// writes the dynamic bodies' poses back. Queries see colliders where the last step (or
// SyncTransforms) left them, and colliders added since at once.
//
// Layers: each collider is on its object's layer; two colliders touch only when the collision
// matrix lets their layers collide (all pairs by default).
#pragma once

#include "platform/loop/EngineService.h"
#include "platform/math/MathTypes.h"
#include "platform/object/Layers.h"
#include "platform/physics/PhysicsTypes.h"

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Platform {

class Collider;
class PhysicsSettings;
class Rigidbody;

class PhysicsWorld final : public EngineService {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    /// The live engine's world, made on first use.
    [[nodiscard]] static PhysicsWorld& Instance();

    // ---- settings ----
    /// World gravity in units per second squared; default (0, -9.81, 0).
    [[nodiscard]] Vec3 Gravity() const { return _gravity; }
    void SetGravity(Vec3 gravity);
    /// Lets colliders on layers a and b touch (and trigger) each other, or not.
    void SetLayerCollision(int a, int b, bool collide);
    [[nodiscard]] bool LayersCollide(int a, int b) const;
    /// The layers that layer `layer` collides with.
    [[nodiscard]] uint32_t CollisionMaskOf(int layer) const;
    /// Passes of the contact solver per step; default 10. Values below 1 are taken as 1.
    [[nodiscard]] int SolverIterations() const;
    void SetSolverIterations(int iterations);
    /// Whether queries asked with QueryTriggers::UseGlobal report trigger colliders; default true.
    [[nodiscard]] bool QueriesHitTriggers() const { return _queriesHitTriggers; }
    void SetQueriesHitTriggers(bool hit) { _queriesHitTriggers = hit; }
    /// Puts authored settings in force: gravity, the trigger default, the solver's passes and a
    /// collision matrix in which every pair collides except the listed ones. A layer name that does not exist throws,
    /// naming it; the settings in force are then kept.
    void Apply(const PhysicsSettings& settings);

    // ---- queries (results in a stable order; collider pointers are transient) ----
    static constexpr float Unlimited = std::numeric_limits<float>::infinity();
    /// The nearest hit of a ray from `origin` along `direction` (normalised here) within maxDistance.
    [[nodiscard]] std::optional<RaycastHit> Raycast(Vec3 origin, Vec3 direction, float maxDistance = Unlimited,
                                                    uint32_t layerMask = Layers::Everything,
                                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Every collider the ray meets (its nearest hit on each), nearest first.
    [[nodiscard]] std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Unlimited,
                                                     uint32_t layerMask = Layers::Everything,
                                                     QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// The same into a caller's buffer, allocating nothing: writes the nearest out.size() hits
    /// and returns how many it wrote.
    int RaycastAll(Vec3 origin, Vec3 direction, std::span<RaycastHit> out, float maxDistance = Unlimited,
                   uint32_t layerMask = Layers::Everything, QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// The first collider a sphere of `radius` meets when swept from `origin` along `direction`.
    [[nodiscard]] std::optional<RaycastHit> SphereCast(Vec3 origin, float radius, Vec3 direction,
                                                       float maxDistance = Unlimited,
                                                       uint32_t layerMask = Layers::Everything,
                                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders whose shape overlaps an oriented box; ordered by when they joined the world.
    [[nodiscard]] std::vector<Collider*> OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation = Quat{1, 0, 0, 0},
                                                    uint32_t layerMask = Layers::Everything,
                                                    QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Colliders whose shape overlaps a sphere; ordered by when they joined the world.
    [[nodiscard]] std::vector<Collider*> OverlapSphere(Vec3 center, float radius,
                                                       uint32_t layerMask = Layers::Everything,
                                                       QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// The overlaps into a caller's buffer, allocating nothing: writes the first out.size()
    /// colliders (in join order) and returns how many it wrote.
    int OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Collider*> out,
                   uint32_t layerMask = Layers::Everything, QueryTriggers triggers = QueryTriggers::UseGlobal);
    int OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layerMask = Layers::Everything,
                      QueryTriggers triggers = QueryTriggers::UseGlobal);
    /// Pushes moved transforms into the world now, so queries see them before the next step.
    void SyncTransforms();

    // ---- rendering help ----
    /// Wireframes of every collider in world space (green static, blue dynamic, yellow triggers).
    void CollectDebugLines(std::vector<DebugLine>& out);
    /// Moves interpolating bodies' transforms between their last two steps for drawing; pair with
    /// EndInterpolatedPoses after drawing (the render frame does both around gathering what it
    /// draws). A body placed by code since the last step is drawn where it was put, and keeps
    /// that placement.
    void BeginInterpolatedPoses();
    void EndInterpolatedPoses();

    [[nodiscard]] int BodyCount() const;
    [[nodiscard]] int ColliderCount() const;

    // ---- engine hooks ----
    /// The simulation phase: after input and scene work, before navigation steers on its poses.
    [[nodiscard]] ServicePhase Phase() const override { return ServicePhase::Simulation; }
    void StepPhysics(float stepSeconds) override;
    void AfterPhysicsStep() override;
    void Shutdown() override;

private:
    friend class Collider;
    friend class Rigidbody;

    // Used by the components as they join, change and leave the world.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    /// The collider's shape, trigger flag or material changed.
    void RefreshCollider(Collider& collider);
    /// The collider's material was swapped.
    void RefreshMaterial(Collider& collider);
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    /// Mass, kinematic flag, drag, gravity, rotation locks, sweeping, detection or sleep changed.
    void RefreshBody(Rigidbody& body);
    [[nodiscard]] Vec3 BodyVelocity(const Rigidbody& body) const;
    void SetBodyVelocity(Rigidbody& body, Vec3 velocity);
    [[nodiscard]] Vec3 BodyAngularVelocity(const Rigidbody& body) const;
    void SetBodyAngularVelocity(Rigidbody& body, Vec3 velocity);
    void AddBodyForce(Rigidbody& body, Vec3 force);
    void AddBodyTorque(Rigidbody& body, Vec3 torque);
    void AddBodyForceAtPosition(Rigidbody& body, Vec3 force, Vec3 worldPoint);
    [[nodiscard]] bool BodySleeping(const Rigidbody& body) const;
    void SetBodySleeping(Rigidbody& body, bool sleeping);
    /// MovePosition or MoveRotation was asked for: the next step applies it.
    void NoteBodyMove(Rigidbody& body);
    [[nodiscard]] Vec3 BodyPosition(const Rigidbody& body) const;
    [[nodiscard]] Quat BodyRotation(const Rigidbody& body) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
    Vec3 _gravity{0, -9.81f, 0};
    std::array<uint32_t, Layers::Count> _matrix;
    bool _queriesHitTriggers = true;
};

}  // namespace Platform
