// PhysicsWorld registration: colliders and bodies joining and leaving the world, a body's shape
// assembled from its colliders, and the body's motion as Rigidbody reads and sets it.
#include "platform/loop/Time.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>
#include <cmath>

namespace Platform {

using namespace PhysicsInternal;

namespace {

// Converts a per-second drag into Bullet's damping for the current step length.
float DampingFor(float drag) {
    if (drag <= 0.f) return 0.f;
    // The floor keeps the divisions by dt finite when the step length is zero.
    const float dt = std::max(Time::FixedDeltaTime(), 1e-4f);
    // Bullet multiplies velocity by (1 - damping)^dt in a step, so the factor wanted for one step
    // is raised to 1/dt to cancel that. Drag 1 at dt 0.02 gives keep = 1/1.02 = 0.9804; to the
    // 50th power that is 0.3715, so the damping is 0.6285, and Bullet's 0.3715^0.02 is 0.9804
    // again.
    const float keep = 1.f / (1.f + drag * dt);
    return std::clamp(1.f - std::pow(keep, 1.f / dt), 0.f, 1.f);
}

}  // namespace

int PhysicsWorld::Impl::BodyMask(const BodyRecord& b) const {
    // With an empty mask the body collides with nothing but still moves in the world.
    return b.R->_detectCollisions ? Mask(b.Layer) : 0;
}

// Maps a Bullet object back to its collider. An object of its own carries the collider slot as
// user index; a body carries its body slot, and the child index from the contact point then picks
// the entry in Solids. Returns null for a body without solids, and leaves slotOut untouched in
// that case.
Collider* PhysicsWorld::Impl::ColliderOf(const btCollisionObject* o, int index, int* slotOut) {
    int slot = -1;
    if (KindOf(o) == ObjectKind::Collider) {
        slot = o->getUserIndex();
    } else {
        const BodyRecord& b = Bodies[static_cast<size_t>(o->getUserIndex())];
        if (b.Solids.empty()) return nullptr;
        // Without a compound the index does not name a child, so the first solid stands for the
        // body.
        slot = (b.Compound && index >= 0 && static_cast<size_t>(index) < b.Solids.size())
                   ? b.Solids[static_cast<size_t>(index)]
                   : b.Solids.front();
    }
    if (slot < 0) return nullptr;
    if (slotOut) *slotOut = slot;
    return Colliders[static_cast<size_t>(slot)].C;
}

// Returns the slot of the nearest body at or above the collider, or -1. Unlike AttachedRigidbody
// it asks whether the body is registered in this world, not whether it is enabled, so the result
// can index Bodies.
int PhysicsWorld::Impl::FindBody(const Collider& c) const {
    if (const ColliderKind k = c.Geometry().Kind; k == ColliderKind::Mesh || k == ColliderKind::Plane) return -1;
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
    // The centre is scaled first and then carried along by the object's pose: centre (1, 0, 0) at
    // scale 2 lies 2 units along the object's local x axis.
    btTransform centre(btQuaternion::getIdentity(), ToBt(r.C->Center() * r.Scale));
    r.Object->setWorldTransform(PoseOf(t) * centre);
    r.Object->setInterpolationWorldTransform(r.Object->getWorldTransform());
}

// Builds the shape of a collider record and gives it its place. A solid with a body above it
// becomes part of that body's shape and has no Bullet object; a trigger, or a collider without a
// body, gets an object of its own. A slot that is already attached must go through Detach first,
// or its body would list it twice.
void PhysicsWorld::Impl::Attach(int slot) {
    ColliderRecord& r = Colliders[size_t(slot)];
    Collider& c = *r.C;
    const Transform& t = c.GetTransform();
    r.Stamp = t.ChangeStamp();
    r.Layer = c.GetObject().Layer();
    // Matches no generation in practice, so HearsContacts searches again instead of using an
    // answer cached before this attach.
    r.HearsGeneration = ~uint64_t(0);
    BuildShape(r, SafeScale(t.LossyScale()), Shapes);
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
    r.Object->setUserIndex2(int(ObjectKind::Collider));
    ApplyMaterial(*r.Object, c);
    if (c.IsTrigger()) {
        // Triggers stay awake so that they notice sleeping and static colliders too.
        r.Object->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE | btCollisionObject::CF_KINEMATIC_OBJECT);
        r.Object->setActivationState(DISABLE_DEACTIVATION);
    } else {
        r.Object->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        WakeStatic(slot);
    }
    PlaceOwnObject(r);
    if (body >= 0) {
        BodyRecord& b = Bodies[size_t(body)];
        b.Triggers.push_back(slot);
        // The trigger's pose as seen from the body. With the body at x = 10 and the trigger at x =
        // 12, both unrotated, Local is x = 2.
        r.Local = PoseOf(b.R->GetTransform()).inverse() * r.Object->getWorldTransform();
        // Parts of one body do not trigger each other, so the narrowphase need not meet them.
        r.Object->setIgnoreCollisionCheck(b.Body.get(), true);
    }
    World.addCollisionObject(r.Object.get(), Group(r.Layer), Mask(r.Layer));
    // UpdateTriggers skips the manifolds when this count is zero and nobody listens for contacts,
    // so it must match the trigger objects in the world; DropOwnObject counts down.
    if (c.IsTrigger()) ++TriggerObjects;
}

