/*
 * Computes a distance gain, splits it between the ears by direction, then blends the result with
 * the plain 2D gain of 1.
 */
#include "platform/audio/Spatial.h"

#include <algorithm>
#include <cmath>

namespace Platform {

float DistanceGain(float distance, float minDistance, float maxDistance) {
    // The lower bound avoids dividing by zero, and raising the maximum to the minimum keeps the
    // clamp's bounds in order. With a range of 1 to 10, distance 20 gives 0.1.
    const float minD = std::max(minDistance, 1e-4f);
    const float maxD = std::max(maxDistance, minD);
    const float d = std::clamp(std::isfinite(distance) ? distance : maxD, minD, maxD);
    return minD / d;
}

StereoGains SpatialGains(const ListenerPose& listener, Vec3 sourcePosition, float spatialBlend, float minDistance,
                         float maxDistance) {
    const float blend = std::clamp(std::isfinite(spatialBlend) ? spatialBlend : 0.f, 0.f, 1.f);
    if (blend == 0.f) return {};
    const Vec3 offset = sourcePosition - listener.Position;
    const float distance = Length(offset);
    const float fall = DistanceGain(distance, minDistance, maxDistance);
    // A source at the listener has no direction, so it stays centred. A pan of 0.5 halves the left
    // ear and leaves the right at full fall-off gain.
    const float pan = distance > NormalizeEpsilon ? std::clamp(Dot(offset / distance, listener.Right), -1.f, 1.f) : 0.f;
    const float left = fall * std::min(1.f, 1.f - pan);
    const float right = fall * std::min(1.f, 1.f + pan);
    return {1.f + (left - 1.f) * blend, 1.f + (right - 1.f) * blend};
}

}  // namespace Platform
