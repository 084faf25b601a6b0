// PhysicsWorld interpolation: bodies marked for it are drawn between their last two steps.
#include "platform/loop/Engine.h"
#include "platform/physics/PhysicsWorldImpl.h"
#include "platform/physics/Rigidbody.h"

#include <algorithm>

namespace Platform {

using namespace PhysicsInternal;

void PhysicsWorld::BeginInterpolatedPoses() {
    Impl& w = *_impl;
    if (w.Interpolated) return;
    w.Interpolated = true;
    const Clock& clock = Engine::Current().GetClock();
    const float alpha = std::clamp(float(clock.PhysicsAccumulator / std::max(clock.FixedDeltaTime, 1e-6f)), 0.f, 1.f);
    for (BodyRecord& b : w.Bodies) {
        b.Drawn = false;
        if (!b.R || !b.R->_interpolate || b.R->_isKinematic) continue;
        Rigidbody& rb = *b.R;
        Transform& t = rb.GetTransform();
        w.ReclaimPose(b);
        // A body that code placed since the last step is drawn where it was put; the next step
        // takes it from there.
        if (t.ChangeStamp() != b.Stamp || rb._pendingPosition || rb._pendingRotation) continue;
        b.Saved = PoseOf(t);
        const btVector3 p = b.Previous.getOrigin().lerp(b.Current.getOrigin(), alpha);
        const btQuaternion q = b.Previous.getRotation().slerp(b.Current.getRotation(), alpha);
        t.SetPositionAndRotation(FromBt(p), FromBt(q));
        b.Note(t);
        b.Drawn = true;
    }
}

void PhysicsWorld::EndInterpolatedPoses() {
    Impl& w = *_impl;
    if (!w.Interpolated) return;
    w.Interpolated = false;
    for (BodyRecord& b : w.Bodies) {
        if (!b.Drawn) continue;
        b.Drawn = false;
        if (!b.R) continue;
        Transform& t = b.R->GetTransform();
        // Set while it was drawn: that placement stands and teleports the body at the next step.
        if (t.ChangeStamp() != b.Stamp) continue;
        t.SetPositionAndRotation(FromBt(b.Saved.getOrigin()), FromBt(b.Saved.getRotation()));
        b.Note(t);
    }
}

}  // namespace Platform