// Activates a static collider for the coming step. Bullet skips pairs in which both sides are
// inactive, so a static that has appeared or moved would otherwise go unnoticed by sleeping
// bodies. RestStatics ends this state.
void PhysicsWorld::Impl::WakeStatic(int slot) {
    ColliderRecord& r = Colliders[size_t(slot)];
    r.Object->setActivationState(ACTIVE_TAG);
    // Once per slot, however often it moves or syncs before the step.
    if (!r.Woken) WokenStatics.push_back(slot);
    r.Woken = true;
}

void PhysicsWorld::Impl::RestStatics() {
    for (int slot : WokenStatics) {
        ColliderRecord& r = Colliders[size_t(slot)];
        r.Woken = false;
        // The slot may have changed hands since it was woken: freed, taken by a trigger, or joined
        // to a body. Then just the mark is cleared, as a trigger has to stay awake.
        if (r.C && r.Object && r.Body < 0 && !IsTriggerObject(r.Object.get()))
            r.Object->setActivationState(ISLAND_SLEEPING);
    }
    WokenStatics.clear();
}

void PhysicsWorld::Impl::Refilter(btCollisionObject& o, int group, int mask) {
    // An object outside the world has no broadphase entry to renew; its filter is given when it is
    // added.
    if (!o.getBroadphaseHandle()) return;
    SetFilter(o, group, mask);
    // Pairs found before keep colliding whatever the filter says now: the object's broadphase
    // entry is made again, and its pairs are found afresh under the new filter.
    World.refreshBroadphaseProxy(&o);
}

void PhysicsWorld::Impl::DropOwnObject(ColliderRecord& r) {
    if (!r.Object) return;
    // Asks the Bullet object, not the collider: SetTrigger has changed the collider's flag before
    // this runs, and the count must follow what was added.
    if (IsTriggerObject(r.Object.get())) --TriggerObjects;
    // Bullet keeps a plain pointer to the object, so it leaves the world before it is destroyed.
    World.removeCollisionObject(r.Object.get());
    r.Object.reset();
}

// Undoes Attach, and does nothing more when called twice. The record keeps its Shape: a body may
// be using it until RebuildBody has run, so callers replace or free it afterwards.
void PhysicsWorld::Impl::Detach(int slot) {
    ColliderRecord& r = Colliders[size_t(slot)];
    DropOwnObject(r);
    if (r.Body >= 0) {
        BodyRecord& b = Bodies[size_t(r.Body)];
        auto drop = [slot](std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), slot), v.end()); };
        // Must be known before the slot is erased. Triggers are no part of the body's shape, so
        // losing one needs no rebuild.
        const bool solid = std::find(b.Solids.begin(), b.Solids.end(), slot) != b.Solids.end();
        drop(b.Solids);
        drop(b.Triggers);
        r.Body = -1;
        if (solid) RebuildBody(int(&b - Bodies.data()));
    }
    r.Child = -1;
}

