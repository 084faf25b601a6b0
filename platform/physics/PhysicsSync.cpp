// PhysicsWorld sync: transforms pushed into the world before a step (kinematic bodies, moved
// static colliders, teleported dynamic bodies, triggers riding on bodies) and dynamic poses
// written back after it.
#include "platform/object/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

namespace Platform {

using namespace PhysicsInternal;

void PhysicsWorld::Impl::SyncBeforeStep() {
    for (size_t i = 0; i < Bodies.size(); ++i) {
        BodyRecord& b = Bodies[i];
        if (!b.R) continue;
        Rigidbody& rb = *b.R;
        Transform& t = rb.GetTransform();
        const int layer = rb.GetObject().Layer();
        if (layer != b.Layer) {
            b.Layer = layer;
            SetFilter(*b.Body, Group(layer), BodyMask(b));
            Broadphase.getOverlappingPairCache()->cleanProxyFromPairs(b.Body->getBroadphaseHandle(), &Dispatcher);
        }
        btRigidBody& body = *b.Body;
        b.VelocityBefore = body.getLinearVelocity();
        b.AngularVelocityBefore = body.getAngularVelocity();
        ReclaimPose(b);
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
            b.Note(t);
        }
        if (rb._pendingPosition || rb._pendingRotation) {
            btTransform objectPose = body.getWorldTransform() * b.ComOffsetInverse;
            if (rb._pendingRotation) objectPose.setRotation(ToBt(glm::normalize(*rb._pendingRotation)));
            if (rb._pendingPosition) objectPose.setOrigin(ToBt(*rb._pendingPosition));
            body.setWorldTransform(objectPose * b.ComOffset);
            if (!rb._isKinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
            if (!rb._isKinematic) b.Previous = b.Current = objectPose;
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
        if (!body.isActive()) {
            // A resting body is drawn where it rests, not between two older steps.
            b.Previous = b.Current;
            continue;
        }
        const btTransform pose = body.getWorldTransform() * b.ComOffsetInverse;
        Transform& t = b.R->GetTransform();
        t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        b.Note(t);
        b.Previous = b.Current;
        b.Current = pose;
    }
}

bool PhysicsWorld::Impl::ReclaimPose(BodyRecord& b) {
    Transform& t = b.R->GetTransform();
    if (b.R->_isKinematic || t.ChangeStamp() == b.Stamp || b.OwnPlacementChanged(t)) return false;
    if (SafeScale(t.LossyScale()) != b.Scale) return false;
    const btTransform pose = b.Body->getWorldTransform() * b.ComOffsetInverse;
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b.Note(t);
    return true;
}

}  // namespace Platform
