#include "platform/physics/PhysicsWorld.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Platform {
namespace {

constexpr float MinScale = 1e-4f;
// Objects the world made for a collider of its own, and rigid bodies.
constexpr int KindCollider = 0;
constexpr int KindBody = 1;

btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
Quat FromBt(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}
btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}

Vec3 SafeScale(Vec3 s) {
    auto fix = [](float v) { return std::max(std::fabs(v), MinScale); };
    return {fix(s.x), fix(s.y), fix(s.z)};
}

bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}

// Converts a per-second drag into Bullet's damping for the current step length.
float DampingFor(float drag) {
    if (drag <= 0.f) return 0.f;
    const float dt = std::max(Time::FixedDeltaTime(), 1e-4f);
    const float keep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

void SetFilter(btCollisionObject& o, int group, int mask) {
    if (btBroadphaseProxy* p = o.getBroadphaseHandle()) {
        p->m_collisionFilterGroup = group;
        p->m_collisionFilterMask = mask;
    }
}

// Collects the lines Bullet draws for one shape.
class LineCollector final : public btIDebugDraw {
public:
    std::vector<DebugLine>* Out = nullptr;
    Rgba Color;
    void drawLine(const btVector3& from, const btVector3& to, const btVector3&) override {
        Out->push_back({FromBt(from), FromBt(to), Color});
    }
    void drawContactPoint(const btVector3&, const btVector3&, btScalar, int, const btVector3&) override {}
    void reportErrorWarning(const char* text) override { Log::Warning("PhysicsWorld: {}", text); }
    void draw3dText(const btVector3&, const char*) override {}
    void setDebugMode(int) override {}
    [[nodiscard]] int getDebugMode() const override { return DBG_DrawWireframe; }
};

// Records whether a narrowphase test found the two shapes touching or overlapping.
struct OverlapResult final : btManifoldResult {
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
    bool Hit = false;
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0.f) Hit = true;
    }
};

// How two surfaces combine: friction as the geometric mean, bounce as the larger of the two (so a
// bouncy ball bounces on plain ground).
btScalar CombinedFriction(const btCollisionObject* a, const btCollisionObject* b) {
    return std::sqrt(std::max(a->getFriction() * b->getFriction(), 0.f));
}
btScalar CombinedBounce(const btCollisionObject* a, const btCollisionObject* b) {
    return std::max(a->getRestitution(), b->getRestitution());
}

}  // namespace

// ---------------------------------------------------------------- records

struct ColliderRecord {
    Collider* C = nullptr;
    uint32_t Serial = 0;
    // Mesh data first: the shape refers to it and must go before it.
    std::vector<btScalar> MeshVertices;
    std::vector<int> MeshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> MeshArray;
    std::unique_ptr<btCollisionShape> Shape;
    // Set when the collider has a world object of its own (static, mesh or trigger).
    std::unique_ptr<btCollisionObject> Object;
    int Body = -1;   // the body it is part of (solid) or follows (trigger)
    int Child = -1;  // index in the body's compound shape, -1 when it is the body's only shape
    btTransform Local = btTransform::getIdentity();  // pose relative to the body's object
    uint64_t Stamp = 0;
    int Layer = 0;
    Vec3 Scale{1, 1, 1};
};

struct BodyRecord {
    Rigidbody* R = nullptr;
    uint32_t Serial = 0;
    std::unique_ptr<btCompoundShape> Compound;
    std::unique_ptr<btEmptyShape> Empty;
    std::unique_ptr<btRigidBody> Body;
    std::vector<int> Solids;
    std::vector<int> Triggers;
    // Body pose = object pose * ComOffset (a single collider's centre).
    btTransform ComOffset = btTransform::getIdentity();
    btTransform ComOffsetInverse = btTransform::getIdentity();
    bool InWorld = false;
    uint64_t Stamp = 0;
    int Layer = 0;
    Vec3 Scale{1, 1, 1};
    // Object poses after the last two steps, for interpolated drawing.
    btTransform Previous = btTransform::getIdentity();
    btTransform Current = btTransform::getIdentity();
    btTransform Saved = btTransform::getIdentity();
};

struct TriggerPair {
    uint32_t SerialA = 0, SerialB = 0;  // SerialA < SerialB
    int SlotA = -1, SlotB = -1;
    [[nodiscard]] uint64_t Key() const { return (uint64_t(SerialA) << 32) | SerialB; }
};

struct PhysicsWorld::Impl {
    btDefaultCollisionConfiguration Config;
    btCollisionDispatcher Dispatcher{&Config};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Config};

    std::vector<ColliderRecord> Colliders;
    std::vector<int> FreeColliders;
    std::vector<BodyRecord> Bodies;
    std::vector<int> FreeBodies;
    uint32_t NextSerial = 1;
    std::vector<TriggerPair> Pairs;  // pairs inside each other, sorted by key after each step
    std::vector<TriggerPair> Found;  // scratch
    bool Interpolated = false;
    bool ShuttingDown = false;
    PhysicsWorld* Owner = nullptr;

    [[nodiscard]] int Group(int layer) const { return int(Layers::MaskOf(layer)); }
    [[nodiscard]] int Mask(int layer) const { return int(Owner->CollisionMaskOf(layer)); }
    int FindBody(const Collider& c) const;
    void Attach(int slot);
    void Detach(int slot);
    void RebuildBody(int slot);
    void FreeBody(int slot);
    void PlaceOwnObject(ColliderRecord& r);
    void SyncBeforeStep();
    void WriteBack();
    void CollectExits(uint32_t serial, std::vector<TriggerPair>& out);
    void DeliverPair(const TriggerPair& p, bool enter);
    [[nodiscard]] bool Valid(int slot, uint32_t serial) const {
        return slot >= 0 && size_t(slot) < Colliders.size() && Colliders[size_t(slot)].C &&
               Colliders[size_t(slot)].Serial == serial;
    }
    [[nodiscard]] bool WantsTriggers(QueryTriggers t) const {
        return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && Owner->QueriesHitTriggers());
    }
    [[nodiscard]] float CastLength(Vec3 origin, float maxDistance, float radius);
    std::vector<Collider*> Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask, bool triggers);

    Impl() {
        btContactSolverInfo& s = World.getSolverInfo();
        s.m_splitImpulse = 1;
        // Static and sleeping objects' bounds are refreshed by the sync when they move.
        World.setForceUpdateAllAabbs(false);
    }
};