// Sets up the Bullet body again from its Rigidbody and its Solids: shape, mass, flags, damping,
// filter and pose. The body leaves the world first and is added at the end, so that Bullet takes
// up the new shape and filter together. The pose comes from the Transform; velocities are not set
// here, which is why AddBody sets them after this call.
void PhysicsWorld::Impl::RebuildBody(int slot) {
    BodyRecord& b = Bodies[size_t(slot)];
    Rigidbody& rb = *b.R;
    if (b.InWorld) {
        World.removeRigidBody(b.Body.get());
        b.InWorld = false;
    }
    const Transform& t = rb.GetTransform();
    b.T = &rb.GetTransform();
    b.Kinematic = rb._isKinematic;
    const btTransform objectPose = PoseOf(t);
    b.Scale = SafeScale(t.LossyScale());
    b.Compound.reset();
    b.ComOffset = btTransform::getIdentity();
    btCollisionShape* shape = nullptr;
    // A single solid on the body's own object needs no compound: its shape is used directly and
    // its centre goes into ComOffset. Centre (0, 1, 0) at scale 2 puts the Bullet body 2 units up
    // the object's local y axis.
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
            // Child poses are relative to the object, so its inverse cancels the world part of the
            // collider's pose. ComOffset stays identity here, which makes the object's origin the
            // centre of mass.
            b.Compound->addChildShape(inverseObject * PoseOf(c.C->GetTransform()) * centre, c.Shape.get());
            // The child index equals the position in Solids; ColliderOf relies on that.
            c.Child = int(i);
        }
        shape = b.Compound.get();
    } else {
        shape = &EmptyShape;
    }
    b.ComOffsetInverse = b.ComOffset.inverse();

    btRigidBody& body = *b.Body;
    body.setCollisionShape(shape);
    // Both flags are cleared because the body may have been kinematic at the last rebuild.
    int flags =
        body.getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    btVector3 inertia(0, 0, 0);
    // Bullet takes zero mass as immovable, so a dynamic body gets at least 0.001.
    const float mass = std::max(rb._mass, 0.001f);
    if (rb._isKinematic) {
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        body.setMassProps(0.f, inertia);
        body.setActivationState(DISABLE_DEACTIVATION);
    } else {
        // Without a solid the inertia stays zero, and Bullet then does not turn the body under
        // torque.
        if (shape != &EmptyShape) shape->calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
        // Bullet's setActivationState will not leave DISABLE_DEACTIVATION, so the change is
        // forced. Without it, a body that was kinematic or barred from sleeping could not fall
        // asleep later.
        if (!rb._canSleep)
            body.forceActivationState(DISABLE_DEACTIVATION);
        else if (body.getActivationState() == DISABLE_DEACTIVATION)
            body.forceActivationState(ACTIVE_TAG);
    }
    // Sweeping: a body moving more than half its smallest extent in a step is swept with a
    // sphere a little smaller than that extent.
    float sweep = 0.f;
    if (rb._continuousCollision && !rb._isKinematic && shape != &EmptyShape) {
        btVector3 lo, hi;
        shape->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        // A box of 1 x 0.2 x 1 gets a threshold of 0.1 and, below, a sphere radius of 0.08.
        // MinScale keeps a flat shape from yielding zero.
        sweep = 0.5f * std::max(std::min(size.x(), std::min(size.y(), size.z())), MinScale);
    }
    // Zero turns sweeping off in Bullet, which also clears a value left from an earlier rebuild.
    body.setCcdMotionThreshold(sweep);
    body.setCcdSweptSphereRadius(sweep * 0.8f);
    // Written after setMassProps, which marks a body of zero mass as static; a kinematic body must
    // end up with the kinematic flag alone.
    body.setCollisionFlags(flags);
    body.updateInertiaTensor();
    body.setDamping(DampingFor(rb._drag), DampingFor(rb._angularDrag));
    body.setAngularFactor(
        btVector3(rb._freezeRotationX ? 0.f : 1.f, rb._freezeRotationY ? 0.f : 1.f, rb._freezeRotationZ ? 0.f : 1.f));
    // A Bullet body has one friction and bounce, so the first solid decides for all of them.
    // RefreshMaterial follows the same rule.
    if (!b.Solids.empty()) ApplyMaterial(body, *Colliders[size_t(b.Solids[0])].C);
    int bodyFlags = body.getFlags() & ~BT_DISABLE_WORLD_GRAVITY;
    if (!rb._useGravity) bodyFlags |= BT_DISABLE_WORLD_GRAVITY;
    body.setFlags(bodyFlags);
    // Bullet places a body by its centre of mass, so the offset is added here and taken off again
    // in BodyPosition.
    body.setWorldTransform(objectPose * b.ComOffset);
    body.setInterpolationWorldTransform(body.getWorldTransform());
    b.Layer = rb.GetObject().Layer();
    b.Note(t);
    b.WrittenStamp = ~uint64_t(0);
    World.addRigidBody(&body, Group(b.Layer), BodyMask(b));
    // With the flag set, addRigidBody leaves the body's gravity as it was, so a value from before
    // has to be cleared by hand.
    if (!rb._useGravity) body.setGravity(btVector3(0, 0, 0));
    b.InWorld = true;
    body.activate(true);
    b.Previous = b.Current = objectPose;
}

