// The game's own zombies at scale: N zombies cloned from the real Simple template (capsule body,
// path agent, animator with its state machine, the zombie behaviour and its ground check) chase
// a vehicle that drives round a level-sized ground with obstacles, drawn for one camera, headless.
// Prints RESULT game_frame_ms_N<n> and, when the engine's crowd frame ran first in the same
// process, RESULT game_vs_engine_ratio_N<n> (the zombies' cost over the bare crowd's).
#include "bench/Results.h"
#include "game/zombies/Bot.h"
#include "game/zombies/PhysicsMaterialsContainer.h"
#include "platform/content/Resources.h"
#include "platform/content/TemplateStore.h"
#include "platform/loop/Engine.h"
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
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <string>

using namespace Platform;

namespace {

using GameClock = std::chrono::steady_clock;
// The same level, obstacles, drive and crowd settings as the engine's crowd frame benchmark.
constexpr float FrameSeconds = 1.f / 60.f;
constexpr float Half = 80.f;
constexpr int ObstacleCount = 80;

Vec3 VehicleAt(double seconds) {
    const float a = float(seconds) * 0.25f;
    return {std::cos(a) * 30.f, 0.5f, std::sin(a) * 30.f};
}

struct GameScene {
    std::unique_ptr<Engine> World = std::make_unique<Engine>();
    Crushline::ZombieData Data;
    SceneObject* Vehicle = nullptr;
    SceneObject* CameraObject = nullptr;
    double Seconds = 0;

    explicit GameScene(int n) {
        Time::SetFixedDeltaTime(0.02f);
        RenderService::Instance().SetFramebufferSize({540, 960});
        Material& groundMat = Material::Create("Ground", {0.4f, 0.5f, 0.3f});
        Material& rockMat = Material::Create("Rock", {0.5f, 0.5f, 0.5f});
        SceneObject& ground = SceneObject::Create("Ground");
        ground.SetLayer(Layers::NameToLayer("Ground"));
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({Half * 2, 1, Half * 2});
        SceneObject& look = SceneObject::Create("GroundLook", &ground.GetTransform());
        look.GetTransform().SetLocalScale({Half * 2, 1, Half * 2});
        look.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
        look.AddComponent<MeshRenderer>().SetSharedMaterial(groundMat);
        uint32_t seed = 777;
        auto next = [&] {
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < ObstacleCount;) {
            const Vec3 c{(next() * 2 - 1) * (Half - 5), 1, (next() * 2 - 1) * (Half - 5)};
            const float r = std::sqrt(c.x * c.x + c.z * c.z);
            if (r > 24 && r < 36) continue;
            const Vec3 size{2 + next() * 3, 2, 2 + next() * 3};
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
        build.MaxAgents = n;
        nav.BuildFromScene(build);
        NavCrowdSettings crowd;
        crowd.StepInterval = 2;
        crowd.FarDistance = 25.f;
        crowd.FarAvoidance = NavAvoidance::None;
        nav.SetCrowdSettings(crowd);

        Vehicle = &SceneObject::Create("Vehicle");
        Vehicle->GetTransform().SetPosition(VehicleAt(0));
        Vehicle->GetTransform().SetLocalScale({2, 1, 4});
        Vehicle->AddComponent<BoxCollider>();
        Vehicle->AddComponent<Rigidbody>().SetKinematic(true);
        Vehicle->AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
        Vehicle->AddComponent<MeshRenderer>().SetSharedMaterial(rockMat);

        // The Simple zombie's tuning, with a detection radius that covers the level so all chase.
        const Crushline::ZombieData& simple = *Resources::Load<Crushline::ZombieData>("settings/Zombies/Simple.json");
        Data.HP = simple.HP;
        Data.Resist = simple.Resist;
        Data.MovementSpeed = simple.MovementSpeed;
        Data.SlowDownCarMultiplier = simple.SlowDownCarMultiplier;
        Data.InvulnerabilityTime = simple.InvulnerabilityTime;
        Data.DropBonesCount = simple.DropBonesCount;
        Data.RadiusPlayerDetect = 1000.f;
        auto& materials = SceneObject::Create("Materials").AddComponent<Crushline::PhysicsMaterialsContainer>();
        const SceneObject& zombieTemplate = TemplateStore::Instance().Load("templates/Zombies/SimpleZombie.json");
        const int side = int(std::ceil(std::sqrt(double(n))));
        const float spacing = (Half * 2 - 10) / float(side);
        for (int i = 0; i < n; ++i) {
            SceneObject& z = Clone(zombieTemplate);
            z.GetTransform().SetPosition(
                {float(i % side) * spacing - Half + 5, 0.f, float(i / side) * spacing - Half + 5});
            Crushline::Bot& bot = *z.GetComponent<Crushline::Bot>();
            bot.SetData(&Data);
            bot.SetWorld({Vehicle, nullptr, nullptr, &materials});
        }
        CameraObject = &SceneObject::Create("Camera");
        CameraObject->AddComponent<Camera>().SetClipPlanes(0.3f, 120.f);
        SceneObject& sun = SceneObject::Create("Sun");
        sun.GetTransform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>().SetShadowDistance(60.f);
        Follow();
    }

    void Follow() {
        const Vec3 v = VehicleAt(Seconds);
        Vehicle->GetTransform().SetPosition(v);
        CameraObject->GetTransform().SetPosition(v + Vec3{0, 22, -18});
        CameraObject->GetTransform().LookAt(v);
        NavSurface::Instance().SetFocusPoint(v);
    }

    void Frame() {
        Seconds += FrameSeconds;
        Follow();
        World->RunFrame(FrameSeconds);
        (void)RenderService::Instance().BuildFrame().DrawCallCount();
    }
};

}  // namespace

void BM_GameZombiesFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    GameScene scene(n);
    for (int i = 0; i < 60; ++i) scene.Frame();
    double totalMs = 0;
    int frames = 0;
    for (auto _ : state) {
        const auto t0 = GameClock::now();
        scene.Frame();
        totalMs += std::chrono::duration<double, std::milli>(GameClock::now() - t0).count();
        ++frames;
    }
    const double frameMs = totalMs / frames;
    state.counters["frame_ms"] = frameMs;
    const std::string suffix = "_N" + std::to_string(n);
    Bench::Record("game_frame_ms" + suffix, frameMs);
    if (const double engine = Bench::Get("crowd_frame_ms" + suffix); engine > 0)
        Bench::Record("game_vs_engine_ratio" + suffix, frameMs / engine);
}
BENCHMARK(BM_GameZombiesFrame)->Arg(100)->Arg(300)->Arg(1000)->Iterations(180)->Unit(benchmark::kMillisecond);
