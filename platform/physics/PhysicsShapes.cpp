// Collision shapes of colliders, built at the object's scale, and their surfaces.
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/physics/PhysicsWorldImpl.h"

#include <algorithm>

namespace Platform::PhysicsInternal {

// Replaces the record's shape with one built from the collider's current geometry. The old shape
// goes before MeshArray because a Bullet triangle mesh shape keeps a raw pointer to its array.
void BuildShape(ColliderRecord& r, Vec3 scale, ShapeCache& shapes) {
    ColliderGeometry g = r.C->Geometry();
    r.Shape.reset();
    r.MeshArray.reset();
    // SyncBeforeStep compares this with the transform's scale to decide whether a rebuild is
    // needed.
    r.Scale = scale;
    switch (g.Kind) {
        case ColliderKind::Box: {
            // The floor keeps a flat or zero-scaled box from losing its thickness. The margin is a
            // fifth of the thinnest half extent, up to 0.04: 0.1 gives 0.02, and 0.2 or more gives
            // 0.04.
            Vec3 h = glm::max(g.HalfExtents * scale, Vec3(MinScale));
            // Keep the margin inside small boxes so their shape stays true.
            r.Shape = shapes.Box(ToBt(h), std::min(0.04f, std::min(h.x, std::min(h.y, h.z)) * 0.2f));
            break;
        }
        case ColliderKind::Sphere: {
            // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2)
            // becomes 1.5.
            float s = std::max(scale.x, std::max(scale.y, scale.z));
            r.Shape = shapes.Sphere(std::max(g.Radius * s, MinScale));
            break;
        }
        case ColliderKind::Capsule: {
            int axis = static_cast<int>(g.Axis);
            float along = scale[axis];
            float across = std::max(scale[(axis + 1) % 3], scale[(axis + 2) % 3]);
            float radius = std::max(g.Radius * across, MinScale);
            // Height includes both caps: height 2 and radius 0.5 at scale 1 leave a cylinder of 1.
            // A capsule shorter than its caps becomes a sphere.
            float cylinder = std::max(g.Height * along - 2.f * radius, 0.f);
            r.Shape = shapes.Capsule(axis, radius, cylinder);
            break;
        }
        case ColliderKind::Plane:
            // Endless: the object's scale does not change it.
            r.Shape = shapes.Plane();
            break;
        case ColliderKind::Mesh: {
            const auto& v = *g.Vertices;
            const auto& idx = *g.Indices;
            r.MeshVertices.resize(v.size() * 3);
            for (size_t i = 0; i < v.size(); ++i) {
                r.MeshVertices[i * 3 + 0] = v[i].x * scale.x;
                r.MeshVertices[i * 3 + 1] = v[i].y * scale.y;
                r.MeshVertices[i * 3 + 2] = v[i].z * scale.z;
            }
            // Content sets the lists directly: triangles that point outside the vertices are left out.
            r.MeshIndices.clear();
            size_t dropped = 0;
            // An incomplete triple at the end is skipped without being counted as dropped: 7
            // indices yield two triangles.
            for (size_t t = 0; t + 2 < idx.size(); t += 3) {
                const bool inside = std::all_of(idx.begin() + long(t), idx.begin() + long(t) + 3,
                                                [&](int32_t i) { return i >= 0 && size_t(i) < v.size(); });
                if (!inside) {
                    ++dropped;
                    continue;
                }
                r.MeshIndices.insert(r.MeshIndices.end(), idx.begin() + long(t), idx.begin() + long(t) + 3);
            }
            if (dropped > 0)
                Log::Error("{}: {} mesh triangles point outside the {} vertices and are left out", r.C->Path(), dropped,
                           v.size());
            if (r.MeshIndices.size() < 3) {
                // An empty mesh collides with nothing.
                r.Shape = std::make_unique<btEmptyShape>();
                break;
            }
            // Bullet reads both vectors in place, so they must not be resized while this shape
            // lives.
            r.MeshArray = std::make_unique<btTriangleIndexVertexArray>(
                static_cast<int>(r.MeshIndices.size() / 3), r.MeshIndices.data(), static_cast<int>(3 * sizeof(int)),
                static_cast<int>(v.size()), r.MeshVertices.data(), static_cast<int>(3 * sizeof(btScalar)));
            r.Shape = std::make_unique<btBvhTriangleMeshShape>(r.MeshArray.get(), true);
            break;
        }
    }
}

// Without a material, friction is 0.6 and bounce 0. PhysicsWorld's callbacks combine these per
// pair: frictions 0.6 and 0.15 give 0.3.
void ApplyMaterial(btCollisionObject& o, const Collider& c) {
    const PhysicsMaterial* m = c.Material().Get();
    o.setFriction(m ? m->Friction : 0.6f);
    o.setRestitution(m ? m->Bounce : 0.f);
}

}  // namespace Platform::PhysicsInternal
