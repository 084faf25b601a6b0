// The internals of PhysicsWorld, shared by its source files and by nothing else: conversions to
// and from Bullet, the record the world keeps per collider and per body, and the world's state.
// Only sources in platform/physics include this header.
#pragma once

#include "platform/object/Transform.h"
#include "platform/physics/BodyPool.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/ShapeCache.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace Platform {

class Collider;
class Rigidbody;

namespace PhysicsInternal {

/// Scales below this are clamped, so a shape shrunk to zero stays valid.
constexpr float MinScale = 1e-4f;
/// The longest cast, in world units (an unlimited cast over an endless plane ends here).
constexpr float MaxCastLength = 10000.f;

/// What a Bullet object stands for; kept in its user index 2 (its user index is the slot).
enum class ObjectKind : int {
    /// A collider's own object: static, mesh, or a trigger.
    Collider = 0,
    /// A Rigidbody's body.
    Body = 1,
};

inline btVector3 ToBt(Vec3 v) {
    return {v.x, v.y, v.z};
}
inline Vec3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(Quat q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quat FromBt(const btQuaternion& q) {
    return Quat{q.w(), q.x(), q.y(), q.z()};
}
inline btTransform PoseOf(const Transform& t) {
    return btTransform(ToBt(t.Rotation()), ToBt(t.Position()));
}
inline Vec3 SafeScale(Vec3 s) {
    auto fix = [](float v) { return std::max(std::fabs(v), MinScale); };
    return {fix(s.x), fix(s.y), fix(s.z)};
}
inline bool IsTriggerObject(const btCollisionObject* o) {
    return (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE) != 0;
}
inline ObjectKind KindOf(const btCollisionObject* o) {
    return static_cast<ObjectKind>(o->getUserIndex2());
}
inline void SetFilter(btCollisionObject& o, int group, int mask) {
    if (btBroadphaseProxy* p = o.getBroadphaseHandle()) {
        p->m_collisionFilterGroup = group;
        p->m_collisionFilterMask = mask;
    }
}

struct ColliderRecord {
    Collider* C = nullptr;
    uint32_t Serial = 0;
    // Mesh data first: the shape refers to it and must go before it.
    std::vector<btScalar> MeshVertices;
    std::vector<int> MeshIndices;
    std::unique_ptr<btTriangleIndexVertexArray> MeshArray;
    // Shared with every collider of the same primitive and size.
    std::shared_ptr<btCollisionShape> Shape;
    // Set when the collider has a world object of its own (static, mesh or trigger).
    std::unique_ptr<btCollisionObject> Object;
    int Body = -1;   // the body it is part of (solid) or follows (trigger)
    int Child = -1;  // index in the body's compound shape, -1 when it is the body's only shape
    btTransform Local = btTransform::getIdentity();  // pose relative to the body's object
    uint64_t Stamp = 0;
    int Layer = 0;
    Vec3 Scale{1, 1, 1};
    // Whether a live component hears its contacts, and the listener generation and body that
    // answer was for.
    uint64_t HearsGeneration = ~uint64_t(0);
    int HearsBody = -1;
    bool Hears = false;
    // The same for the trigger hooks, by SceneObject::ComponentAttachCount.
    uint64_t HearsTriggersAttaches = ~uint64_t(0);
    int HearsTriggersBody = -1;
    bool HearsTriggers = false;
    // Whether the slot is in the world's list of static colliders awake for the next step.
    bool Woken = false;
};

// The fields each step reads and writes for every body come first, so that the walks over a
// crowd's records touch as few cache lines as they can; the component and its object are not
// read there unless something changed.
struct BodyRecord {
    Rigidbody* R = nullptr;
    Transform* T = nullptr;  // the body's transform, kept so the step need not ask the component
    PooledBody Body;
    // The transform's change stamp and local placement when the world last saw it: a changed
    // stamp with the same local placement means only a parent moved.
    uint64_t Stamp = 0;
    // The transform's stamp right after the step last wrote `Current` to it; while the stamp is
    // unchanged, the transform holds that pose.
    uint64_t WrittenStamp = ~uint64_t(0);
    int Layer = 0;
    bool InWorld = false;
    bool Kinematic = false;    // as the body was last built
    bool PendingMove = false;  // MovePosition or MoveRotation waits for the next step
    bool Drawn = false;
    // Body pose = object pose * ComOffset (a single collider's centre).
    btTransform ComOffsetInverse = btTransform::getIdentity();
    // Velocities going into the last step, for the speed at which contacts met.
    btVector3 VelocityBefore{0, 0, 0};
    btVector3 AngularVelocityBefore{0, 0, 0};
    std::vector<int> Triggers;
    // Object poses after the last two steps, for interpolated drawing.
    btTransform Previous = btTransform::getIdentity();
    btTransform Current = btTransform::getIdentity();

    uint32_t Serial = 0;
    std::unique_ptr<btCompoundShape> Compound;
    std::vector<int> Solids;
    btTransform ComOffset = btTransform::getIdentity();
    Vec3 LocalPosition{0, 0, 0};
    Quat LocalRotation{1, 0, 0, 0};
    const Transform* Parent = nullptr;
    Vec3 Scale{1, 1, 1};
    // The pose the transform had before it was moved for drawing.
    btTransform Saved = btTransform::getIdentity();

    void Note(const Transform& t) {
        Stamp = t.ChangeStamp();
        LocalPosition = t.LocalPosition();
        LocalRotation = t.LocalRotation();
        Parent = t.Parent();
    }
    /// Whether the transform itself was set (not only moved with a parent) since Note.
    [[nodiscard]] bool OwnPlacementChanged(const Transform& t) const {
        return t.Parent() != Parent || t.LocalPosition() != LocalPosition || t.LocalRotation() != LocalRotation;
    }
};

/// Two colliders inside each other, by serial (SerialA < SerialB) and slot.
struct TriggerPair {
    uint32_t SerialA = 0, SerialB = 0;
    int SlotA = -1, SlotB = -1;
    [[nodiscard]] uint64_t Key() const { return (uint64_t(SerialA) << 32) | SerialB; }
};

/// Two solid colliders touching, by serial (SerialA < SerialB) and slot, with the contact as the
/// last step saw it.
struct ContactPair {
    uint32_t SerialA = 0, SerialB = 0;
    int SlotA = -1, SlotB = -1;
    Vec3 Point{0, 0, 0};
    Vec3 NormalOnB{0, 1, 0};  // from B into A
    float Speed = 0.f;
    [[nodiscard]] uint64_t Key() const { return (uint64_t(SerialA) << 32) | SerialB; }
};

/// One hit of a ray on a Bullet object, before it is resolved to a collider.
struct RayHitRecord {
    const btCollisionObject* Object = nullptr;
    int Child = -1;
    btScalar Fraction = 0;
    btVector3 Normal{0, 1, 0};
};

/// The trigger hooks, as one delivery serves them all.
enum class TriggerEvent { Enter, Exit };
/// The contact hooks.
enum class ContactEvent { Enter, Stay, Exit };

/// Builds the collider's shape at `scale` into its record (drops the old one); primitives come
/// from `shapes`.
void BuildShape(ColliderRecord& r, Vec3 scale, ShapeCache& shapes);
/// Puts the collider's material (or the default surface) on a Bullet object.
void ApplyMaterial(btCollisionObject& o, const Collider& c);
/// Calls the trigger hook on every live component of `self`'s object, and of its body's object
/// when that is another object; a hook's error is reported and contained.
void DeliverTrigger(Collider& self, Collider& other, TriggerEvent event);
/// The same for the contact hooks; `c` is as `self` sees it.
void DeliverContact(Collider& self, const Collision& c, ContactEvent event);

}  // namespace PhysicsInternal

namespace PhysicsInternal {

/// The dynamics world. Its bounds refresh before each step's collision detection leaves out static
/// colliders and triggers: only the sync moves those, and it refreshes their bounds as it does.
/// Its motion prediction leaves out sleeping bodies, which stand still (Bullet damped and
/// integrated each of them every step, with two powers and a turn of quaternions apiece).
class StepWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void predictUnconstraintMotion(btScalar step) override {
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (!body->isActive() || body->isStaticOrKinematicObject()) continue;
            body->applyDamping(step);
            body->predictIntegratedTransform(step, body->getInterpolationWorldTransform());
        }
    }
    void updateAabbs() override {
        for (int i = 0; i < m_collisionObjects.size(); ++i) {
            btCollisionObject* o = m_collisionObjects[i];
            constexpr int syncedOnly = btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE;
            if (o->isActive() && !(o->getCollisionFlags() & syncedOnly)) updateSingleAabb(o);
        }
    }
};

}  // namespace PhysicsInternal