static void BuildShape(ColliderRecord& r, Vec3 scale) {
    ColliderGeometry g = r.C->Geometry();
    r.Shape.reset();
    r.MeshArray.reset();
    r.Scale = scale;
    switch (g.Kind) {
        case ColliderKind::Box: {
            Vec3 h = glm::max(g.HalfExtents * scale, Vec3(MinScale));
            auto* box = new btBoxShape(ToBt(h));
            // Keep the margin inside small boxes so their shape stays true.
            box->setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
            r.Shape.reset(box);
            break;
        }
        case ColliderKind::Sphere: {
            float s = std::max(scale.x, std::max(scale.y, scale.z));
            r.Shape = std::make_unique<btSphereShape>(std::max(g.Radius * s, MinScale));
            break;
        }
        case ColliderKind::Capsule: {
            int axis = static_cast<int>(g.Axis);
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = std::max(g.Radius * across, MinScale);
            float cylinder = std::max(g.Height * along - 2.f * radius, 0.f);
            if (axis == 0)
                r.Shape = std::make_unique<btCapsuleShapeX>(radius, cylinder);
            else if (axis == 2)
                r.Shape = std::make_unique<btCapsuleShapeZ>(radius, cylinder);
            else
                r.Shape = std::make_unique<btCapsuleShape>(radius, cylinder);
            break;
        }
        case ColliderKind::Mesh: {
            const auto& v = *g.Vertices;
            const auto& idx = *g.Indices;
            r.MeshVertices.resize(v.size() * 3);
            for (size_t i = 0; i < v.size(); ++i) {
                r.MeshVertices[i * 3 + 0] = v[i].x * scale.x;
                r.MeshVertices[i * 3 + 1] = v[i].y * scale.y;
                r.MeshVertices[i * 3 + 2] = v[i].z * scale.z;
            }
            // Content sets the lists directly: triangles that point outside the vertices are left out.
            r.MeshIndices.clear();
            size_t dropped = 0;
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                const bool inside = std::all_of(idx.begin() + long(t), idx.begin() + long(t) + 3,
                                                [&](int32_t i) { return i >= 0 && size_t(i) < v.size(); });
                if (!inside) {
                    ++dropped;
                    continue;
                }
                r.MeshIndices.insert(r.MeshIndices.end(), idx.begin() + long(t), idx.begin() + long(t) + 3);
            }
            if (dropped > 0)
                Log::Error("{}: {} mesh triangles point outside the {} vertices and are left out", r.C->Path(), dropped,
                           v.size());
            if (r.MeshIndices.size() < 3) {
                // An empty mesh collides with nothing.
                r.Shape = std::make_unique<btEmptyShape>();
                break;
            }
            r.MeshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(r.MeshIndices.size() / 3), r.MeshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(v.size()), r.MeshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            r.Shape = std::make_unique<btBvhTriangleMeshShape>(r.MeshArray.get(), true);
            break;
        }
    }
}

static void ApplyMaterial(btCollisionObject& o, const Collider& c) {
    const PhysicsMaterial* m = c.Material().Get();
    o.setFriction(m ? m->Friction : 0.6f);
    o.setRestitution(m ? m->Bounce : 0.f);
}

// The collider of a world object; `index` is the compound child index of a contact or hit.
static Collider* ColliderOf(PhysicsWorld::Impl& w, const btCollisionObject* o, int index, int* slotOut = nullptr) {
    int slot = -1;
    if (o->getUserIndex2() == KindCollider) {
        slot = o->getUserIndex();
    } else {
        const BodyRecord& b = w.Bodies[static_cast<size_t>(o->getUserIndex())];
        if (b.Solids.empty()) return nullptr;
        slot = (b.Compound && index >= 0 && static_cast<size_t>(index) < b.Solids.size())
                   ? b.Solids[static_cast<size_t>(index)]
                   : b.Solids.front();
    }
    if (slot < 0) return nullptr;
    if (slotOut) *slotOut = slot;
    return w.Colliders[static_cast<size_t>(slot)].C;
}

// ---------------------------------------------------------------- the world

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
    // Refilter every object; pairs that may no longer exist are dropped.
    auto& w = *_impl;
    auto refilter = [&](btCollisionObject* o, int layer) {
        SetFilter(*o, int(Layers::MaskOf(layer)), int(_matrix[size_t(layer)]));
        if (o->getBroadphaseHandle())
            w.Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o->getBroadphaseHandle(), &w.Dispatcher);
    };
    for (auto& r : w.Colliders)
        if (r.C && r.Object) refilter(r.Object.get(), r.Layer);
    for (auto& r : w.Bodies)
        if (r.R && r.InWorld) refilter(r.Body.get(), r.Layer);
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
    for (int a = 0; a < Layers::Count; ++a)
        for (int b = a; b < Layers::Count; ++b) {
            const bool off = std::any_of(ignored.begin(), ignored.end(), [&](auto& p) {
                return (p.first == a && p.second == b) || (p.first == b && p.second == a);
            });
            if (LayersCollide(a, b) == off) SetLayerCollision(a, b, !off);
        }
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

