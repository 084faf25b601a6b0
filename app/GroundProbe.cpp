/*
 * Decides whether a vertical ray would meet ground by testing cached boxes and planes, and casts a
 * physics ray only when they cannot settle it. Refresh compares the cache with the current level
 * and colliders and has Read rebuild it when they differ. GroundAt asks FromShapes, then CastRay
 * if the answer is Unclear. Before the first Refresh, the ray decides every answer.
 */
#include "app/GroundProbe.h"

#include "game/world/Level.h"

#include "platform/loop/Engine.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/PlaneCollider.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Crushline::App {
namespace {

// Bullet's ray against a box counts a near miss within about a centimetre and its margin as a hit:
// nearer than this to a box's side, the ray is asked.
constexpr float EdgeBand = 0.05f;

// The layer name is looked up on the first call and the mask is kept for the rest of the process.
uint32_t GroundMask() {
    static const uint32_t mask = Platform::Layers::MaskOf(Platform::Layers::NameToLayer("Ground"));
    return mask;
}

// Must select the same colliders as CastRay, which uses this mask and ignores triggers; otherwise
// the shapes and the ray would disagree.
bool IsGround(const Platform::Collider& c) {
    return c.IsActiveAndEnabled() && !c.IsTrigger() &&
           (Platform::Layers::MaskOf(c.GetObject().Layer()) & GroundMask()) != 0;
}

// Whether the segment from a to b meets the box lo..hi (a slab test).
bool SegmentMeetsBox(Platform::Vec3 a, Platform::Vec3 b, Platform::Vec3 lo, Platform::Vec3 hi) {
    // t0..t1 is the part of the segment inside the slabs tested so far. From y = 20 down to -20, a
    // box spanning y -1..1 narrows it to 0.475..0.525; once t0 passes t1 there is no common part.
    float t0 = 0.f, t1 = 1.f;
    const Platform::Vec3 d = b - a;
    for (int i = 0; i < 3; ++i) {
        // A segment parallel to this slab cannot be divided by its near-zero length: it is either
        // between the two faces all the way or misses the box. A vertical ray meets this case on x
        // and z of an unrotated box.
        if (std::abs(d[i]) < 1e-12f) {
            if (a[i] < lo[i] || a[i] > hi[i]) return false;
            continue;
        }
        float near = (lo[i] - a[i]) / d[i], far = (hi[i] - a[i]) / d[i];
        if (near > far) std::swap(near, far);
        t0 = std::max(t0, near);
        t1 = std::min(t1, far);
        if (t0 > t1) return false;
    }
    return true;
}

}  // namespace

void GroundProbe::Refresh() {
    _levels.clear();
    Platform::Engine::Current().FindAllOfType(_levels);
    Level* level = _levels.empty() ? nullptr : _levels.front();
    bool stale = !_read || level != _level.Get();
    // Only stored shapes are compared, and any difference in a matrix counts as a move. A collider
    // added while these stay unchanged does not cause a re-read by itself.
    for (const Shape& s : _shapes) {
        const Platform::Collider* c = s.Collider.Get();
        if (!c || !IsGround(*c) || c->GetTransform().LocalToWorld() != s.LocalToWorld) stale = true;
    }
    if (!stale) return;
    _level = level;
    Read();
}

void GroundProbe::Read() {
    _read = true;
    _rayOnly = false;
    _shapes.clear();
    std::vector<Platform::Collider*> colliders;
    Platform::Engine::Current().FindAllOfType(colliders);
    for (Platform::Collider* c : colliders) {
        if (!IsGround(*c)) continue;
        Shape shape;
        shape.Collider = c;
        shape.LocalToWorld = c->GetTransform().LocalToWorld();
        shape.WorldToLocal = glm::inverse(shape.LocalToWorld);
        const bool box = dynamic_cast<const Platform::BoxCollider*>(c) != nullptr;
        const bool plane = dynamic_cast<const Platform::PlaneCollider*>(c) != nullptr;
        // One such collider sends every point to the ray. It is not stored, so its movement causes
        // no re-read; the ray asks the physics world itself.
        if (c->AttachedRigidbody() || (!box && !plane)) {
            _rayOnly = true;
            continue;
        }
        const Platform::ColliderGeometry g = c->Geometry();
        shape.Plane = plane;
        shape.Centre = c->Center();
        shape.Half = g.HalfExtents;
        for (int axis = 0; axis < 3; ++axis) {
            // The length of a matrix column is the scale of that axis. At scale 2, the 0.05 band
            // becomes 0.025 in local units; a near-zero scale gets no band, which avoids the
            // division.
            const float scale = glm::length(Platform::Vec3(shape.LocalToWorld[axis]));
            shape.Margin[axis] = scale > 1e-6f ? EdgeBand / scale : 0.f;
        }
        // An endless plane is answered for only when it lies flat, well between the ray's ends.
        if (plane) {
            const Platform::Vec3 up = glm::normalize(Platform::Vec3(shape.LocalToWorld[1]));
            const float height = Platform::Vec3(shape.LocalToWorld * Platform::Vec4(shape.Centre, 1.f)).y;
            // The ray runs from y = 20 to -20, so a plane must lie within 19 of zero to be crossed
            // for certain; one at 19.5 is left to the ray.
            if (up.y < 0.9999f || std::abs(height) > RayTop - 1.f) _rayOnly = true;
        }
        _shapes.push_back(shape);
    }
}

GroundProbe::Answer GroundProbe::FromShapes(Platform::Vec2 point) const {
    if (_rayOnly || !_read) return Answer::Unclear;
    bool unclear = false;
    const Platform::Vec4 top{point.x, RayTop, point.y, 1.f}, bottom{point.x, RayTop - RayLength, point.y, 1.f};
    for (const Shape& s : _shapes) {
        // No test of the point is needed: Read has already set _rayOnly if any plane is tilted or
        // too near the ray's ends.
        if (s.Plane) return Answer::Ground;
        const Platform::Vec3 a(s.WorldToLocal * top), b(s.WorldToLocal * bottom);
        const Platform::Vec3 lo = s.Centre - s.Half, hi = s.Centre + s.Half;
        // The shrunken box gives a sure hit, the grown one only a possible hit. For an unscaled
        // box of half width 1, a vertical ray 0.9 from the centre is Ground, 1.02 is unclear and
        // 1.2 misses. The loop goes on after an unclear box because a later shape may still give a
        // sure hit.
        if (SegmentMeetsBox(a, b, lo + s.Margin, hi - s.Margin)) return Answer::Ground;
        if (SegmentMeetsBox(a, b, lo - s.Margin, hi + s.Margin)) unclear = true;
    }
    return unclear ? Answer::Unclear : Answer::None;
}

bool GroundProbe::CastRay(Platform::Vec2 point) const {
    ++_raysCast;
    return Platform::PhysicsWorld::Instance()
        .Raycast({point.x, RayTop, point.y}, Platform::Vectors::Down, RayLength, GroundMask(),
                 Platform::QueryTriggers::Ignore)
        .has_value();
}

bool GroundProbe::GroundAt(Platform::Vec2 point) const {
    switch (FromShapes(point)) {
        case Answer::Ground:
            return true;
        case Answer::None:
            return false;
        case Answer::Unclear:
            break;
    }
    return CastRay(point);
}

}  // namespace Crushline::App
