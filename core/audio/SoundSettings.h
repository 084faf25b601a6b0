// SoundSettings: how one sound is played (2D or 3D, loop, pitch, fall-off range, object to follow).
#pragma once

#include "platform/object/Ref.h"
#include "platform/object/SceneObject.h"

namespace Core {

struct SoundSettings {
    /// True for a non-positional (2D) sound, false for a positional (3D) one.
    bool IsGlobal = true;
    /// Repeat until stopped.
    bool IsLoop = false;
    /// The playback pitch (1 = normal).
    float Pinch = 1.f;
    /// The distance range of the positional fall-off, in world units.
    float MinDistance = 1.f;
    float MaxDistance = 500.f;
    /// When set, the sound source is attached to this object and follows it.
    Platform::Ref<Platform::SceneObject> PlayOnObject;

    SoundSettings() = default;
    SoundSettings(bool isGlobal, bool isLoop, float pinch, float minDistance, float maxDistance,
                  Platform::Ref<Platform::SceneObject> playOnObject)
        : IsGlobal(isGlobal),
          IsLoop(isLoop),
          Pinch(pinch),
          MinDistance(minDistance),
          MaxDistance(maxDistance),
          PlayOnObject(playOnObject) {}
};

}  // namespace Core