// ---------------------------------------------------------------- registration

int PhysicsWorld::Impl::FindBody(const Collider& c) const {
    if (c.Geometry().Kind == ColliderKind::Mesh) return -1;
    for (const Transform* t = &c.GetTransform(); t; t = t->Parent()) {
        const SceneObject& o = t->GetObject();
        for (size_t i = 0; i < o.ComponentCount(); ++i) {
            auto* rb = dynamic_cast<Rigidbody*>(&o.ComponentAt(i));
            if (rb && rb->_world == Owner && rb->_slot >= 0) return rb->_slot;
        }
    }
    return -1;
}

void PhysicsWorld::Impl::PlaceOwnObject(ColliderRecord& r) {
    const Transform& t = r.C->GetTransform();
    btTransform centre(btQuaternion::getIdentity(), ToBt(r.C->Center() * r.Scale));
    r.Object->setWorldTransform(PoseOf(t) * centre);
    r.Object->setInterpolationWorldTransform(r.Object->getWorldTransform());
}

void PhysicsWorld::Impl::Attach(int slot) {
    ColliderRecord& r = Colliders[size_t(slot)];
    Collider& c = *r.C;
    const Transform& t = c.GetTransform();
    r.Stamp = t.ChangeStamp();
    r.Layer = c.GetObject().Layer();
    BuildShape(r, SafeScale(t.LossyScale()));
    const int body = FindBody(c);
    r.Body = body;
    r.Child = -1;
    if (body >= 0 && !c.IsTrigger()) {
        Bodies[size_t(body)].Solids.push_back(slot);
        RebuildBody(body);
        return;
    }
    r.Object = std::make_unique<btCollisionObject>();
    r.Object->setCollisionShape(r.Shape.get());
    r.Object->setUserIndex(slot);
    r.Object->setUserIndex2(KindCollider);
    ApplyMaterial(*r.Object, c);
    if (c.IsTrigger()) {
        // Triggers stay awake so that they notice sleeping and static colliders too.
        r.Object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.Object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        r.Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
    }
    PlaceOwnObject(r);
    if (body >= 0) {
        BodyRecord& b = Bodies[size_t(body)];
        b.Triggers.push_back(slot);
        r.Local = PoseOf(b.R->GetTransform()).inverse() * r.Object->getWorldTransform();
    }
    World.addCollisionObject(r.Object.get(), Group(r.Layer), Mask(r.Layer));
}

void PhysicsWorld::Impl::Detach(int slot) {
    ColliderRecord& r = Colliders[size_t(slot)];
    if (r.Object) {
        World.removeCollisionObject(r.Object.get());
        r.Object.reset();
    }
    if (r.Body >= 0) {
        BodyRecord& b = Bodies[size_t(r.Body)];
        auto drop = [slot](std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), slot), v.end()); };
        const bool solid = std::find(b.Solids.begin(), b.Solids.end(), slot) != b.Solids.end();
        drop(b.Solids);
        drop(b.Triggers);
        r.Body = -1;
        if (solid) RebuildBody(int(&b - Bodies.data()));
    }
    r.Child = -1;
}

void PhysicsWorld::Impl::RebuildBody(int slot) {
    BodyRecord& b = Bodies[size_t(slot)];
    Rigidbody& rb = *b.R;
    if (b.InWorld) {
        World.removeRigidBody(b.Body.get());
        b.InWorld = false;
    }
    const Transform& t = rb.GetTransform();
    const btTransform objectPose = PoseOf(t);
    b.Scale = SafeScale(t.LossyScale());
    b.Compound.reset();
    b.ComOffset = btTransform::getIdentity();
    btCollisionShape* shape = nullptr;
    if (b.Solids.size() == 1 && &Colliders[size_t(b.Solids[0])].C->GetObject() == &rb.GetObject()) {
        ColliderRecord& c = Colliders[size_t(b.Solids[0])];
        c.Child = -1;
        shape = c.Shape.get();
        b.ComOffset.setOrigin(ToBt(c.C->Center() * c.Scale));
    } else if (!b.Solids.empty()) {
        b.Compound = std::make_unique<btCompoundShape>(true, int(b.Solids.size()));
        const btTransform inverseObject = objectPose.inverse();
        for (size_t i = 0; i < b.Solids.size(); ++i) {
            ColliderRecord& c = Colliders[size_t(b.Solids[i])];
            btTransform centre(btQuaternion::getIdentity(), ToBt(c.C->Center() * c.Scale));
            b.Compound->addChildShape(inverseObject * PoseOf(c.C->GetTransform()) * centre, c.Shape.get());
            c.Child = int(i);
        }
        shape = b.Compound.get();
    } else {
        if (!b.Empty) b.Empty = std::make_unique<btEmptyShape>();
        shape = b.Empty.get();
    }
    b.ComOffsetInverse = b.ComOffset.inverse();

    btRigidBody& body = *b.Body;
    body.setCollisionShape(shape);
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    const float mass = std::max(rb._mass, 0.001f);
    if (rb._isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0.f, inertia);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        if (shape != b.Empty.get()) shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        if (body.getActivationState() == DISABLE_DEACTIVATION) body.forceActivationState(ACTIVE_TAG);
    }
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rb._drag), DampingFor(rb._angularDrag));
    body.setAngularFactor(
        btVector3(rb._freezeRotationX ? 0.f : 1.f, rb._freezeRotationY ? 0.f : 1.f, rb._freezeRotationZ ? 0.f : 1.f));
    if (!b.Solids.empty()) ApplyMaterial(body, *Colliders[size_t(b.Solids[0])].C);
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb._useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    body.setWorldTransform(objectPose * b.ComOffset);
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.Layer = rb.GetObject().Layer();
    b.Stamp = t.ChangeStamp();
    World.addRigidBody(&body, Group(b.Layer), Mask(b.Layer));
    if (!rb._useGravity) body.setGravity(btVector3(0, 0, 0));
    b.InWorld = true;
    body.activate(true);
    b.Previous = b.Current = objectPose;
}

