// The game's own zombies at scale: N zombies cloned from the real Simple template (capsule body,
// path agent, animator with its state machine, the zombie behaviour and its ground check) chase
// a vehicle that drives round a level-sized ground with obstacles, drawn for one camera, headless.
// Prints RESULT game_frame_ms_N<n> and, when the engine's crowd frame ran first in the same
// process, RESULT game_vs_engine_ratio_N<n> (the zombies' cost over the bare crowd's).
#include "bench/CrowdLevel.h"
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
using CrowdLevel::FrameSeconds;
using CrowdLevel::Half;

struct GameScene {
    std::unique_ptr<Engine> World = std::make_unique<Engine>();
    Crushline::ZombieData Data;
    SceneObject* Vehicle = nullptr;
    SceneObject* CameraObject = nullptr;
    double Seconds = 0;

    explicit GameScene(int n) {
        CrowdLevel::LevelRandom random;
        Vehicle = &CrowdLevel::Build(n, NavCrowdUpdate::Inline, random);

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
        CameraObject = &CrowdLevel::AddCameraAndSun();
        Follow();
    }

    void Follow() { (void)CrowdLevel::Follow(*Vehicle, *CameraObject, Seconds); }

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
