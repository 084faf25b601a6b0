// TweenTarget: what a tween animates, so that every tween of one thing can be killed together.
// It pairs an identity key with the engine object whose life bounds the tween: a tween whose
// object has been destroyed stops at once, without completion.
#pragma once

#include "platform/object/EngineObject.h"
#include "platform/object/SceneObject.h"
#include "platform/object/Transform.h"

namespace Platform {

struct TweenTarget {
    /// Identity used by Tweens::Kill; null for a tween without target.
    const void* Key = nullptr;
    /// The engine object that must be alive for the tween to run; null handle when none.
    Handle Life;

    TweenTarget() = default;
    /// An engine object (component, scene object, asset) as its own target.
    TweenTarget(const EngineObject& object) : Key(&object), Life(object.GetHandle()) {}
    /// A transform, living as long as its scene object.
    TweenTarget(const Transform& transform) : Key(&transform), Life(transform.GetObject().GetHandle()) {}
    /// Any other value identified by address; the caller keeps it alive while the tween runs.
    static TweenTarget Unbound(const void* key) {
        TweenTarget t;
        t.Key = key;
        return t;
    }
};

}  // namespace Platform