void PhysicsWorld::AddCollider(Collider& collider) {
    if (collider._world) return;
    Impl& w = *_impl;
    int slot;
    if (!w.FreeColliders.empty()) {
        slot = w.FreeColliders.back();
        w.FreeColliders.pop_back();
    } else {
        slot = int(w.Colliders.size());
        w.Colliders.emplace_back();
    }
    ColliderRecord& r = w.Colliders[size_t(slot)];
    r.C = &collider;
    r.Serial = w.NextSerial++;
    collider._world = this;
    collider._slot = slot;
    w.Attach(slot);
}

void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._world != this || collider._slot < 0) return;
    Impl& w = *_impl;
    const int slot = collider._slot;
    std::vector<TriggerPair> exits;
    w.CollectExits(w.Colliders[size_t(slot)].Serial, exits);
    // Resolve the partners now: the record goes before the events are delivered.
    std::vector<Collider*> partners;
    for (const TriggerPair& p : exits) {
        const int other = p.SlotA == slot ? p.SlotB : p.SlotA;
        const uint32_t serial = p.SlotA == slot ? p.SerialB : p.SerialA;
        partners.push_back(w.Valid(other, serial) ? w.Colliders[size_t(other)].C : nullptr);
    }
    w.Detach(slot);
    ColliderRecord& r = w.Colliders[size_t(slot)];
    r.Shape.reset();
    r.MeshArray.reset();
    r.MeshVertices.clear();
    r.MeshIndices.clear();
    r.C = nullptr;
    r.Serial = 0;
    w.FreeColliders.push_back(slot);
    collider._world = nullptr;
    collider._slot = -1;
    if (w.ShuttingDown) return;
    auto call = [](Collider& self, Collider& other) {
        auto deliver = [&](SceneObject& o) {
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Component& c = o.ComponentAt(i);
                if (!c.IsAlive() || !(c.Type().Hooks() & HookTrigger)) continue;
                try {
                    c.OnTriggerExit(other);
                } catch (const std::exception& e) {
                    Engine::ReportCallbackError(c.Path(), "OnTriggerExit", &e);
                } catch (...) {
                    Engine::ReportCallbackError(c.Path(), "OnTriggerExit", nullptr);
                }
            }
        };
        deliver(self.GetObject());
        if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetObject() != &self.GetObject())
            deliver(rb->GetObject());
    };
    for (Collider* other : partners) {
        if (!other) continue;
        call(collider, *other);
        call(*other, collider);
    }
}

void PhysicsWorld::RefreshCollider(Collider& collider) {
    if (collider._world != this || collider._slot < 0) return;
    _impl->Detach(collider._slot);
    _impl->Attach(collider._slot);
}

void PhysicsWorld::RefreshMaterial(Collider& collider) {
    if (collider._world != this || collider._slot < 0) return;
    ColliderRecord& r = _impl->Colliders[size_t(collider._slot)];
    if (r.Object) {
        ApplyMaterial(*r.Object, collider);
    } else if (r.Body >= 0) {
        BodyRecord& b = _impl->Bodies[size_t(r.Body)];
        if (!b.Solids.empty() && b.Solids.front() == collider._slot) ApplyMaterial(*b.Body, collider);
    }
}

void PhysicsWorld::AddBody(Rigidbody& rb) {
    if (rb._world) return;
    Impl& w = *_impl;
    int slot;
    if (!w.FreeBodies.empty()) {
        slot = w.FreeBodies.back();
        w.FreeBodies.pop_back();
    } else {
        slot = int(w.Bodies.size());
        w.Bodies.emplace_back();
    }
    {
        BodyRecord& b = w.Bodies[size_t(slot)];
        b.R = &rb;
        b.Serial = w.NextSerial++;
        b.Empty = std::make_unique<btEmptyShape>();
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, b.Empty.get());
        b.Body = std::make_unique<btRigidBody>(info);
        b.Body->setUserIndex(slot);
        b.Body->setUserIndex2(KindBody);
        b.Solids.clear();
        b.Triggers.clear();
    }
    rb._world = this;
    rb._slot = slot;
    // Colliders already in the world below this body now move with it.
    std::vector<int> moving;
    for (Collider* c : rb.GetObject().GetComponentsInChildren<Collider>(true))
        if (c->_world == this && c->_slot >= 0 && w.FindBody(*c) == slot) moving.push_back(c->_slot);
    for (int c : moving) w.Detach(c);
    for (int c : moving) {
        ColliderRecord& r = w.Colliders[size_t(c)];
        if (r.C->IsTrigger()) {
            w.Attach(c);
        } else {
            // Solids join the body without rebuilding it once per collider.
            r.Stamp = r.C->GetTransform().ChangeStamp();
            r.Layer = r.C->GetObject().Layer();
            BuildShape(r, SafeScale(r.C->GetTransform().LossyScale()));
            r.Body = slot;
            w.Bodies[size_t(slot)].Solids.push_back(c);
        }
    }
    w.RebuildBody(slot);
    BodyRecord& b = w.Bodies[size_t(slot)];
    b.Body->setLinearVelocity(ToBt(rb._velocity));
    b.Body->setAngularVelocity(ToBt(rb._angularVelocity));
}

