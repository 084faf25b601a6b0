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
    // Layers are read again only after one changed somewhere.
    const uint64_t layerChanges = SceneObject::LayerChangeCount();
    const bool layers = layerChanges != SeenLayerChanges;
    SeenLayerChanges = layerChanges;
    for (size_t i = 0; i < Bodies.size(); ++i) {
        BodyRecord& b = Bodies[i];
        if (!b.R) continue;
        Transform& t = *b.T;
        if (layers) {
            if (const int layer = b.R->GetObject().Layer(); layer != b.Layer) {
                b.Layer = layer;
                Refilter(*b.Body, Group(layer), BodyMask(b));
                b.Body->activate(true);
            }
        }
        btRigidBody& body = *b.Body;
        b.VelocityBefore = body.getLinearVelocity();
        b.AngularVelocityBefore = body.getAngularVelocity();
        if (t.ChangeStamp() != b.Stamp && !ReclaimPose(b)) {
            if (SafeScale(t.LossyScale()) != b.Scale) {
                // A new scale rebuilds the shapes of the body's colliders (out of the world first,
                // as the body still points at the old shapes).
                if (b.InWorld) {
                    World.removeRigidBody(b.Body.get());
                    b.InWorld = false;
                }
                for (int c : b.Solids)
                    BuildShape(Colliders[size_t(c)], SafeScale(Colliders[size_t(c)].C->GetTransform().LossyScale()),
                               Shapes);
                RebuildBody(int(i));
            } else {
                body.setWorldTransform(PoseOf(t) * b.ComOffset);
                if (!b.Kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
                body.activate(true);
            }
            b.Previous = b.Current = PoseOf(t);
            b.Note(t);
        }
        if (b.PendingMove) {
            Rigidbody& rb = *b.R;
            b.PendingMove = false;
            btTransform objectPose = body.getWorldTransform() * b.ComOffsetInverse;
            if (rb._pendingRotation) objectPose.setRotation(ToBt(glm::normalize(*rb._pendingRotation)));
            if (rb._pendingPosition) objectPose.setOrigin(ToBt(*rb._pendingPosition));
            body.setWorldTransform(objectPose * b.ComOffset);
            if (!b.Kinematic) body.setInterpolationWorldTransform(body.getWorldTransform());
            body.activate(true);
            if (!b.Kinematic) b.Previous = b.Current = objectPose;
            b.WrittenStamp = ~uint64_t(0);  // the transform does not hold Current now
            rb._pendingPosition.reset();
            rb._pendingRotation.reset();
        }
        if (!b.Triggers.empty()) {
            const btTransform objectPose = body.getWorldTransform() * b.ComOffsetInverse;
            for (int c : b.Triggers) {
                ColliderRecord& r = Colliders[size_t(c)];
                btCollisionObject& o = *r.Object;
                if (const int l = layers ? r.C->GetObject().Layer() : r.Layer; l != r.Layer) {
                    r.Layer = l;
                    Refilter(o, Group(l), Mask(l));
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
        const int layer = layers ? r.C->GetObject().Layer() : r.Layer;
        if (t.ChangeStamp() == r.Stamp && layer == r.Layer) continue;
        if (SafeScale(t.LossyScale()) != r.Scale) {
            Detach(int(i));
            Attach(int(i));
            continue;
        }
        r.Stamp = t.ChangeStamp();
        if (layer != r.Layer) {
            r.Layer = layer;
            Refilter(*r.Object, Group(layer), Mask(layer));
        }
        PlaceOwnObject(r);
        World.updateSingleAabb(r.Object.get());
        if (!IsTriggerObject(r.Object.get())) WakeStatic(int(i));
    }
}

void PhysicsWorld::Impl::WriteBack() {
    for (BodyRecord& b : Bodies) {
        if (!b.R || b.Kinematic) continue;
        btRigidBody& body = *b.Body;
        if (!body.isActive()) {
            // A resting body is drawn where it rests, not between two older steps.
            b.Previous = b.Current;
            continue;
        }
        const btTransform pose = body.getWorldTransform() * b.ComOffsetInverse;
        Transform& t = *b.T;
        // While nothing else has set the transform since this wrote it, a body that did not move
        // is not written again, and one that did not turn (locked rotation) keeps the rotation
        // already derived from the same basis.
        const bool untouched = t.ChangeStamp() == b.WrittenStamp && !t.Parent();
        const bool turned = !untouched || pose.getBasis() != b.Current.getBasis();
        const bool moved = turned || pose.getOrigin() != b.Current.getOrigin();
        b.Previous = b.Current;
        b.Current = pose;
        if (!moved) continue;
        if (turned)
            t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
        else
            t.SetPosition(FromBt(pose.getOrigin()));
        b.Note(t);
        b.WrittenStamp = b.Stamp;
    }
}

bool PhysicsWorld::Impl::ReclaimPose(BodyRecord& b) {
    Transform& t = *b.T;
    if (t.ChangeStamp() == b.Stamp || b.Kinematic || b.OwnPlacementChanged(t)) return false;
    if (SafeScale(t.LossyScale()) != b.Scale) return false;
    const btTransform pose = b.Body->getWorldTransform() * b.ComOffsetInverse;
    t.SetPositionAndRotation(FromBt(pose.getOrigin()), FromBt(pose.getRotation()));
    b.Note(t);
    return true;
}

}  // namespace Platform
