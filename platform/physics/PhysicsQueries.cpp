// PhysicsWorld queries: rays, sphere casts and box/sphere overlaps against the world as the last
// step (or SyncTransforms) left it.
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace Platform {

using namespace PhysicsInternal;

namespace {

// Records whether a narrowphase test found the two shapes touching or overlapping.
struct OverlapResult final : btManifoldResult {
    OverlapResult(const btCollisionObjectWrapper* a, const btCollisionObjectWrapper* b) : btManifoldResult(a, b) {}
    bool Hit = false;
    // The base version would add the point to a contact manifold; an overlap query needs just a
    // yes or no, so this one sets a flag that no later point can clear. The depth is a signed
    // distance: negative means overlapping and 0 means touching, and both count. Algorithms also
    // report points a little apart, with a positive depth, and those must not count.
    void addContactPoint(const btVector3&, const btVector3&, btScalar depth) override {
        if (depth <= 0.f) Hit = true;
    }
};

// The test goes one way: the object's group bits must share a bit with the query's mask, and the
// object's own collision mask is not asked. Group 4 passes mask 5 (4 & 5 = 4) and fails mask 3 (4
// & 3 = 0).
bool PassesFilter(const btBroadphaseProxy* proxy, uint32_t mask, bool triggers) {
    if (!(uint32_t(proxy->m_collisionFilterGroup) & mask)) return false;
    if (!triggers && IsTriggerObject(static_cast<const btCollisionObject*>(proxy->m_clientObject))) return false;
    return true;
}

struct ClosestRay final : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestRayResultCallback(from, to), Mask(mask), Triggers(triggers) {}
    uint32_t Mask;
    bool Triggers;
    // -1 stands for a hit on an object without child shapes. ColliderOf needs it together with the
    // object to tell which collider of a compound was hit.
    int Child = -1;
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(proxy, Mask, Triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        // Bullet passes a compound's child index in m_triangleIndex, and no shape info at all for
        // a plain shape. Each call overwrites the last, which is right because the base call below
        // shrinks m_closestHitFraction, so that later calls report nothing farther away.
        Child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

// Collects every hit of a ray into the world's scratch list (no allocation once it has grown).
struct AllRay final : btCollisionWorld::RayResultCallback {
    AllRay(uint32_t mask, bool triggers, std::vector<PhysicsInternal::RayHitRecord>& out)
        : Mask(mask), Triggers(triggers), Out(&out) {}
    uint32_t Mask;
    bool Triggers;
    std::vector<PhysicsInternal::RayHitRecord>* Out;
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(proxy, Mask, Triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        m_collisionObject = r.m_collisionObject;
        PhysicsInternal::RayHitRecord h;
        h.Object = r.m_collisionObject;
        h.Child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        h.Fraction = r.m_hitFraction;
        // Bullet gives some normals in the object's own frame. They are turned by its rotation
        // here, as the record outlives the callback and does not keep the flag.
        h.Normal = normalInWorldSpace ? r.m_hitNormalLocal
                                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        Out->push_back(h);
        // The fraction goes back unchanged, still 1, so Bullet does not shorten the ray and goes
        // on reporting hits behind this one. Returning r.m_hitFraction would turn this into a
        // closest-hit search.
        return m_closestHitFraction;
    }
};

struct ClosestSweep final : btCollisionWorld::ClosestConvexResultCallback {
    ClosestSweep(const btVector3& from, const btVector3& to, uint32_t mask, bool triggers)
        : ClosestConvexResultCallback(from, to), Mask(mask), Triggers(triggers) {}
    uint32_t Mask;
    bool Triggers;
    int Child = -1;
    [[nodiscard]] bool needsCollision(btBroadphaseProxy* proxy) const override {
        return PassesFilter(proxy, Mask, Triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
        Child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        return ClosestConvexResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AabbCandidates final : btBroadphaseAabbCallback {
    uint32_t Mask = 0;
    bool Triggers = true;
    // Must be set before the broadphase test starts, as process writes through it unchecked.
    std::vector<const btCollisionObject*>* Found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (PassesFilter(proxy, Mask, Triggers))
            Found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// The objects whose bounds a sweep's bounds pass through and that the filter lets in.
struct SweepCandidates final : btBroadphaseRayCallback {
    // Fills in what the broadphase's ray walk reads from its callback: the inverse direction, the
    // sign of each axis and the length. The two points must differ, or normalized() divides by
    // zero; SphereCast returns early for a zero direction or length. For a path of (3, 0, 4) the
    // direction is (0.6, 0, 0.8), the inverse about (1.67, BT_LARGE_FLOAT, 1.25) and m_lambda_max
    // 5.
    SweepCandidates(const btVector3& from, const btVector3& to) {
        const btVector3 path = to - from;
        const btVector3 dir = path.normalized();
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = dir.dot(path);
    }
    uint32_t Mask = 0;
    bool Triggers = true;
    std::vector<const btCollisionObject*>* Found = nullptr;
    bool process(const btBroadphaseProxy* proxy) override {
        if (PassesFilter(proxy, Mask, Triggers))
            Found->push_back(static_cast<const btCollisionObject*>(proxy->m_clientObject));
        return true;
    }
};

// A sphere swept against a box face or a plane is a ray against that face moved out by the radius:
// solved here exactly, as the general convex cast costs some ten thousand instructions a call.
// Whatever this cannot settle exactly (a start touching the shape, a meeting at a box's rounded
// edge or corner) is left to the convex cast.
enum class SweepAnswer { Hit, Miss, Unsure };
// The starting fraction of 1 is the end of the path and doubles as "nothing found yet" when
// SphereCast looks for the smallest one.
struct SweepHit {
    btScalar Fraction = 1;
    btVector3 Point{0, 0, 0};
    btVector3 Normal{0, 1, 0};
};

SweepAnswer SweepSphereOnBox(const btBoxShape& box, const btTransform& pose, const btVector3& from, const btVector3& to,
                             btScalar radius, SweepHit& out) {
    // In the box's own frame the sweep becomes a ray against three pairs of axis-aligned planes.
    // The direction is not normalised, so each t below is already a fraction of the path. With
    // half extent 1, radius 0.5 and x going from -5 to 5, e is 1.5, t0 = 3.5 / 10 = 0.35 and t1 =
    // 6.5 / 10 = 0.65: the sphere meets the face at 0.35 of the way.
    const btTransform inverse = pose.inverse();
    const btVector3 p = inverse * from;
    const btVector3 d = inverse.getBasis() * (to - from);
    const btVector3 half = box.getHalfExtentsWithMargin();
    btScalar enter = -BT_LARGE_FLOAT, leave = BT_LARGE_FLOAT;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
        const btScalar e = half[i] + radius;
        // A path parallel to this pair of planes would divide by almost zero. Outside them it can
        // never meet the box; between them this axis sets no limit.
        if (btFabs(d[i]) < SIMD_EPSILON) {
            if (btFabs(p[i]) > e) return SweepAnswer::Miss;
            continue;
        }
        btScalar t0 = (-e - p[i]) / d[i], t1 = (e - p[i]) / d[i];
        if (t0 > t1) std::swap(t0, t1);
        // The path is inside the box only once it is inside all three pairs of planes, so the
        // latest entry and the earliest exit count. The axis of the latest entry names the face
        // that is met.
        if (t0 > enter) {
            enter = t0;
            axis = i;
        }
        leave = std::min(leave, t1);
    }
    // The grown box has sharp corners and so encloses the real rounded one: missing it is a
    // certain miss. The three cases are a path passing by, a box lying behind the start and a box
    // beyond the end.
    if (enter > leave || leave < 0 || enter > 1) return SweepAnswer::Miss;
    if (axis < 0 || enter < 0) return SweepAnswer::Unsure;  // starts inside the grown box
    // The face is flat up to the margin's rounding of its edges.
    const btVector3 centre = p + d * enter;
    // With half extent 1 and margin 0.04 the flat part ends at 0.96. A centre at 0.97 may meet the
    // rounded edge, later than the sharp grown box says, so it goes to the convex cast.
    const btScalar flat = box.getMargin();
    for (int j = 0; j < 3; ++j)
        if (j != axis && btFabs(centre[j]) > half[j] - flat) return SweepAnswer::Unsure;
    btVector3 normal(0, 0, 0);
    // The normal faces against the motion. Going back along it by the radius leads from the
    // sphere's centre to the contact: in the example above the centre is at x = -1.5, the normal
    // is -1 and the point is -1.5 + 0.5 = -1.
    normal[axis] = d[axis] > 0 ? -1 : 1;
    out.Fraction = enter;
    out.Normal = pose.getBasis() * normal;
    out.Point = pose * (centre - normal * radius);
    return SweepAnswer::Hit;
}

SweepAnswer SweepSphereOnPlane(const btStaticPlaneShape& plane, const btTransform& pose, const btVector3& from,
                               const btVector3& to, btScalar radius, SweepHit& out) {
    const btVector3 n = pose.getBasis() * plane.getPlaneNormal();
    // The plane's constant is in its own frame, so the pose's offset along the normal is added to
    // get the world one. The gap is then the room between the sphere's nearest point and the
    // plane. From height 5 to -5 with radius 1 above a plane at 0, the gap is 4, closing is 10 and
    // the fraction is 0.4, with the centre at height 1.
    const btScalar c = plane.getPlaneConstant() + n.dot(pose.getOrigin());
    const btScalar gap = n.dot(from) - c - radius;
    if (gap < 0) return SweepAnswer::Unsure;  // touching or below the plane at the start
    const btScalar closing = -n.dot(to - from);
    // Moving away, sliding along the plane or stopping short of it is a miss. The first test also
    // keeps the division below from a zero or negative closing.
    if (closing <= SIMD_EPSILON || gap > closing) return SweepAnswer::Miss;
    out.Fraction = gap / closing;
    out.Normal = n;
    out.Point = from + (to - from) * out.Fraction - n * radius;
    return SweepAnswer::Hit;
}

// Returns the zero vector for a length too small to divide by, and also for a NaN length, since
// the comparison is then false. The casts take zero to mean "no direction" and report no hit.
Vec3 SafeDirection(Vec3 d) {
    float len = glm::length(d);
    return len > 1e-6f ? d / len : Vec3(0, 0, 0);
}

}  // namespace

float PhysicsWorld::Impl::CastLength(Vec3 origin, float maxDistance, float radius) {
    // Written as a negation so that NaN is turned away along with zero and negative distances.
    // Callers treat 0 as a cast that hits nothing.
    if (!(maxDistance > 0.f)) return 0.f;
    // An unlimited cast ends just past the farthest corner of everything in the world.
    btVector3 lo, hi;
    Broadphase.getBroadphaseAabb(lo, hi);
    // The root of the largest square is the largest length (the root keeps the order): one root.
    float farSquared = 0.f;
    // The bits of i choose low or high for each axis: i = 5 is (hi.x, lo.y, hi.z). With the
    // farthest corner 50 away and a radius of 0.5, an infinite maxDistance becomes 51.5. A finite
    // length matters because the casts compute origin + dir * len, which infinity would spoil.
    for (int i = 0; i < 8; ++i) {
        const Vec3 d = Vec3{(i & 1) ? hi.x() : lo.x(), (i & 2) ? hi.y() : lo.y(), (i & 4) ? hi.z() : lo.z()} - origin;
        farSquared = std::max(farSquared, glm::dot(d, d));
    }
    const float far = std::sqrt(farSquared);
    // Endless planes make the world's bounds endless: such casts stop at 10 km.
    return std::min({maxDistance, far + radius + 1.f, MaxCastLength});
}

std::optional<RaycastHit> PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                QueryTriggers triggers) {
    Impl& w = *_impl;
    Vec3 dir = SafeDirection(direction);
    float len = w.CastLength(origin, maxDistance, 0.f);
    if (dir == Vec3(0) || len <= 0.f) return std::nullopt;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    ClosestRay cb(from, to, layerMask, w.WantsTriggers(triggers));
    w.World.rayTest(from, to, cb);
    if (!cb.hasHit()) return std::nullopt;
    RaycastHit hit;
    hit.Point = FromBt(cb.m_hitPointWorld);
    hit.Normal = SafeDirection(FromBt(cb.m_hitNormalWorld));
    // The fraction is of the shortened length, not of maxDistance: 0.25 of a len of 20 is a
    // distance of 5.
    hit.Distance = cb.m_closestHitFraction * len;
    hit.Collider = w.ColliderOf(cb.m_collisionObject, cb.Child);
    if (!hit.Collider) return std::nullopt;
    return hit;
}

void PhysicsWorld::Impl::RayAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t mask, bool triggers) {
    // Cleared before the early return, so a rejected ray leaves an empty list and not the previous
    // answer. The result stays here until the next call, and both RaycastAll overloads copy it
    // from here at once.
    RayHits.clear();
    Vec3 dir = SafeDirection(direction);
    float len = CastLength(origin, maxDistance, 0.f);
    if (dir == Vec3(0) || len <= 0.f) return;
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    RayScratch.clear();
    AllRay cb(mask, triggers, RayScratch);
    World.rayTest(from, to, cb);
    // The nearest hit on each collider, nearest first (ties by join order).
    for (const RayHitRecord& r : RayScratch) {
        int slot = -1;
        Collider* c = ColliderOf(r.Object, r.Child, &slot);
        // Must come before the lookup below: slot starts at -1, which as a size_t would index far
        // outside Colliders.
        if (!c) continue;
        RaycastHit h;
        h.Point = FromBt(from.lerp(to, r.Fraction));
        h.Normal = SafeDirection(FromBt(r.Normal));
        h.Distance = r.Fraction * len;
        h.Collider = c;
        const uint32_t serial = Colliders[size_t(slot)].Serial;
        // Hits arrive in the order the broadphase finds them, so a nearer one may come later: a
        // collider first recorded at distance 6 and met again at 4 ends up with 4. The list is
        // unsorted until the loop ends, hence the plain search.
        auto same = std::find_if(RayHits.begin(), RayHits.end(), [&](auto& e) { return e.first == serial; });
        if (same == RayHits.end())
            RayHits.emplace_back(serial, h);
        else if (h.Distance < same->second.Distance)
            same->second = h;
    }
    // No two entries share a serial by now, so the order is total and the result does not depend
    // on the order in which Bullet reported the hits.
    std::sort(RayHits.begin(), RayHits.end(), [](auto& x, auto& y) {
        return x.second.Distance != y.second.Distance ? x.second.Distance < y.second.Distance : x.first < y.first;
    });
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
    Impl& w = *_impl;
    w.RayAll(origin, direction, maxDistance, layerMask, w.WantsTriggers(triggers));
    std::vector<RaycastHit> out;
    out.reserve(w.RayHits.size());
    for (auto& [serial, h] : w.RayHits) out.push_back(h);
    return out;
}

int PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, std::span<RaycastHit> out, float maxDistance,
                             uint32_t layerMask, QueryTriggers triggers) {
    Impl& w = *_impl;
    w.RayAll(origin, direction, maxDistance, layerMask, w.WantsTriggers(triggers));
    // A short span gets the nearest hits, as the list is sorted: 5 hits and room for 3 give the
    // first 3 and return 3. A result equal to the span's size can therefore mean that there were
    // more.
    const size_t n = std::min(out.size(), w.RayHits.size());
    for (size_t i = 0; i < n; ++i) out[i] = w.RayHits[i].second;
    return int(n);
}

std::optional<RaycastHit> PhysicsWorld::SphereCast(Vec3 origin, float radius, Vec3 direction, float maxDistance,
                                                   uint32_t layerMask, QueryTriggers triggers) {
    Impl& w = *_impl;
    Vec3 dir = SafeDirection(direction);
    // A zero or negative radius becomes MinScale. This comes before CastLength, which adds the
    // radius to the length.
    radius = std::max(radius, MinScale);
    float len = w.CastLength(origin, maxDistance, radius);
    if (dir == Vec3(0) || len <= 0.f) return std::nullopt;
    btSphereShape sphere(radius);
    btVector3 from = ToBt(origin), to = ToBt(origin + dir * len);
    ClosestSweep cb(from, to, layerMask, w.WantsTriggers(triggers));
    btTransform a(btQuaternion::getIdentity(), from), b(btQuaternion::getIdentity(), to);
    // The candidates as the convex cast would find them (the sphere's bounds along the path).
    w.Candidates.clear();
    SweepCandidates candidates(from, to);
    candidates.Mask = layerMask;
    candidates.Triggers = w.WantsTriggers(triggers);
    candidates.Found = &w.Candidates;
    const btVector3 reach(radius, radius, radius);
    // Growing the bounds by the radius on each side turns the sweep into a ray test. It finds
    // candidates by their bounds only; whether they are really hit is settled below.
    w.Broadphase.rayTest(from, to, candidates, -reach, reach);
    SweepHit best;
    const btCollisionObject* bestObject = nullptr;
    for (const btCollisionObject* o : w.Candidates) {
        const btCollisionShape* shape = o->getCollisionShape();
        SweepHit h;
        // Shapes that are neither a plain box nor a plane keep this answer and go to the convex
        // cast, compounds of boxes included.
        SweepAnswer answer = SweepAnswer::Unsure;
        if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
            answer =
                SweepSphereOnBox(*static_cast<const btBoxShape*>(shape), o->getWorldTransform(), from, to, radius, h);
        else if (shape->getShapeType() == STATIC_PLANE_PROXYTYPE)
            answer = SweepSphereOnPlane(*static_cast<const btStaticPlaneShape*>(shape), o->getWorldTransform(), from,
                                        to, radius, h);
        // The comparison is strict, so of two equal hits the first candidate stays, and one
        // exactly at the end of the path (fraction 1) does not count. The convex callback's
        // hasHit() draws the same line at 1.
        if (answer == SweepAnswer::Hit && h.Fraction < best.Fraction) {
            best = h;
            bestObject = o;
        } else if (answer == SweepAnswer::Unsure) {
            // One callback serves all the uncertain candidates. It keeps the closest fraction so
            // far, so each further cast only has to look for something nearer.
            btCollisionWorld::objectQuerySingle(&sphere, a, b, const_cast<btCollisionObject*>(o), shape,
                                                o->getWorldTransform(), cb, 0.f);
        }
    }
    RaycastHit hit;
    // Stays -1 for an exact hit, as those are made only on objects whose whole shape is one box or
    // plane.
    int child = -1;
    // Both fractions measure the same path, so they compare directly: an exact hit at 0.4 loses to
    // a convex one at 0.3. A tie goes to the convex cast. The child index has to be taken over
    // along with the object, or ColliderOf would get a mismatched pair.
    if (cb.hasHit() && cb.m_closestHitFraction <= best.Fraction) {
        best.Fraction = cb.m_closestHitFraction;
        best.Point = cb.m_hitPointWorld;
        best.Normal = cb.m_hitNormalWorld;
        bestObject = cb.m_hitCollisionObject;
        child = cb.Child;
    }
    if (!bestObject) return std::nullopt;
    hit.Point = FromBt(best.Point);
    hit.Normal = SafeDirection(FromBt(best.Normal));
    hit.Distance = best.Fraction * len;
    hit.Collider = w.ColliderOf(bestObject, child);
    if (!hit.Collider) return std::nullopt;
    return hit;
}

namespace {

// What the bounds of a shape alone tell about a query shape meeting it. Both answers are exact
// (the shape lies inside its bounds), so only the cases in between go to the narrowphase, whose
// convex tests cost thousands of instructions a pair (a zombie deep inside the box around the car
// takes the slow penetration solver).
enum class BoundsVerdict { Inside, Apart, Unsure };

BoundsVerdict JudgeBounds(const btCollisionShape& query, const btTransform& pose, const btVector3& lo,
                          const btVector3& hi, bool mayAcceptInside) {
    // Inverted or NaN bounds fail this test and prove nothing, so the pair goes to the
    // narrowphase.
    if (!(lo.x() <= hi.x() && lo.y() <= hi.y() && lo.z() <= hi.z())) return BoundsVerdict::Unsure;
    const btVector3 centre = (lo + hi) * 0.5f;
    const btVector3 extent = (hi - lo) * 0.5f;
    if (query.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(query);
        // The box's edges are rounded by its margin: only its core is surely solid.
        const btVector3 half = box.getHalfExtentsWithMargin();
        const btVector3 core = box.getHalfExtentsWithoutMargin();
        const btMatrix3x3& axes = pose.getBasis();
        const btVector3 offset = centre - pose.getOrigin();
        bool inside = mayAcceptInside;
        // Separating-axis test along the query box's own axes: d is the distance between the
        // centres, r the half width of the bounds on that axis. With half 2, core 1.96 and r 0.5,
        // d = 3 is apart (3 > 2.5), d = 1 is inside (1.5 <= 1.96), and d = 1.48 is neither (1.98 >
        // 1.96).
        for (int i = 0; i < 3; ++i) {
            const btVector3 axis = axes.getColumn(i);
            const btScalar d = std::abs(axis.dot(offset));
            const btScalar r = extent.dot(axis.absolute());
            if (d > half[i] + r) return BoundsVerdict::Apart;
            if (d + r > core[i]) inside = false;
        }
        // The same test along the world axes. A box with half extents of 1 turned 45 degrees about
        // y reaches 0.707 + 0.707 = 1.414 along x. The axes made from pairs of edges are not
        // tried, so some separate pairs end as Unsure, which costs time but gives no wrong answer.
        for (int j = 0; j < 3; ++j) {
            const btScalar reach = half.dot(axes.getRow(j).absolute());
            if (std::abs(offset[j]) > extent[j] + reach) return BoundsVerdict::Apart;
        }
        return inside ? BoundsVerdict::Inside : BoundsVerdict::Unsure;
    }
    if (query.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar radius = static_cast<const btSphereShape&>(query).getRadius();
        const btVector3 p = pose.getOrigin();
        btVector3 nearest, farthest;
        for (int i = 0; i < 3; ++i) {
            nearest[i] = std::clamp(p[i], lo[i], hi[i]);
            // On each axis the side away from the sphere's centre, which gives the farthest
            // corner. If that is within the radius, the whole bounds are. For a radius of 2 at the
            // origin and bounds from 1 to 2 on each axis, the nearest corner has squared distance
            // 3 (<= 4) and the farthest 12 (> 4), so the answer is Unsure.
            farthest[i] = p[i] < centre[i] ? hi[i] : lo[i];
        }
        if ((nearest - p).length2() > radius * radius) return BoundsVerdict::Apart;
        if (mayAcceptInside && (farthest - p).length2() <= radius * radius) return BoundsVerdict::Inside;
    }
    return BoundsVerdict::Unsure;
}

// The squared distance from the segment a..b to the box of half extents `half` about the origin.
// Along the segment the distance is convex and, between the points where the segment crosses the
// box's face planes, a quadratic: each piece's lowest point is found exactly.
btScalar SegmentToBox2(const btVector3& a, const btVector3& b, const btVector3& half) {
    const btVector3 d = b - a;
    // Room for the two ends and at most two crossings on each of three axes: 2 + 6 = 8.
    std::array<btScalar, 8> cuts{};
    size_t n = 0;
    cuts[n++] = 0;
    cuts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        // A segment that does not move on this axis never crosses its planes, and dividing by d[i]
        // would fail.
        if (d[i] == btScalar(0)) continue;
        for (const btScalar plane : {-half[i], half[i]})
            if (const btScalar t = (plane - a[i]) / d[i]; t > 0 && t < 1) cuts[n++] = t;
    }
    for (size_t i = 1; i < n; ++i)  // a handful of values: insertion sort
        for (size_t j = i; j > 0 && cuts[j] < cuts[j - 1]; --j) std::swap(cuts[j], cuts[j - 1]);
    auto outside2 = [&](btScalar t) {
        btScalar sum = 0;
        for (int i = 0; i < 3; ++i) {
            const btScalar over = std::abs(a[i] + d[i] * t) - half[i];
            if (over > 0) sum += over * over;
        }
        return sum;
    };
    btScalar best = outside2(0);
    for (size_t k = 0; k + 1 < n; ++k) {
        // No face plane is crossed within a piece, so its middle tells which axes lie outside the
        // box, and on which side, for the whole piece.
        const btScalar t0 = cuts[k], t1 = cuts[k + 1], mid = (t0 + t1) / 2;
        btScalar quadratic = 0, linear = 0;  // of the squared distance in t, on this piece
        for (int i = 0; i < 3; ++i) {
            const btScalar p = a[i] + d[i] * mid;
            if (std::abs(p) <= half[i]) continue;
            const btScalar e = a[i] - (p > 0 ? half[i] : -half[i]);
            quadratic += d[i] * d[i];
            linear += 2 * d[i] * e;
        }
        // The lowest point of the parabola, kept within the piece. With half extents 1 and a
        // segment from (-3, 2, 0) to (3, 2, 0), the first piece is 0 to 1/3, quadratic is 36 and
        // linear -24, so t = 24 / 72 = 1/3 and the squared distance there is 1. A zero quadratic
        // means the distance does not change on this piece, so either end will do.
        const btScalar t = quadratic > 0 ? std::clamp(-linear / (2 * quadratic), t0, t1) : t1;
        best = std::min(best, std::min(outside2(t), outside2(t1)));
    }
    return best;
}

// A sphere or capsule against a query box or sphere, solved exactly: each is a point or segment
// grown by a radius (a box by its margin about its core), as Bullet's convex tests see them.
// Returns false for any other pair of shapes.
bool RoundShapesMeet(const btCollisionShape& query, const btTransform& pose, const btCollisionShape& other,
                     const btTransform& otherPose, bool& hit) {
    btVector3 a, b;
    btScalar radius;
    if (other.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        // A sphere is a segment of no length, which is why the division by length2 further down is
        // guarded.
        a = b = otherPose.getOrigin();
        radius = static_cast<const btSphereShape&>(other).getRadius();
    } else if (other.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        const auto& capsule = static_cast<const btCapsuleShape&>(other);
        btVector3 end(0, 0, 0);
        // Bullet's half height leaves out the round caps, so these are the centres of the caps.
        end[capsule.getUpAxis()] = capsule.getHalfHeight();
        a = otherPose(end);
        b = otherPose(-end);
        radius = capsule.getRadius();
    } else {
        return false;
    }
    if (query.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btScalar reach = radius + static_cast<const btSphereShape&>(query).getRadius();
        const btVector3 ab = b - a, c = pose.getOrigin();
        const btScalar length2 = ab.length2();
        // The point of the segment nearest to the query's centre, clamped to its ends. Comparing
        // squares saves a root, and touching counts as a hit, as in OverlapResult.
        const btScalar t = length2 > 0 ? std::clamp((c - a).dot(ab) / length2, btScalar(0), btScalar(1)) : 0;
        hit = (a + ab * t - c).length2() <= reach * reach;
        return true;
    }
    if (query.getShapeType() == BOX_SHAPE_PROXYTYPE) {
        const auto& box = static_cast<const btBoxShape&>(query);
        // The box's margin joins the radius and the core is measured instead of the full box,
        // which gives the rounded edges: a radius of 0.5 and a margin of 0.04 meet within 0.54 of
        // the core.
        const btScalar reach = radius + box.getMargin();
        const btTransform inverse = pose.inverse();
        hit = SegmentToBox2(inverse(a), inverse(b), box.getHalfExtentsWithoutMargin()) <= reach * reach;
        return true;
    }
    return false;
}

}  // namespace

void PhysicsWorld::Impl::Overlap(btCollisionShape& shape, const btTransform& pose, uint32_t mask, bool triggers) {
    OverlapHits.clear();
    // Never added to the world; it exists because the narrowphase wrappers need an object behind
    // the query shape.
    btCollisionObject query;
    query.setCollisionShape(&shape);
    query.setWorldTransform(pose);
    btVector3 lo, hi;
    shape.getAabb(pose, lo, hi);
    Candidates.clear();
    AabbCandidates cb;
    cb.Mask = mask;
    cb.Triggers = triggers;
    cb.Found = &Candidates;
    Broadphase.aabbTest(lo, hi, cb);

    auto touches = [&](const btCollisionObject* other, const btCollisionShape* otherShape, const btTransform& otherPose,
                       int index) {
        // The exact test comes first and settles the pair whenever it returns true, whether or not
        // it found a hit. Other pairs go through a Bullet algorithm made for this one test.
        if (bool hit = false; RoundShapesMeet(shape, pose, *otherShape, otherPose, hit)) return hit;
        btCollisionObjectWrapper wa(nullptr, &shape, &query, pose, -1, -1);
        btCollisionObjectWrapper wb(nullptr, otherShape, other, otherPose, -1, index);
        btCollisionAlgorithm* algo = Dispatcher.findAlgorithm(&wa, &wb, nullptr, BT_CLOSEST_POINT_ALGORITHMS);
        if (!algo) return false;
        OverlapResult result(&wa, &wb);
        algo->processCollision(&wa, &wb, World.getDispatchInfo(), &result);
        // The dispatcher hands out raw memory with the algorithm built in place, so it has to be
        // destroyed by hand first and its memory given back afterwards.
        algo->~btCollisionAlgorithm();
        Dispatcher.freeCollisionAlgorithm(algo);
        return result.Hit;
    };

    for (const btCollisionObject* o : Candidates) {
        // The bounds of the shape where it is now (the broadphase's may be a step old).
        const btCollisionShape& own = *o->getCollisionShape();
        btVector3 ownLo, ownHi;
        own.getAabb(o->getWorldTransform(), ownLo, ownHi);
        // Only convex and compound shapes may be accepted on their bounds alone. A concave one,
        // such as a static plane, still needs the narrowphase even when its bounds lie inside the
        // query.
        const BoundsVerdict verdict = JudgeBounds(shape, pose, ownLo, ownHi, own.isConvex() || own.isCompound());
        if (verdict == BoundsVerdict::Apart) continue;
        const bool inside = verdict == BoundsVerdict::Inside;
        if (KindOf(o) == ObjectKind::Collider) {
            // The user index means a slot in Colliders for an object of this kind and a slot in
            // Bodies for the others, so the kind has to be checked before it is used.
            const ColliderRecord& r = Colliders[size_t(o->getUserIndex())];
            if (r.C && (inside || touches(o, o->getCollisionShape(), o->getWorldTransform(), -1)))
                OverlapHits.emplace_back(r.Serial, r.C);
            continue;
        }
        const BodyRecord& b = Bodies[size_t(o->getUserIndex())];
        // A body reports its solid colliders one by one. Solids[i] and child i of the compound
        // must stay in the same order, or a hit would be credited to the wrong collider. When the
        // body's whole bounds are inside the query, so is each child, and no further test is
        // needed.
        for (size_t i = 0; i < b.Solids.size(); ++i) {
            const ColliderRecord& r = Colliders[size_t(b.Solids[i])];
            bool hit;
            if (inside)
                hit = true;
            else if (b.Compound)
                hit = touches(o, b.Compound->getChildShape(int(i)),
                              o->getWorldTransform() * b.Compound->getChildTransform(int(i)), int(i));
            else
                hit = touches(o, o->getCollisionShape(), o->getWorldTransform(), -1);
            if (hit) OverlapHits.emplace_back(r.Serial, r.C);
        }
    }
    // Ordering by serial makes the result independent of the order in which the broadphase found
    // the candidates.
    std::sort(OverlapHits.begin(), OverlapHits.end(), [](auto& x, auto& y) { return x.first < y.first; });
}

int PhysicsWorld::Impl::CopyOverlaps(std::span<Collider*> out) const {
    // A short span keeps the lowest serials, not the nearest colliders.
    const size_t n = std::min(out.size(), OverlapHits.size());
    for (size_t i = 0; i < n; ++i) out[i] = OverlapHits[i].second;
    return int(n);
}

std::vector<Collider*> PhysicsWorld::Impl::OverlapList() const {
    std::vector<Collider*> out;
    out.reserve(OverlapHits.size());
    for (auto& [serial, c] : OverlapHits) out.push_back(c);
    return out;
}

namespace {

btBoxShape QueryBox(Vec3 halfExtents) {
    // The sign of a half extent is dropped and a flat side gets a minimum thickness: -2 becomes 2
    // and 0 becomes MinScale.
    Vec3 h = glm::max(glm::abs(halfExtents), Vec3(MinScale));
    btBoxShape box(ToBt(h));
    // The margin shrinks with the thinnest side so that a core remains: half extents (1, 0.1, 1)
    // give 0.02, and (1, 1, 1) give 0.04. Setting it on a btBoxShape leaves the outer size as it
    // was.
    box.setMargin(std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
    return box;
}

}  // namespace

std::vector<Collider*> PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, uint32_t layerMask,
                                                QueryTriggers triggers) {
    btBoxShape box = QueryBox(halfExtents);
    // A quaternion of length zero is turned into the identity by glm::normalize, so it means an
    // unrotated box here.
    _impl->Overlap(box, btTransform(ToBt(glm::normalize(rotation)), ToBt(center)), layerMask,
                   _impl->WantsTriggers(triggers));
    return _impl->OverlapList();
}

int PhysicsWorld::OverlapBox(Vec3 center, Vec3 halfExtents, Quat rotation, std::span<Collider*> out, uint32_t layerMask,
                             QueryTriggers triggers) {
    btBoxShape box = QueryBox(halfExtents);
    _impl->Overlap(box, btTransform(ToBt(glm::normalize(rotation)), ToBt(center)), layerMask,
                   _impl->WantsTriggers(triggers));
    return _impl->CopyOverlaps(out);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(Vec3 center, float radius, uint32_t layerMask,
                                                   QueryTriggers triggers) {
    // Raised to MinScale as in SphereCast, so a radius of zero or less still tests a tiny sphere
    // around the centre.
    btSphereShape sphere(std::max(radius, MinScale));
    _impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
                   _impl->WantsTriggers(triggers));
    return _impl->OverlapList();
}

int PhysicsWorld::OverlapSphere(Vec3 center, float radius, std::span<Collider*> out, uint32_t layerMask,
                                QueryTriggers triggers) {
    btSphereShape sphere(std::max(radius, MinScale));
    _impl->Overlap(sphere, btTransform(btQuaternion::getIdentity(), ToBt(center)), layerMask,
                   _impl->WantsTriggers(triggers));
    // Copies from the shared list straight after the query, before another one can replace it, and
    // allocates no vector for the caller.
    return _impl->CopyOverlaps(out);
}

}  // namespace Platform