void PhysicsWorld::Impl::FreeBody(int slot) {
    BodyRecord& b = Bodies[size_t(slot)];
    if (b.InWorld) World.removeRigidBody(b.Body.get());
    b.InWorld = false;
    b.Body.reset();
    b.Compound.reset();
    b.Empty.reset();
    b.Solids.clear();
    b.Triggers.clear();
    b.R = nullptr;
    b.Serial = 0;
    FreeBodies.push_back(slot);
}

void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb._world != this || rb._slot < 0) return;
    Impl& w = *_impl;
    const int slot = rb._slot;
    BodyRecord& b = w.Bodies[size_t(slot)];
    // Keep the motion for when the body comes back.
    rb._velocity = FromBt(b.Body->getLinearVelocity());
    rb._angularVelocity = FromBt(b.Body->getAngularVelocity());
    std::vector<int> members = b.Solids;
    members.insert(members.end(), b.Triggers.begin(), b.Triggers.end());
    for (int c : members) {
        ColliderRecord& r = w.Colliders[size_t(c)];
        if (r.Object) {
            w.World.removeCollisionObject(r.Object.get());
            r.Object.reset();
        }
        r.Body = -1;
        r.Child = -1;
    }
    w.FreeBody(slot);
    rb._world = nullptr;
    rb._slot = -1;
    // Its colliders fall back to a body further up, or become static.
    for (int c : members)
        if (w.Colliders[size_t(c)].C) w.Attach(c);
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    if (rb._world != this || rb._slot < 0) return;
    _impl->RebuildBody(rb._slot);
}

Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return FromBt(_impl->Bodies[size_t(rb._slot)].Body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, Vec3 v) {
    btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    b.setLinearVelocity(ToBt(v));
    if (v != Vec3(0)) b.activate(true);
}

Vec3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    return FromBt(_impl->Bodies[size_t(rb._slot)].Body->getAngularVelocity());
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, Vec3 v) {
    btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    // Locked axes stay locked whatever is asked.
    v *= Vec3(rb._freezeRotationX ? 0.f : 1.f, rb._freezeRotationY ? 0.f : 1.f, rb._freezeRotationZ ? 0.f : 1.f);
    b.setAngularVelocity(ToBt(v));
    if (v != Vec3(0)) b.activate(true);
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, Vec3 force) {
    btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    b.applyCentralForce(ToBt(force));
    b.activate(true);
}

Vec3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    const BodyRecord& b = _impl->Bodies[size_t(rb._slot)];
    return FromBt((b.Body->getWorldTransform() * b.ComOffsetInverse).getOrigin());
}

Quat PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
    return FromBt(_impl->Bodies[size_t(rb._slot)].Body->getWorldTransform().getRotation());
}

// ---------------------------------------------------------------- stepping