struct PhysicsWorld::Impl {
    using ColliderRecord = PhysicsInternal::ColliderRecord;
    using BodyRecord = PhysicsInternal::BodyRecord;
    using TriggerPair = PhysicsInternal::TriggerPair;
    using ContactPair = PhysicsInternal::ContactPair;

    /// The narrowphase's dispatcher: a pair with a trigger is worked on only while a component on
    /// either side has a trigger hook (coins lying on the ground, or a house's volume round its own
    /// walls, are heard by nobody).
    struct StepDispatcher final : btCollisionDispatcher {
        StepDispatcher(btCollisionConfiguration* config, Impl& world) : btCollisionDispatcher(config), World(world) {}
        bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
        Impl& World;
    };

    btDefaultCollisionConfiguration Config;
    StepDispatcher Dispatcher{&Config, *this};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    PhysicsInternal::StepWorld World{&Dispatcher, &Broadphase, &Solver, &Config};

    // Before the records, which hold their shapes and bodies.
    PhysicsInternal::ShapeCache Shapes;
    PhysicsInternal::BodyPool BodyStore;
    // The shape of a body without solid colliders.
    btEmptyShape EmptyShape;

    std::vector<ColliderRecord> Colliders;
    std::vector<int> FreeColliders;
    std::vector<BodyRecord> Bodies;
    std::vector<int> FreeBodies;
    uint32_t NextSerial = 1;
    std::vector<TriggerPair> Pairs;  // pairs inside each other, sorted by key after each step
    // Scratch of the trigger update, kept so that a step does not allocate.
    std::vector<TriggerPair> Found, TriggerExits, TriggerEnters, TriggerKept;
    std::vector<ContactPair> Contacts;  // solid pairs touching, sorted by key
    std::vector<ContactPair> ContactsFound, ContactExits, ContactEnters, ContactsMerged;
    // Static colliders that joined or moved since the last step: awake for one step, so that
    // they meet sleeping bodies, then resting again (see WakeStatic).
    std::vector<int> WokenStatics;
    // Trigger objects in the world: while there are none and nobody hears contacts, the walk
    // over the step's manifolds is skipped.
    int TriggerObjects = 0;
    // SceneObject::LayerChangeCount as the last sync read the layers.
    uint64_t SeenLayerChanges = ~uint64_t(0);
    // The engine's contact-listener generation as this step's walk began.
    uint64_t ListenerGeneration = 0;
    bool Interpolated = false;
    bool ShuttingDown = false;
    PhysicsWorld* Owner = nullptr;

