// The level both crowd benchmarks play on, so the game's zombies and the engine's bare crowd are
// timed on the same ground: a 160 x 160 box ground with box obstacles (a ring road kept clear),
// its navigation surface, a kinematic vehicle driving a circle, and a camera and sun following it.
#pragma once

#include "platform/loop/Time.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderService.h"

#include <cmath>
#include <cstdint>

namespace CrowdLevel {

constexpr float FrameSeconds = 1.f / 60.f;
constexpr float Half = 80.f;
constexpr int ObstacleCount = 80;

/// A repeatable generator of floats in 0..1, so every run builds the same level.
struct LevelRandom {
    uint32_t Seed = 777;
    float Next() {
        Seed = Seed * 1664525u + 1013904223u;
        return float(Seed >> 8) / float(1u << 24);
    }
};

/// Where the vehicle is after `seconds`: about 7.5 units a second on a circle of 30.
inline Platform::Vec3 VehicleAt(double seconds) {
    const float a = float(seconds) * 0.25f;
    return {std::cos(a) * 30.f, 0.5f, std::sin(a) * 30.f};
}

/// Builds the ground, the obstacles, the navigation surface for `maxAgents` with the tuned crowd
/// settings, and the vehicle; returns the vehicle.
inline Platform::SceneObject& Build(int maxAgents, Platform::NavCrowdUpdate update, LevelRandom& random) {
    using namespace Platform;
    Time::SetFixedDeltaTime(0.02f);
    RenderService::Instance().SetFramebufferSize({540, 960});
    Material& groundMat = Material::Create("Ground", {0.4f, 0.5f, 0.3f});
    Material& rockMat = Material::Create("Rock", {0.5f, 0.5f, 0.5f});
    // Flat ground as one large box.
    SceneObject& ground = SceneObject::Create("Ground");
    ground.SetLayer(Layers::NameToLayer("Ground"));
    ground.GetTransform().SetPosition({0, -0.5f, 0});
    ground.AddComponent<BoxCollider>().SetSize({Half * 2, 1, Half * 2});
    SceneObject& groundLook = SceneObject::Create("GroundLook", &ground.GetTransform());
    groundLook.GetTransform().SetLocalScale({Half * 2, 1, Half * 2});
    groundLook.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
    groundLook.AddComponent<MeshRenderer>().SetSharedMaterial(groundMat);
    for (int i = 0; i < ObstacleCount;) {
        const Vec3 c{(random.Next() * 2 - 1) * (Half - 5), 1, (random.Next() * 2 - 1) * (Half - 5)};
        const float r = std::sqrt(c.x * c.x + c.z * c.z);
        if (r > 24 && r < 36) continue;  // keep the vehicle's road clear
        const Vec3 size{2 + random.Next() * 3, 2, 2 + random.Next() * 3};
        SceneObject& o = SceneObject::Create("Rock");
        o.GetTransform().SetPosition(c);
        o.GetTransform().SetLocalScale(size);
        o.AddComponent<BoxCollider>();
        o.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
        o.AddComponent<MeshRenderer>().SetSharedMaterial(rockMat);
        ++i;
    }
    NavSurface& nav = NavSurface::Instance();
    NavBuildSettings build;
    build.MaxAgents = maxAgents;
    nav.BuildFromScene(build);
    NavCrowdSettings crowd;
    crowd.StepInterval = 2;
    crowd.FarDistance = 25.f;
    crowd.FarAvoidance = NavAvoidance::None;
    crowd.FarQueryRadii = 4.f;
    crowd.Update = update;
    nav.SetCrowdSettings(crowd);

    SceneObject& vehicle = SceneObject::Create("Vehicle");
    vehicle.GetTransform().SetPosition(VehicleAt(0));
    vehicle.GetTransform().SetLocalScale({2, 1, 4});
    vehicle.AddComponent<BoxCollider>();
    vehicle.AddComponent<Rigidbody>().SetKinematic(true);
    vehicle.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
    vehicle.AddComponent<MeshRenderer>().SetSharedMaterial(rockMat);
    return vehicle;
}

/// The following camera and a shadowing sun; returns the camera's object.
inline Platform::SceneObject& AddCameraAndSun() {
    using namespace Platform;
    SceneObject& camera = SceneObject::Create("Camera");
    camera.AddComponent<Camera>().SetClipPlanes(0.3f, 120.f);
    SceneObject& sun = SceneObject::Create("Sun");
    sun.GetTransform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>().SetShadowDistance(60.f);
    return camera;
}

/// Puts the vehicle where it is after `seconds`, the camera behind and above it, and the crowd's
/// focus on it; returns the vehicle's place.
inline Platform::Vec3 Follow(Platform::SceneObject& vehicle, Platform::SceneObject& camera, double seconds) {
    const Platform::Vec3 v = VehicleAt(seconds);
    vehicle.GetTransform().SetPosition(v);
    camera.GetTransform().SetPosition(v + Platform::Vec3{0, 22, -18});
    camera.GetTransform().LookAt(v);
    Platform::NavSurface::Instance().SetFocusPoint(v);
    return v;
}

}  // namespace CrowdLevel