void PhysicsWorld::Impl::SyncBeforeStep() {
    for (size_t i = 0; i < Bodies.size(); ++i) {
        BodyRecord& b = Bodies[i];
        if (!b.R) continue;
        Rigidbody& rb = *b.R;
        Transform& t = rb.GetTransform();
        const int layer = rb.GetObject().Layer();
        if (layer != b.Layer) {
            b.Layer = layer;
            SetFilter(*b.Body, Group(layer), Mask(layer));
            Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.Body->getBroadphaseHandle(), &Dispatcher);
        }
        btRigidBody& body = *b.Body;
        if (t.ChangeStamp() != b.Stamp) {
            if (SafeScale(t.LossyScale()) != b.Scale) {
                // A new scale rebuilds the shapes of the body's colliders (out of the world first,
                // as the body still points at the old shapes).
                if (b.InWorld) {
                    World.removeRigidBody(b.Body.get());
                    b.InWorld = false;
                }
                for (int c : b.Solids)
                    BuildShape(Colliders[size_t(c)], SafeScale(Colliders[size_t(c)].C->GetTransform().LossyScale()));
                RebuildBody(int(i));
            } else {
                body.setWorldTransform(PoseOf(t) * b.ComOffset);
                if (!rb._isKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            b.Previous = b.Current = PoseOf(t);
            b.Stamp = t.ChangeStamp();
        }
        if (rb._pendingPosition || rb._pendingRotation) {
            btTransform objectPose = body.getWorldTransform() * b.ComOffsetInverse;
            if (rb._pendingRotation) objectPose.setRotation(ToBt(glm::normalize(*rb._pendingRotation)));
            if (rb._pendingPosition) objectPose.setOrigin(ToBt(*rb._pendingPosition));
            body.setWorldTransform(objectPose * b.ComOffset);
            if (!rb._isKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
            rb._pendingPosition.reset();
            rb._pendingRotation.reset();
        }
        if (!b.Triggers.empty()) {
            const btTransform objectPose = body.getWorldTransform() * b.ComOffsetInverse;
            for (int c : b.Triggers) {
                ColliderRecord& r = Colliders[size_t(c)];
                btCollisionObject& o = *r.Object;
                if (const int l = r.C->GetObject().Layer(); l != r.Layer) {
                    r.Layer = l;
                    SetFilter(o, Group(l), Mask(l));
                    Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(o.getBroadphaseHandle(), &Dispatcher);
                }
                o.setWorldTransform(objectPose * r.Local);
                World.updateSingleAabb(&o);
            }
        }
    }
    for (size_t i = 0; i < Colliders.size(); ++i) {
        ColliderRecord& r = Colliders[i];
        if (!r.C || !r.Object || r.Body >= 0) continue;
        const Transform& t = r.C->GetTransform();
        const int layer = r.C->GetObject().Layer();
        if (t.ChangeStamp() == r.Stamp && layer == r.Layer) continue;
        if (SafeScale(t.LossyScale()) != r.Scale) {
            Detach(int(i));
            Attach(int(i));
            continue;
        }
        r.Stamp = t.ChangeStamp();
        if (layer != r.Layer) {
            r.Layer = layer;
            SetFilter(*r.Object, Group(layer), Mask(layer));
            Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(r.Object->getBroadphaseHandle(), &Dispatcher);
        }
        PlaceOwnObject(r);
        World.updateSingleAabb(r.Object.get());
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord& b : Bodies) {
        if (!b.R || b.R->_isKinematic) continue;
        btRigidBody& body = *b.Body;
        if (!body.isActive()) continue;
        const btTransform pose = body.getWorldTransform() * b.ComOffsetInverse;
        Transform& t = b.R->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.Stamp = t.ChangeStamp();
        if (b.R->_interpolate) {
            b.Previous = b.Current;
            b.Current = pose;
        }
    }
}

void PhysicsWorld::SyncTransforms() {
    _impl->SyncBeforeStep();
}

void PhysicsWorld::StepPhysics(float stepSeconds) {
    Impl& w = *_impl;
    w.SyncBeforeStep();
    w.World.stepSimulation(stepSeconds, 0, stepSeconds);
    w.WriteBack();
}

// ---------------------------------------------------------------- triggers

void PhysicsWorld::Impl::CollectExits(uint32_t serial, std::vector<TriggerPair>& out) {
    auto it = std::remove_if(Pairs.begin(), Pairs.end(), [&](const TriggerPair& p) {
        if (p.SerialA != serial && p.SerialB != serial) return false;
        out.push_back(p);
        return true;
    });
    Pairs.erase(it, Pairs.end());
}

void PhysicsWorld::Impl::DeliverPair(const TriggerPair& p, bool enter) {
    const char* name = enter ? "OnTriggerEnter" : "OnTriggerExit";
    auto call = [&](Collider& self, Collider& other) {
        auto deliver = [&](SceneObject& o) {
            for (size_t i = 0; i < o.ComponentCount(); ++i) {
                Component& c = o.ComponentAt(i);
                if (!c.IsAlive() || !(c.Type().Hooks() & HookTrigger)) continue;
                try {
                    if (enter)
                        c.OnTriggerEnter(other);
                    else
                        c.OnTriggerExit(other);
                } catch (const std::exception& e) {
                    Engine::ReportCallbackError(c.Path(), name, &e);
                } catch (...) {
                    Engine::ReportCallbackError(c.Path(), name, nullptr);
                }
            }
        };
        deliver(self.GetObject());
        if (Rigidbody* rb = self.AttachedRigidbody(); rb && &rb->GetObject() != &self.GetObject())
            deliver(rb->GetObject());
    };
    // A callback may remove either collider; the other side then hears of it from the removal.
    auto stillPaired = [&] {
        if (!Valid(p.SlotA, p.SerialA) || !Valid(p.SlotB, p.SerialB)) return false;
        if (!enter) return true;
        const uint64_t key = p.Key();
        return std::any_of(Pairs.begin(), Pairs.end(), [key](const TriggerPair& q) { return q.Key() == key; });
    };
    if (!stillPaired()) return;
    Collider& a = *Colliders[size_t(p.SlotA)].C;
    Collider& b = *Colliders[size_t(p.SlotB)].C;
    call(a, b);
    if (!stillPaired()) return;
    call(b, a);
}

void PhysicsWorld::AfterPhysicsStep() {
    Impl& w = *_impl;
    // Trigger pairs come from the narrowphase manifolds of Bullet's broadphase pairs.
    w.Found.clear();
    const int n = w.Dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.Dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* a = m->getBody0();
        const btCollisionObject* b = m->getBody1();
        if (!IsTriggerObject(a) && !IsTriggerObject(b)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            if (pt.getDistance() > 0.f) continue;
            int sa = -1, sb = -1;
            if (!ColliderOf(w, a, pt.m_index0, &sa) || !ColliderOf(w, b, pt.m_index1, &sb) || sa == sb) continue;
            // Parts of one body do not trigger each other.
            const int bodyA = w.Colliders[size_t(sa)].Body;
            if (bodyA >= 0 && bodyA == w.Colliders[size_t(sb)].Body) continue;
            TriggerPair p;
            p.SlotA = sa;
            p.SlotB = sb;
            p.SerialA = w.Colliders[size_t(sa)].Serial;
            p.SerialB = w.Colliders[size_t(sb)].Serial;
            if (p.SerialA > p.SerialB) {
                std::swap(p.SerialA, p.SerialB);
                std::swap(p.SlotA, p.SlotB);
            }
            w.Found.push_back(p);
        }
    }
    auto byKey = [](const TriggerPair& x, const TriggerPair& y) { return x.Key() < y.Key(); };
    auto sameKey = [](const TriggerPair& x, const TriggerPair& y) { return x.Key() == y.Key(); };
    std::sort(w.Found.begin(), w.Found.end(), byKey);
    w.Found.erase(std::unique(w.Found.begin(), w.Found.end(), sameKey), w.Found.end());
    if (w.Found.empty() && w.Pairs.empty()) return;

    std::vector<TriggerPair> exits, enters;
    std::set_difference(w.Pairs.begin(), w.Pairs.end(), w.Found.begin(), w.Found.end(), std::back_inserter(exits),
                        byKey);
    std::set_difference(w.Found.begin(), w.Found.end(), w.Pairs.begin(), w.Pairs.end(), std::back_inserter(enters),
                        byKey);
    std::vector<TriggerPair> kept;
    std::set_intersection(w.Pairs.begin(), w.Pairs.end(), w.Found.begin(), w.Found.end(), std::back_inserter(kept),
                          byKey);
    w.Pairs.swap(kept);
    for (const TriggerPair& p : exits) w.DeliverPair(p, false);
    for (const TriggerPair& p : enters) {
        if (!w.Valid(p.SlotA, p.SerialA) || !w.Valid(p.SlotB, p.SerialB)) continue;
        w.Pairs.push_back(p);
        w.DeliverPair(p, true);
    }
    std::sort(w.Pairs.begin(), w.Pairs.end(), byKey);
}

// ---------------------------------------------------------------- queries

namespace {

bool PassesFilter(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
    if (!triggers && IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject))) return false;
    return true;
}

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), Mask(mask), Triggers(triggers) {}
    uint32_t Mask;
    bool Triggers;
    int Child = -1;
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(proxy, Mask, Triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AllRay final : btCollisionWorld::AllHitsRayResultCallback {
    AllRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : AllHitsRayResultCallback(from, to), Mask(mask), Triggers(triggers) {}
    uint32_t Mask;
    bool Triggers;
    std::vector<int> Children;
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(proxy, Mask, Triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Children.push_back(r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
        return AllHitsRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestConvexResultCallback(from, to), Mask(mask), Triggers(triggers) {}
    uint32_t Mask;
    bool Triggers;
    int Child = -1;
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(proxy, Mask, Triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AabbCandidates final : btBroadphaseAabbCallback {
    uint32_t Mask = 0;
    bool Triggers = true;
    std::vector<const btCollisionObject*> Found;
    bool process(const btBroadphaseProxy* proxy) override {
        if (PassesFilter(proxy, Mask, Triggers))
            Found.push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

Vec3 SafeDirection(Vec3 d) {
    float len = glm::length(d);
    return len > 1e-6f ? d / len : Vec3(0, 0, 0);
}

}  // namespace

float PhysicsWorld::Impl::CastLength(Vec3 origin, float maxDistance, float radius) {
    if (!(maxDistance > 0.f)) return 0.f;
    // An unlimited cast ends just past the farthest corner of everything in the world.
    btVector3 lo, hi;
    Broadphase.getBroadphaseAabb(lo, hi);
    float far = 0.f;
    for (int i = 0; i < 8; ++i) {
        Vec3 corner{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z()};
        far = std::max(far, glm::length(corner - origin));
    }
    return std::min(maxDistance, far + radius + 1.f);
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    Impl& w = *_impl;
    Vec3 dir = SafeDirection(direction);
    float len = w.CastLength(origin, maxDistance, 0.f);
    if (dir == Vec3(0) || len <= 0.f) return std::nullopt;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    ClosestRay cb(from, to, layerMask, w.WantsTriggers(triggers));
    w.World.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.Point = FromBt(cb.m_hitPointWorld);
    hit.Normal = SafeDirection(FromBt(cb.m_hitNormalWorld));
    hit.Distance = cb.m_closestHitFraction * len;
    hit.Collider = ColliderOf(w, cb.m_collisionObject, cb.Child);
    if (!hit.Collider) return std::nullopt;
    return hit;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    Impl& w = *_impl;
    std::vector<RaycastHit> out;
    Vec3 dir = SafeDirection(direction);
    float len = w.CastLength(origin, maxDistance, 0.f);
    if (dir == Vec3(0) || len <= 0.f) return out;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    AllRay cb(from, to, layerMask, w.WantsTriggers(triggers));
    w.World.rayTest(from, to, cb);
    std::vector<std::pair<uint32_t, RaycastHit>> hits;
    for (int i = 0; i < cb.m_collisionObjects.size(); ++i) {
        int slot = -1;
        Collider* c = ColliderOf(w, cb.m_collisionObjects[i], cb.Children[size_t(i)], &slot);
        if (!c) continue;
        RaycastHit h;
        h.Point = FromBt(cb.m_hitPointWorld[i]);
        h.Normal = SafeDirection(FromBt(cb.m_hitNormalWorld[i]));
        h.Distance = cb.m_hitFractions[i] * len;
        h.Collider = c;
        const uint32_t serial = w.Colliders[size_t(slot)].Serial;
        auto same = std::find_if(hits.begin(), hits.end(), [&](auto& e) { return e.first == serial; });
        if (same == hits.end())
            hits.emplace_back(serial, h);
        else if (h.Distance < same->second.Distance)
            same->second = h;
    }
    std::sort(hits.begin(), hits.end(), [](auto& x, auto& y) {
        return x.second.Distance != y.second.Distance ? x.second.Distance < y.second.Distance : x.first < y.first;
    });
    for (auto& [serial, h] : hits) out.push_back(h);
    return out;
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers) {
    Impl& w = *_impl;
    Vec3 dir = SafeDirection(direction);
    radius = std::max(radius, MinScale);
    float len = w.CastLength(origin, maxDistance, radius);
    if (dir == Vec3(0) || len <= 0.f) return std::nullopt;
    btSphereShape sphere(radius);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    ClosestSweep cb(from, to, layerMask, w.WantsTriggers(triggers));
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    w.World.convexSweepTest(&sphere, a, b, cb, 0.f);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.Point = FromBt(cb.m_hitPointWorld);
    hit.Normal = SafeDirection(FromBt(cb.m_hitNormalWorld));
    hit.Distance = cb.m_closestHitFraction * len;
    hit.Collider = ColliderOf(w, cb.m_hitCollisionObject, cb.Child);
    if (!hit.Collider) return std::nullopt;
    return hit;
}

std::vector<Collider*> PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask,
                                                   bool triggers) {
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    AabbCandidates cb;
    cb.Mask = mask;
    cb.Triggers = triggers;
    Broadphase.aabbTest(lo, hi, cb);

    auto touches = [&](const btCollisionObject* other, const btCollisionShape* otherShape, const btTransform& otherPose,
                       int index) {
        btCollisionObjectWrapper wa(nullptr, &shape, &query, pose, -1, -1);
        btCollisionObjectWrapper wb(nullptr, otherShape, other, otherPose, -1, index);
        btCollisionAlgorithm* algo = Dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algo) return false;
        OverlapResult result(&wa, &wb);
        algo->processCollision(&wa, &wb, World.getDispatchInfo(), &result);
        algo->~btCollisionAlgorithm();
        Dispatcher.freeCollisionAlgorithm(algo);
        return result.Hit;
    };

    std::vector<std::pair<uint32_t, Collider*>> hits;
    for (const btCollisionObject* o : cb.Found) {
        if (o->getUserIndex2() == KindCollider) {
            const ColliderRecord& r = Colliders[size_t(o->getUserIndex())];
            if (r.C && touches(o, o->getCollisionShape(), o->getWorldTransform(), -1)) hits.emplace_back(r.Serial, r.C);
            continue;
        }
        const BodyRecord& b = Bodies[size_t(o->getUserIndex())];
        for (size_t i = 0; i < b.Solids.size(); ++i) {
            const ColliderRecord& r = Colliders[size_t(b.Solids[i])];
            bool hit;
            if (b.Compound)
                hit = touches(o, b.Compound->getChildShape(int(i)),
                              o->getWorldTransform() * b.Compound->getChildTransform(int(i)), int(i));
            else
                hit = touches(o, o->getCollisionShape(), o->getWorldTransform(), -1);
            if (hit) hits.emplace_back(r.Serial, r.C);
        }
    }
    std::sort(hits.begin(), hits.end(), [](auto& x, auto& y) { return x.first < y.first; });
    std::vector<Collider*> out;
    out.reserve(hits.size());
    for (auto& [serial, c] : hits) out.push_back(c);
    return out;
}

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, uint32_t layerMask,
                                                QueryTriggers triggers) {
    Vec3 h = glm::max(glm::abs(halfExtents), Vec3(MinScale));
    btBoxShape box(ToBt(h));
    box.setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
    return _impl->Overlap(box, btTransform(ToBt(glm::normalize(rotation)), ToBt(center)), layerMask,
                          _impl->WantsTriggers(triggers));
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    btSphereShape sphere(std::max(radius, MinScale));
    return _impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
                          _impl->WantsTriggers(triggers));
}

// ---------------------------------------------------------------- drawing help

void PhysicsWorld::CollectDebugLines(std::vector<DebugLine>& out) {
    Impl& w = *_impl;
    LineCollector lines;
    lines.Out = &out;
    w.World.setDebugDrawer(&lines);
    for (const ColliderRecord& r : w.Colliders) {
        if (!r.C || !r.Object) continue;
        lines.Color = r.C->IsTrigger() ? Rgba(1, 0.9f, 0.2f) : Rgba(0.3f, 1, 0.3f);
        w.World.debugDrawObject(r.Object->getWorldTransform(), r.Object->getCollisionShape(), btVector3(0, 0, 0));
    }
    for (const BodyRecord& b : w.Bodies) {
        if (!b.R || !b.InWorld) continue;
        lines.Color = b.R->_isKinematic ? Rgba(0.8f, 0.4f, 1) : Rgba(0.3f, 0.6f, 1);
        w.World.debugDrawObject(b.Body->getWorldTransform(), b.Body->getCollisionShape(), btVector3(0, 0, 0));
    }
    w.World.setDebugDrawer(nullptr);
}

void PhysicsWorld::BeginInterpolatedPoses() {
    Impl& w = *_impl;
    if (w.Interpolated) return;
    w.Interpolated = true;
    const Clock& clock = Engine::Current().GetClock();
    const float alpha = std::clamp(float(clock.PhysicsAccumulator / std::max(clock.FixedDeltaTime, 1e-6f)), 0.f, 1.f);
    for (BodyRecord& b : w.Bodies) {
        if (!b.R || !b.R->_interpolate || b.R->_isKinematic) continue;
        Transform& t = b.R->GetTransform();
        b.Saved = PoseOf(t);
        const btVector3 p = b.Previous.getOrigin().lerp(b.Current.getOrigin(), alpha);
        const btQuaternion q = b.Previous.getRotation().slerp(b.Current.getRotation(), alpha);
        t.SetPositionAndRotation(FromBt(p), FromBt(q));
        b.Stamp = t.ChangeStamp();
    }
}

void PhysicsWorld::EndInterpolatedPoses() {
    Impl& w = *_impl;
    if (!w.Interpolated) return;
    w.Interpolated = false;
    for (BodyRecord& b : w.Bodies) {
        if (!b.R || !b.R->_interpolate || b.R->_isKinematic) continue;
        Transform& t = b.R->GetTransform();
        t.SetPositionAndRotation(FromBt(b.Saved.getOrigin()), FromBt(b.Saved.getRotation()));
        b.Stamp = t.ChangeStamp();
    }
}

}  // namespace Platform