// Takes the last freed slot or appends a new one; a collider already in a world is left alone.
// Because slots are reused, each stay gets a fresh Serial, which event pairs store beside the slot
// to recognise a collider that has since gone. Appending can move the records, so references to
// them do not last across an add.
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

// Removes a collider and tells both sides of its overlaps and contacts that they have ended. What
// the events need is gathered first, then the record is cleared and its slot freed, and the
// callbacks run last, so they find a world that no longer holds this collider.
void PhysicsWorld::RemoveCollider(Collider& collider) {
    if (collider._world != this || collider._slot < 0) return;
    Impl& w = *_impl;
    const int slot = collider._slot;
    // Into buffers kept between removals. The pairs are read before any event goes out; the partners
    // and the ended contacts stay until this removal has told them, after those of a removal further
    // up (an event may remove another collider), and are taken off again at the end.
    std::vector<TriggerPair>& exits = w.RemovedExits;
    exits.clear();
    w.CollectExits(w.Colliders[size_t(slot)].Serial, exits);
    // Resolve the partners now: the record goes before the events are delivered.
    std::vector<Collider*>& partners = w.RemovedPartners;
    const size_t firstPartner = partners.size();
    for (const TriggerPair& p : exits) {
        // Pairs are ordered by serial, so the leaving collider can be on either side.
        const int other = p.SlotA == slot ? p.SlotB : p.SlotA;
        const uint32_t serial = p.SlotA == slot ? p.SerialB : p.SerialA;
        partners.push_back(w.Valid(other, serial) ? w.Colliders[size_t(other)].C : nullptr);
    }
    std::vector<ContactPair>& contacts = w.RemovedContacts;
    contacts.clear();
    w.CollectContactExits(w.Colliders[size_t(slot)].Serial, contacts);
    // As this collider and as the other hear it.
    std::vector<std::pair<Collision, Collision>>& ended = w.RemovedContactEnds;
    const size_t firstEnded = ended.size();
    for (const ContactPair& p : contacts) {
        const bool selfIsA = p.SlotA == slot;
        const int other = selfIsA ? p.SlotB : p.SlotA;
        const uint32_t serial = selfIsA ? p.SerialB : p.SerialA;
        if (!w.Valid(other, serial)) continue;
        // Built while the record still holds its collider, because CollisionFor reads both
        // colliders through their slots.
        ended.emplace_back(w.CollisionFor(p, selfIsA), w.CollisionFor(p, !selfIsA));
    }
    // Fixed before delivery: a removal nested in a callback appends behind these ends and cuts its
    // own entries off before it returns.
    const size_t endPartner = partners.size(), endEnded = ended.size();
    struct Unwind {
        std::vector<Collider*>& Partners;
        std::vector<std::pair<Collision, Collision>>& Ended;
        size_t FirstPartner, FirstEnded;
        // Runs on the early return at shutdown too, so the lists shrink back to what an outer
        // removal is still using.
        ~Unwind() {
            Partners.erase(Partners.begin() + static_cast<std::ptrdiff_t>(FirstPartner), Partners.end());
            Ended.erase(Ended.begin() + static_cast<std::ptrdiff_t>(FirstEnded), Ended.end());
        }
    } unwind{partners, ended, firstPartner, firstEnded};
    w.Detach(slot);
    ColliderRecord& r = w.Colliders[size_t(slot)];
    // The shape can go now, since Detach has taken it out of both the body and the collider's own
    // object.
    r.Shape.reset();
    r.MeshArray.reset();
    r.MeshVertices.clear();
    r.MeshIndices.clear();
    r.C = nullptr;
    r.Serial = 0;
    w.FreeColliders.push_back(slot);
    // Cleared before the events, so a callback that removes this collider again returns at the
    // first check.
    collider._world = nullptr;
    collider._slot = -1;
    if (w.ShuttingDown) return;
    for (size_t i = firstPartner; i < endPartner; ++i) {
        Collider* other = partners[i];
        if (!other) continue;
        DeliverTrigger(collider, *other, TriggerEvent::Exit);
        DeliverTrigger(*other, collider, TriggerEvent::Exit);
    }
    for (size_t i = firstEnded; i < endEnded; ++i) {
        // Copies: a removal set off by an event may move the list.
        const Collision self = ended[i].first, other = ended[i].second;
        DeliverContact(collider, self, ContactEvent::Exit);
        DeliverContact(*other.ThisCollider, other, ContactEvent::Exit);
    }
}

