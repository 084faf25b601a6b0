/*
 * Holds a body's settings and passes changes on to the physics world while `_world` is set. The
 * setters that refresh the world store their value first, because RefreshBody is handed only the
 * component. Velocities are read and written in the world while the body is in one, and in the
 * fields otherwise. Requested moves are kept here in both cases.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/object/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

namespace Platform {

// The floor matters because Bullet takes a mass of zero to mean a static body. A mass of 0.0005 is
// raised to 0.001 as well.
void Rigidbody::SetMass(float mass) {
    _mass = std::max(mass, 0.001f);
    if (_world) _world->RefreshBody(*this);
}

void Rigidbody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    if (_world) _world->RefreshBody(*this);
}

void Rigidbody::SetUseGravity(bool useGravity) {
    if (_useGravity == useGravity) return;
    _useGravity = useGravity;
    if (_world) _world->RefreshBody(*this);
}

void Rigidbody::SetDrag(float drag) {
    _drag = std::max(drag, 0.f);
    if (_world) _world->RefreshBody(*this);
}

void Rigidbody::SetAngularDrag(float drag) {
    _angularDrag = std::max(drag, 0.f);
    if (_world) _world->RefreshBody(*this);
}

void Rigidbody::SetFreezeRotation(bool x, bool y, bool z) {
    _freezeRotationX = x;
    _freezeRotationY = y;
    _freezeRotationZ = z;
    if (_world) _world->RefreshBody(*this);
}

Vec3 Rigidbody::Velocity() const {
    return _world ? _world->BodyVelocity(*this) : _velocity;
}

void Rigidbody::SetVelocity(Vec3 velocity) {
    if (_world)
        _world->SetBodyVelocity(*this, velocity);
    else
        _velocity = velocity;
}

Vec3 Rigidbody::AngularVelocity() const {
    return _world ? _world->BodyAngularVelocity(*this) : _angularVelocity;
}

void Rigidbody::SetAngularVelocity(Vec3 velocity) {
    if (_world)
        _world->SetBodyAngularVelocity(*this, velocity);
    else
        _angularVelocity = velocity;
}

// Goes through Velocity and SetVelocity, so it also works outside a world: a stored (0, 2, 0) plus
// (0, 3, 0) becomes (0, 5, 0).
void Rigidbody::AddVelocityChange(Vec3 delta) {
    if (_isKinematic) return;
    SetVelocity(Velocity() + delta);
}

// Unlike a velocity, a force given while the body is in no world is dropped, not kept for later.
void Rigidbody::AddForce(Vec3 force) {
    if (_world && !_isKinematic) _world->AddBodyForce(*this, force);
}

void Rigidbody::AddTorque(Vec3 torque) {
    if (_world && !_isKinematic) _world->AddBodyTorque(*this, torque);
}

void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint) {
    if (_world && !_isKinematic) _world->AddBodyForceAtPosition(*this, force, worldPoint);
}

void Rigidbody::SetContinuousCollision(bool on) {
    if (_continuousCollision == on) return;
    _continuousCollision = on;
    if (_world) _world->RefreshBody(*this);
}

void Rigidbody::SetDetectCollisions(bool on) {
    if (_detectCollisions == on) return;
    _detectCollisions = on;
    if (_world) _world->RefreshBody(*this);
}

void Rigidbody::SetCanSleep(bool canSleep) {
    if (_canSleep == canSleep) return;
    _canSleep = canSleep;
    if (_world) _world->RefreshBody(*this);
}

bool Rigidbody::IsSleeping() const {
    return _world && _world->BodySleeping(*this);
}

void Rigidbody::Sleep() {
    if (_world && !_isKinematic) _world->SetBodySleeping(*this, true);
}

void Rigidbody::WakeUp() {
    if (_world) _world->SetBodySleeping(*this, false);
}

// A requested move wins over the simulated pose, so a caller reads back its own target before the
// step has applied it.
Vec3 Rigidbody::Position() const {
    if (_pendingPosition) return *_pendingPosition;
    return _world ? _world->BodyPosition(*this) : GetTransform().Position();
}

Quat Rigidbody::Rotation() const {
    if (_pendingRotation) return *_pendingRotation;
    return _world ? _world->BodyRotation(*this) : GetTransform().Rotation();
}

// Position and rotation wait separately, and a second call before the first is applied replaces
// its target.
void Rigidbody::MovePosition(Vec3 position) {
    _pendingPosition = position;
    if (_world) _world->NoteBodyMove(*this);
}

void Rigidbody::MoveRotation(Quat rotation) {
    _pendingRotation = rotation;
    if (_world) _world->NoteBodyMove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Instance().AddBody(*this);
}

// The check covers a body that is in no world, which has nothing to leave.
void Rigidbody::OnDisable() {
    if (_world) _world->RemoveBody(*this);
}

}  // namespace Platform

PLATFORM_REGISTER_TYPE(Platform::Rigidbody);
