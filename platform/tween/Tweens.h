// Tweens: the ways to start tweens, sequences and delayed calls, and to kill them by target.
// Every tween reads its start value when it begins (after its delay) and runs on game time unless
// set to real time. UI shortcuts (alpha, colour, fill, anchored position) are in platform/ui/UiTweens.h.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenTarget.h"

#include <functional>

namespace Platform::Tweens {

/// A plain float from `from` to `to`, handed to `onValue` on every advance.
Tween Float(float from, float to, float seconds, std::function<void(float)> onValue);
/// A value read through `get` when the tween begins and written through `set`, for the given target.
Tween To(const TweenTarget& target, std::function<float()> get, std::function<void(float)> set, float end,
         float seconds);
Tween To(const TweenTarget& target, std::function<Vec2()> get, std::function<void(Vec2)> set, Vec2 end, float seconds);
Tween To(const TweenTarget& target, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 end, float seconds);
Tween To(const TweenTarget& target, std::function<Rgba()> get, std::function<void(Rgba)> set, Rgba end, float seconds);

/// World position.
Tween Move(Transform& transform, Vec3 end, float seconds);
/// Local position.
Tween MoveLocal(Transform& transform, Vec3 end, float seconds);
/// World rotation to Euler angles in degrees, each axis the short way round.
Tween Rotate(Transform& transform, Vec3 endDegrees, float seconds);
/// Local rotation to Euler angles in degrees, each axis the short way round.
Tween RotateLocal(Transform& transform, Vec3 endDegrees, float seconds);
/// Local scale.
Tween Scale(Transform& transform, Vec3 end, float seconds);
Tween Scale(Transform& transform, float end, float seconds);
/// World position along `jumps` hops of height `power` (world units) that land on `end`.
Tween Jump(Transform& transform, Vec3 end, float power, int jumps, float seconds);
/// The same in the parent's space: local position, hops along the parent's up axis (parent units),
/// so the jump follows a moving parent.
Tween JumpLocal(Transform& transform, Vec3 end, float power, int jumps, float seconds);

/// An empty sequence to append to.
Sequence NewSequence();
/// Calls the callback after the given seconds of game time (or real time).
Tween DelayedCall(float seconds, std::function<void()> callback, bool realTime = false);

/// Kills every tween of the target (nested ones too) without completion, or completing them
/// first when asked. Returns how many were killed.
int Kill(const TweenTarget& target, bool complete = false);
/// Kills, without completion, every tween bound to the object, its children or their components.
int KillWithin(const SceneObject& root);
/// Kills every tween of the live engine without completion.
void KillAll();
/// Live top-level tweens and sequences.
[[nodiscard]] size_t ActiveCount();

}  // namespace Platform::Tweens
