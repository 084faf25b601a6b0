// PhysicsWorld: the service itself (construction, world settings, the collision matrix) and the
// fixed step. Registration, sync, events, queries, debug drawing and interpolation live in the
// other PhysicsWorld*/Physics* sources of this folder, over the internals in PhysicsWorldImpl.h.
#include "platform/physics/PhysicsWorld.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

namespace Platform {

using namespace PhysicsInternal;

namespace {

// How two surfaces combine: friction as the geometric mean, bounce as the larger of the two (so a
// bouncy ball bounces on plain ground).
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::sqrt(std::max(a->getFriction() * b->getFriction(), 0.f));
}
btScalar CombinedBounce(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

PhysicsWorld::Impl::Impl() {
    btContactSolverInfo& s = World.getSolverInfo();
    s.m_splitImpulse = 1;
    // Static and sleeping objects' bounds are refreshed by the sync when they move.
    World.setForceUpdateAllAabbs(false);
}

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {
    _impl->Owner = this;
    gCalculateCombinedFrictionCallback = &CombinedFriction;
    gCalculateCombinedRestitutionCallback = &CombinedBounce;
    _matrix.fill(Layers::Everything);
    _impl->World.setGravity(ToBt(_gravity));
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive the world (engine teardown order) must not call back into it.
    for (auto& r : _impl->Colliders)
        if (r.C) {
            if (r.Object) _impl->World.removeCollisionObject(r.Object.get());
            r.C->_world = nullptr;
            r.C->_slot = -1;
        }
    for (auto& b : _impl->Bodies)
        if (b.R) {
            if (b.InWorld) _impl->World.removeRigidBody(b.Body.get());
            b.R->_world = nullptr;
            b.R->_slot = -1;
        }
}

PhysicsWorld& PhysicsWorld::Instance() {
    return Engine::Current().GetOrAddService<PhysicsWorld>();
}

void PhysicsWorld::SetGravity(Vec3 gravity) {
    _gravity = gravity;
    _impl->World.setGravity(ToBt(gravity));
    for (auto& b : _impl->Bodies)
        if (b.R && b.Body) b.Body->activate(true);
}

void PhysicsWorld::SetLayerCollision(int a, int b, bool collide) {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) {
        Log::Warning("PhysicsWorld::SetLayerCollision: layer {} or {} is out of range 0..31; matrix kept", a, b);
        return;
    }
    auto set = [&](int x, int y) {
        if (collide)
            _matrix[size_t(x)] |= (1u << y);
        else
            _matrix[size_t(x)] &= ~(1u << y);
    };
    set(a, b);
    set(b, a);
    // Refilter every object (its pairs are found again under the new matrix) and wake the bodies,
    // whose touches may have changed.
    auto& w = *_impl;
    for (auto& r : w.Colliders)
        if (r.C && r.Object) w.Refilter(*r.Object, w.Group(r.Layer), w.Mask(r.Layer));
    for (auto& r : w.Bodies)
        if (r.R && r.InWorld) {
            w.Refilter(*r.Body, w.Group(r.Layer), w.BodyMask(r));
            r.Body->activate(true);
        }
}

void PhysicsWorld::Apply(const PhysicsSettings& settings) {
    std::vector<std::pair<int, int>> ignored;
    for (const LayerPair& p : settings.IgnoredLayerPairs) {
        const int a = Layers::NameToLayer(p.A), b = Layers::NameToLayer(p.B);
        if (a < 0 || b < 0)
            throw std::invalid_argument(
                fmt::format("PhysicsSettings '{}': no layer named '{}'", settings.Name(), a < 0 ? p.A : p.B));
        ignored.emplace_back(a, b);
    }
    SetGravity(settings.Gravity);
    SetQueriesHitTriggers(settings.QueriesHitTriggers);
    SetSolverIterations(settings.SolverIterations);
    for (int a = 0; a < Layers::Count; ++a)
        for (int b = a; b < Layers::Count; ++b) {
            const bool off = std::any_of(ignored.begin(), ignored.end(), [&](auto& p) {
                return (p.first == a && p.second == b) || (p.first == b && p.second == a);
            });
            if (LayersCollide(a, b) == off) SetLayerCollision(a, b, !off);
        }
}

int PhysicsWorld::SolverIterations() const {
    return _impl->World.getSolverInfo().m_numIterations;
}

void PhysicsWorld::SetSolverIterations(int iterations) {
    _impl->World.getSolverInfo().m_numIterations = std::max(iterations, 1);
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
    if (a < 0 || a >= Layers::Count || b < 0 || b >= Layers::Count) return false;
    return (_matrix[size_t(a)] & (1u << b)) != 0;
}

uint32_t PhysicsWorld::CollisionMaskOf(int layer) const {
    return layer >= 0 && layer < Layers::Count ? _matrix[size_t(layer)] : 0u;
}

int PhysicsWorld::BodyCount() const {
    return static_cast<int>(_impl->Bodies.size() - _impl->FreeBodies.size());
}

int PhysicsWorld::ColliderCount() const {
    return static_cast<int>(_impl->Colliders.size() - _impl->FreeColliders.size());
}

void PhysicsWorld::Shutdown() {
    _impl->ShuttingDown = true;
}

void PhysicsWorld::SyncTransforms() {
    _impl->SyncBeforeStep();
}

void PhysicsWorld::StepPhysics(float stepSeconds) {
    Impl& w = *_impl;
    w.SyncBeforeStep();
    w.World.stepSimulation(stepSeconds, 0, stepSeconds);
    w.RestStatics();
    w.WriteBack();
}

void PhysicsWorld::AfterPhysicsStep() {
    _impl->UpdateTriggers();
    _impl->UpdateContacts();
}

}  // namespace Platform
