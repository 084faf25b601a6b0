// Shared scene pieces for the physics tests: a flat mesh ground and body/collider helpers.
#pragma once

#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/MeshCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "tests/support/EngineTest.h"

#include <array>
#include <string>

namespace Testing {

class PhysicsTest : public EngineTest {
protected:
    static Platform::PhysicsWorld& World() { return Platform::PhysicsWorld::Instance(); }

    /// A square of two triangles at height y, `half` units each way, on the Ground layer.
    static Platform::MeshCollider& MakeGround(float half = 20.f, float y = 0.f) {
        using namespace Platform;
        SceneObject& o = SceneObject::Create("Ground");
        o.SetLayer(Layers::NameToLayer("Ground"));
        auto& mesh = o.AddComponent<MeshCollider>();
        std::array<Vec3, 4> v{Vec3{-half, y, -half}, Vec3{half, y, -half}, Vec3{half, y, half}, Vec3{-half, y, half}};
        std::array<int32_t, 6> i{0, 2, 1, 0, 3, 2};
        mesh.SetMesh(v, i);
        return mesh;
    }

    static Platform::SceneObject& MakeObject(const std::string& name, Platform::Vec3 position, int layer = 0) {
        Platform::SceneObject& o = Platform::SceneObject::Create(name);
        o.GetTransform().SetPosition(position);
        o.SetLayer(layer);
        return o;
    }
};

}  // namespace Testing