    Impl();

    [[nodiscard]] int Group(int layer) const { return int(Layers::MaskOf(layer)); }
    [[nodiscard]] int Mask(int layer) const { return int(Owner->CollisionMaskOf(layer)); }
    /// A body with collision detection off touches nothing.
    [[nodiscard]] int BodyMask(const BodyRecord& b) const;
    [[nodiscard]] bool Valid(int slot, uint32_t serial) const {
        return slot >= 0 && size_t(slot) < Colliders.size() && Colliders[size_t(slot)].C &&
               Colliders[size_t(slot)].Serial == serial;
    }
    [[nodiscard]] bool WantsTriggers(QueryTriggers t) const {
        return t == QueryTriggers::Collide || (t == QueryTriggers::UseGlobal && Owner->QueriesHitTriggers());
    }

    // Registration and body sync (PhysicsBodies.cpp).
    int FindBody(const Collider& c) const;
    void Attach(int slot);
    void Detach(int slot);
    /// Gives an object in the world a new filter group and mask, for pairs already found too.
    void Refilter(btCollisionObject& o, int group, int mask);
    /// Takes the collider's own world object (static, mesh or trigger) out of the world.
    void DropOwnObject(ColliderRecord& r);
    void RebuildBody(int slot);
    void FreeBody(int slot);
    void PlaceOwnObject(ColliderRecord& r);
    /// A static collider rests in Bullet's sleeping state, so that the narrowphase passes over its
    /// pairs with other static colliders and with sleeping bodies (which nothing can change) and
    /// its bounds are not recomputed every step; one that joined or moved stays awake for the next
    /// step, so that it meets what it now touches. RestStatics ends that after the step.
    void WakeStatic(int slot);
    void RestStatics();
    void SyncBeforeStep();
    void WriteBack();
    /// A free body whose parent moved keeps its world pose: its transform is put back where the
    /// simulation has it. Returns whether it did so.
    bool ReclaimPose(BodyRecord& b);
    /// The collider of a world object; `index` is the compound child index of a contact or hit.
    Collider* ColliderOf(const btCollisionObject* o, int index, int* slotOut = nullptr);

