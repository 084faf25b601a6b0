// Rigidbody: puts its object under the physics simulation. The colliders on the object and its
// children (down to the next Rigidbody) form its shape. A dynamic body's pose is written back to
// its transform after every step; a kinematic body follows its transform and pushes dynamic ones.
// Setting the transform of a dynamic body directly teleports it at the next step; moving only its
// parent does not move it (the simulation owns a dynamic body's world pose).
#pragma once

#include "platform/object/Component.h"

#include <cstdint>
#include <optional>

namespace Platform {

class PhysicsWorld;

class Rigidbody : public Component {
public:
    static void Reflect(TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_mass", &Rigidbody::_mass)
            .Field("_isKinematic", &Rigidbody::_isKinematic)
            .Field("_useGravity", &Rigidbody::_useGravity)
            .Field("_drag", &Rigidbody::_drag)
            .Field("_angularDrag", &Rigidbody::_angularDrag)
            .Field("_freezeRotationX", &Rigidbody::_freezeRotationX)
            .Field("_freezeRotationY", &Rigidbody::_freezeRotationY)
            .Field("_freezeRotationZ", &Rigidbody::_freezeRotationZ)
            .Field("_interpolate", &Rigidbody::_interpolate)
            .Field("_continuousCollision", &Rigidbody::_continuousCollision)
            .Field("_detectCollisions", &Rigidbody::_detectCollisions)
            .Field("_canSleep", &Rigidbody::_canSleep);
    }

    /// Mass in kilograms (values at or below 0 are taken as 0.001).
    [[nodiscard]] float Mass() const { return _mass; }
    void SetMass(float mass);
    /// A kinematic body is moved by its transform (or MovePosition/MoveRotation), not by forces.
    [[nodiscard]] bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    [[nodiscard]] bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool useGravity);
    /// Linear drag per second: the velocity shrinks by 1 / (1 + drag * step) each step.
    [[nodiscard]] float Drag() const { return _drag; }
    void SetDrag(float drag);
    [[nodiscard]] float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag);
    /// Locks rotation about the world axes whose flag is set.
    void SetFreezeRotation(bool x, bool y, bool z);
    [[nodiscard]] bool FreezeRotationX() const { return _freezeRotationX; }
    [[nodiscard]] bool FreezeRotationY() const { return _freezeRotationY; }
    [[nodiscard]] bool FreezeRotationZ() const { return _freezeRotationZ; }
    /// When set, the body (with its children) is drawn between its last two physics steps, so
    /// that it moves smoothly at any frame rate; its transform keeps the last step's pose.
    [[nodiscard]] bool Interpolate() const { return _interpolate; }
    void SetInterpolate(bool interpolate) { _interpolate = interpolate; }

    /// World velocity in units per second.
    [[nodiscard]] Vec3 Velocity() const;
    void SetVelocity(Vec3 velocity);
    /// World angular velocity in radians per second.
    [[nodiscard]] Vec3 AngularVelocity() const;
    void SetAngularVelocity(Vec3 velocity);
    /// Changes the velocity at once by `delta`, whatever the mass.
    void AddVelocityChange(Vec3 delta);
    /// A force in newtons applied during the next step.
    void AddForce(Vec3 force);
    /// A torque in newton metres (world axes) applied during the next step.
    void AddTorque(Vec3 torque);
    /// A force in newtons at a world point, applied during the next step: it pushes the body and,
    /// off its centre of mass, turns it.
    void AddForceAtPosition(Vec3 force, Vec3 worldPoint);

    /// Continuous collision detection: a fast body is swept along its motion within each step,
    /// so that it does not pass through thin colliders. Off by default; single-collider bodies only.
    [[nodiscard]] bool ContinuousCollision() const { return _continuousCollision; }
    void SetContinuousCollision(bool on);
    /// When off the body touches nothing (it still moves and falls, and queries still find it);
    /// its contacts end at the next step. On by default.
    [[nodiscard]] bool DetectCollisions() const { return _detectCollisions; }
    void SetDetectCollisions(bool on);
    /// Whether the simulation may put the body to sleep once it has rested for a while; on by
    /// default. A sleeping body costs almost nothing until something touches it or code moves it.
    [[nodiscard]] bool CanSleep() const { return _canSleep; }
    void SetCanSleep(bool canSleep);
    [[nodiscard]] bool IsSleeping() const;
    /// Puts the body to sleep at once (its velocities become zero) until something wakes it: a
    /// touch of an awake body, a velocity, a force, a move, or WakeUp.
    void Sleep();
    void WakeUp();

    /// The body's pose (its object's world position and rotation as the simulation sees them).
    [[nodiscard]] Vec3 Position() const;
    [[nodiscard]] Quat Rotation() const;
    /// Moves the body to a world position at the next step (teleports a dynamic body; a kinematic
    /// body sweeps there, pushing what it meets).
    void MovePosition(Vec3 position);
    /// Turns the body to a world rotation at the next step.
    void MoveRotation(Quat rotation);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;

    float _mass = 1.f;
    bool _isKinematic = false;
    bool _useGravity = true;
    float _drag = 0.f;
    float _angularDrag = 0.05f;
    bool _freezeRotationX = false;
    bool _freezeRotationY = false;
    bool _freezeRotationZ = false;
    bool _interpolate = false;
    bool _continuousCollision = false;
    bool _detectCollisions = true;
    bool _canSleep = true;

    // Values kept while the body is not in a world; applied when it joins one.
    Vec3 _velocity{0, 0, 0};
    Vec3 _angularVelocity{0, 0, 0};
    std::optional<Vec3> _pendingPosition;
    std::optional<Quat> _pendingRotation;

    PhysicsWorld* _world = nullptr;
    int32_t _slot = -1;
};

}  // namespace Platform