// Rebuilds a collider in place. Slot and serial stay the same, so current trigger and contact
// pairs remain valid and the rebuild itself sends no exit.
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
        // In a body of several solids, a change to any but the first has no effect on the body.
        if (!b.Solids.empty() && b.Solids.front() == collider._slot) ApplyMaterial(*b.Body, collider);
    }
}

// Registers a body and hands it the colliders below it, which until now were static or part of a
// body further up. The body is rebuilt once, after its solids are listed.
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
        // Provisional mass and shape; RebuildBody sets the real ones.
        btRigidBody::btRigidBodyConstructionInfo info(1.f, nullptr, &w.EmptyShape);
        b.Body = PooledBody(w.BodyStore.Make(info), ReleaseToPool{&w.BodyStore});
        b.Body->setUserIndex(slot);
        b.Body->setUserIndex2(int(ObjectKind::Body));
        b.Solids.clear();
        b.Triggers.clear();
        // A move asked for before the body joined is still waiting in the Rigidbody.
        b.PendingMove = rb._pendingPosition || rb._pendingRotation;
    }
    // Must be set before the search below, as FindBody recognises a body by these two fields.
    rb._world = this;
    rb._slot = slot;
    // Colliders already in the world below this body now move with it.
    std::vector<int> moving;
    for (Collider* c : rb.GetObject().GetComponentsInChildren<Collider>(true))
        if (c->_world == this && c->_slot >= 0 && w.FindBody(*c) == slot) moving.push_back(c->_slot);
    // Detached before BuildShape replaces the shapes, so that no object or former body still uses
    // the old ones.
    for (int c : moving) w.Detach(c);
    for (int c : moving) {
        ColliderRecord& r = w.Colliders[size_t(c)];
        if (r.C->IsTrigger()) {
            w.Attach(c);
        } else {
            // Solids join the body without rebuilding it once per collider.
            r.Stamp = r.C->GetTransform().ChangeStamp();
            r.Layer = r.C->GetObject().Layer();
            BuildShape(r, SafeScale(r.C->GetTransform().LossyScale()), w.Shapes);
            r.Body = slot;
            w.Bodies[size_t(slot)].Solids.push_back(c);
        }
    }
    w.RebuildBody(slot);
    BodyRecord& b = w.Bodies[size_t(slot)];
    // The motion RemoveBody stored, so that leaving and rejoining the world does not stop a body.
    b.Body->setLinearVelocity(ToBt(rb._velocity));
    b.Body->setAngularVelocity(ToBt(rb._angularVelocity));
}

// Empties a body record and frees its slot. Collider records are not touched, so the caller must
// have reset their Body index, as RemoveBody does.
void PhysicsWorld::Impl::FreeBody(int slot) {
    BodyRecord& b = Bodies[size_t(slot)];
    if (b.InWorld) World.removeRigidBody(b.Body.get());
    b.InWorld = false;
    // The body goes before the compound it points to.
    b.Body.reset();
    b.Compound.reset();
    b.Solids.clear();
    b.Triggers.clear();
    b.R = nullptr;
    b.T = nullptr;
    b.PendingMove = false;
    b.Serial = 0;
    FreeBodies.push_back(slot);
}

