// Spatial: how a positional sound's distance and direction from the listener set its loudness in
// each ear. Distance uses the clamped inverse-distance model: full volume inside the minimum
// distance, minDistance / distance beyond it, and no further fall-off past the maximum distance.
// Direction uses balance panning along the listener's right axis (centre: both ears at full gain).
#pragma once

#include "platform/math/MathTypes.h"

namespace Platform {

/// Where the listener is and which way its right ear points (a unit vector).
struct ListenerPose {
    Vec3 Position{0, 0, 0};
    Vec3 Right{1, 0, 0};
};

/// Per-ear gain factors (0..1).
struct StereoGains {
    float Left = 1.f;
    float Right = 1.f;
};

/// The distance fall-off factor (0..1) at `distance` world units.
[[nodiscard]] float DistanceGain(float distance, float minDistance, float maxDistance);

/// The ear gains of a source at `sourcePosition`: spatialBlend 0 is a plain 2D sound (1, 1), 1 is fully
/// positional, values between mix the two.
[[nodiscard]] StereoGains SpatialGains(const ListenerPose& listener, Vec3 sourcePosition, float spatialBlend,
                                       float minDistance, float maxDistance);

}  // namespace Platform
