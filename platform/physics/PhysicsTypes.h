// Small value types of the physics service: query results, the trigger switch of queries, the
// shape a collider describes, and debug lines for the renderer to draw.
#pragma once

#include "platform/math/MathTypes.h"
#include "platform/object/Reflection.h"

#include <cstdint>
#include <vector>

namespace Platform {

class Collider;

/// Whether a query reports trigger colliders: as the world's global setting says, always, or never.
PLATFORM_ENUM(QueryTriggers, UseGlobal, Collide, Ignore)

/// The axis a capsule's length runs along, in its object's local space.
PLATFORM_ENUM(CapsuleAxis, X, Y, Z)

/// One hit of a ray or sphere cast. The collider pointer is valid until colliders change (the
/// next step or the next registration); do not keep it across frames.
struct RaycastHit {
    /// World point of the hit.
    Vec3 Point{0, 0, 0};
    /// World surface normal at the hit, pointing back towards the caster.
    Vec3 Normal{0, 1, 0};
    /// Distance travelled along the cast from its origin, in world units.
    float Distance = 0.f;
    ::Platform::Collider* Collider = nullptr;
};

/// One contact between two solid colliders, as the OnCollision hooks report it. The pointers are
/// valid during the call only.
struct Collision {
    /// The collider on the side that hears of it (on this object, or on a child of this body).
    ::Platform::Collider* ThisCollider = nullptr;
    ::Platform::Collider* Other = nullptr;
    /// World point of the deepest contact.
    Vec3 Point{0, 0, 0};
    /// World contact normal, pointing from the other collider into this one.
    Vec3 Normal{0, 1, 0};
    /// Speed of the two surfaces against each other at the point as the reporting step began (units
    /// per second): for an enter, the speed of the impact.
    float RelativeSpeed = 0.f;
};

/// The kinds of collision shapes.
enum class ColliderKind { Box, Sphere, Capsule, Mesh, Plane };

/// What a collider's shape is, in its object's local space before scale.
struct ColliderGeometry {
    ColliderKind Kind = ColliderKind::Box;
    /// Box: half the size on each axis. Plane: half its extent on x and z (y is 0).
    Vec3 HalfExtents{0.5f, 0.5f, 0.5f};
    /// Sphere and capsule radius.
    float Radius = 0.5f;
    /// Capsule: the full height, caps included.
    float Height = 2.f;
    CapsuleAxis Axis = CapsuleAxis::Y;
    /// Mesh: vertices and triangle indices (three per triangle); owned by the collider.
    const std::vector<Vec3>* Vertices = nullptr;
    const std::vector<int32_t>* Indices = nullptr;
};

/// A line segment in world space for a debug view.
struct DebugLine {
    Vec3 From{0, 0, 0};
    Vec3 To{0, 0, 0};
    Rgba Color{1, 1, 1, 1};
};

}  // namespace Platform