    // Triggers (PhysicsEvents.cpp).
    void CollectExits(uint32_t serial, std::vector<TriggerPair>& out);
    void DeliverPair(const TriggerPair& p, PhysicsInternal::TriggerEvent event);
    void UpdateTriggers();
    void CollectContactExits(uint32_t serial, std::vector<ContactPair>& out);
    void CollectContact(const btPersistentManifold& m);
    void UpdateContacts();
    /// Whether a component on the collider's object, or its body's object, hears contacts.
    [[nodiscard]] bool HearsContacts(ColliderRecord& r) const;
    [[nodiscard]] bool FindsContactHook(const ColliderRecord& r) const;
    /// Whether a component on the collider's object, or its body's object, has a trigger hook.
    [[nodiscard]] bool HearsTriggers(ColliderRecord& r) const;
    /// Whether anyone hears trigger events of a pair of Bullet objects (a body for all its colliders).
    [[nodiscard]] bool TriggerPairHeard(const btCollisionObject* a, const btCollisionObject* b);
    /// The velocity of a collider's body at a world point as the last step began (0 when static).
    [[nodiscard]] btVector3 VelocityAt(const ColliderRecord& r, const btVector3& point) const;
    /// The contact as side A (first) or side B hears of it.
    [[nodiscard]] Collision CollisionFor(const ContactPair& p, bool sideA) const;

    // Queries (PhysicsQueries.cpp).
    // Queries write into these lists, which keep their capacity, so a query allocates nothing once
    // they have grown; the public calls copy out of them.
    std::vector<PhysicsInternal::RayHitRecord> RayScratch;
    std::vector<std::pair<uint32_t, RaycastHit>> RayHits;  // by collider serial
    std::vector<const btCollisionObject*> Candidates;
    std::vector<std::pair<uint32_t, Collider*>> OverlapHits;  // by collider serial
    // RemoveBody's colliders of the body going; each call uses the part after those of a call
    // further up and takes it off again, so the buffer keeps its memory.
    std::vector<int> RemovedBodyMembers;
    // RemoveCollider's pairs and what it still has to tell (see there).
    std::vector<TriggerPair> RemovedExits;
    std::vector<ContactPair> RemovedContacts;
    std::vector<Collider*> RemovedPartners;
    std::vector<std::pair<Collision, Collision>> RemovedContactEnds;
    [[nodiscard]] float CastLength(Vec3 origin, float maxDistance, float radius);
    /// Fills RayHits: the nearest hit on each collider, nearest first.
    void RayAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, bool triggers);
    /// Fills OverlapHits, in join order.
    void Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask, bool triggers);
    int CopyOverlaps(std::span<Collider*> out) const;
    [[nodiscard]] std::vector<Collider*> OverlapList() const;
};

}  // namespace Platform