// Takes a body out while its colliders stay in the world. Their slots are copied first, because
// FreeBody clears the lists, and they are attached anew once the body is gone.
void PhysicsWorld::RemoveBody(Rigidbody& rb) {
    if (rb._world != this || rb._slot < 0) return;
    Impl& w = *_impl;
    const int slot = rb._slot;
    BodyRecord& b = w.Bodies[size_t(slot)];
    // Keep the motion for when the body comes back.
    rb._velocity = FromBt(b.Body->getLinearVelocity());
    rb._angularVelocity = FromBt(b.Body->getAngularVelocity());
    std::vector<int>& members = w.RemovedBodyMembers;
    const size_t first = members.size();
    members.insert(members.end(), b.Solids.begin(), b.Solids.end());
    members.insert(members.end(), b.Triggers.begin(), b.Triggers.end());
    const size_t end = members.size();
    for (size_t i = first; i < end; ++i) {
        ColliderRecord& r = w.Colliders[size_t(members[i])];
        // Done by hand instead of through Detach, which would rebuild the departing body once per
        // solid.
        w.DropOwnObject(r);
        r.Body = -1;
        r.Child = -1;
    }
    w.FreeBody(slot);
    // Cleared before the colliders are attached again, or FindBody would return this body once
    // more.
    rb._world = nullptr;
    rb._slot = -1;
    // Its colliders fall back to a body further up, or become static.
    for (size_t i = first; i < end; ++i)
        if (w.Colliders[size_t(members[i])].C) w.Attach(members[i]);
    members.resize(first);
}

void PhysicsWorld::RefreshBody(Rigidbody& rb) {
    if (rb._world != this || rb._slot < 0) return;
    _impl->RebuildBody(rb._slot);
}

// Speed of the centre of mass, not of the object's origin. This method and those below use _slot
// unchecked, so the body must be in the world.
Vec3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    return FromBt(_impl->Bodies[size_t(rb._slot)].Body->getLinearVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, Vec3 v) {
    btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    b.setLinearVelocity(ToBt(v));
    // Writing zero does not wake the body, so a resting one may go on sleeping.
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
    // Bullet does not wake a sleeping body for a force, and the force would have no effect on it.
    b.activate(true);
}

void PhysicsWorld::AddBodyTorque(Rigidbody& rb, Vec3 torque) {
    btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    b.applyTorque(ToBt(torque));
    b.activate(true);
}

void PhysicsWorld::AddBodyForceAtPosition(Rigidbody& rb, Vec3 force, Vec3 worldPoint) {
    btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    // Bullet expects the point relative to the centre of mass: a point at x = 5 with the centre at
    // x = 3 gives a lever of 2.
    b.applyForce(ToBt(force), ToBt(worldPoint) - b.getCenterOfMassPosition());
    b.activate(true);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    const btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    // A kinematic body counts as awake even after SetBodySleeping has put it to sleep.
    return !rb._isKinematic && b.getActivationState() == ISLAND_SLEEPING;
}

void PhysicsWorld::SetBodySleeping(Rigidbody& rb, bool sleeping) {
    btRigidBody& b = *_impl->Bodies[size_t(rb._slot)].Body;
    if (sleeping) {
        // Cleared so that the body does not resume its old motion on waking.
        b.setLinearVelocity(btVector3(0, 0, 0));
        b.setAngularVelocity(btVector3(0, 0, 0));
        b.forceActivationState(ISLAND_SLEEPING);
    } else if (rb._isKinematic || !rb._canSleep) {
        // Restores the state RebuildBody gives these bodies; with ACTIVE_TAG they could fall
        // asleep by themselves.
        b.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        b.activate(true);
    }
}

void PhysicsWorld::NoteBodyMove(Rigidbody& rb) {
    _impl->Bodies[size_t(rb._slot)].PendingMove = true;
}

Vec3 PhysicsWorld::BodyPosition(const Rigidbody& rb) const {
    const BodyRecord& b = _impl->Bodies[size_t(rb._slot)];
    // The inverse offset's origin is the object's origin as seen from the centre of mass. With
    // ComOffset (0, 2, 0) it is (0, -2, 0), so an unrotated body at height 5 gives 3.
    return FromBt(b.Body->getWorldTransform()(b.ComOffsetInverse.getOrigin()));
}

Quat PhysicsWorld::BodyRotation(const Rigidbody& rb) const {
    // ComOffset never holds a rotation, so the Bullet body and the object turn alike.
    return FromBt(_impl->Bodies[size_t(rb._slot)].Body->getWorldTransform().getRotation());
}

}  // namespace Platform
