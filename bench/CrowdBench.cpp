// A frame of the game with a crowd: N zombies of rigid parts (pelvis, torso, head, arms, legs),
// each a capsule body with a navigation agent and an animator, chase a vehicle driving round a
// 160 x 160 level with box obstacles; one camera follows the vehicle under a shadowing sun.
// Headless: the frame is the engine's frame plus the gathering of the drawn frame (culling and
// batching, what the GPU backend would be handed); draw calls are the ones that frame submits.
// A second run of the same scene calls the parts one by one to show each one's share.
#include "bench/CrowdLevel.h"
#include "bench/Results.h"
#include "tests/alloc/AllocationCounter.h"

#include "platform/anim/Animator.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavSurface.h"
#include "platform/object/Layers.h"
#include "platform/object/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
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
#include <vector>

namespace {

using namespace Platform;
using Clock = std::chrono::steady_clock;

using CrowdLevel::FrameSeconds;
using CrowdLevel::Half;

struct Part {
    const char* Name;
    PrimitiveShape Shape;
    Vec3 Position;
    Vec3 Scale;
    int MaterialIndex;  // 0 skin, 1 shirt, 2 trousers
};

const Part Parts[] = {
    {"Pelvis", PrimitiveShape::Box, {0, 0.95f, 0}, {0.45f, 0.25f, 0.3f}, 2},
    {"Torso", PrimitiveShape::Box, {0, 1.35f, 0}, {0.5f, 0.55f, 0.3f}, 1},
    {"Head", PrimitiveShape::Sphere, {0, 1.85f, 0}, {0.35f, 0.35f, 0.35f}, 0},
    {"ArmL", PrimitiveShape::Capsule, {-0.35f, 1.35f, 0.1f}, {0.15f, 0.3f, 0.15f}, 0},
    {"ArmR", PrimitiveShape::Capsule, {0.35f, 1.35f, 0.1f}, {0.15f, 0.3f, 0.15f}, 0},
    {"LegL", PrimitiveShape::Capsule, {-0.13f, 0.45f, 0}, {0.18f, 0.42f, 0.18f}, 2},
    {"LegR", PrimitiveShape::Capsule, {0.13f, 0.45f, 0}, {0.18f, 0.42f, 0.18f}, 2},
};

// A shuffling walk: legs and arms swing against each other, the torso sways, the pelvis bobs.
std::unique_ptr<AnimationStateMachine> WalkMachine() {
    auto m = std::make_unique<AnimationStateMachine>();
    m->SetName("ZombieWalk");
    AnimatorState walk;
    walk.Name = "Walk";
    walk.Length = 1.f;
    auto track = [&](const char* bone, Vec3 swing, Vec3 bob) {
        PoseTrack t;
        t.Target = std::string("Body/") + bone;
        for (int k = 0; k <= 4; ++k) {
            const float phase = std::sin(float(k) * 3.14159265f * 0.5f);
            t.Keys.push_back({0.25f * float(k), bob * std::fabs(phase), swing * phase, {1, 1, 1}});
        }
        walk.Tracks.push_back(t);
    };
    track("Pelvis", {0, 5, 0}, {0, 0.04f, 0});
    track("Torso", {8, 0, 4}, {0, 0.04f, 0});
    track("Head", {10, 10, 0}, {0, 0.04f, 0});
    track("ArmL", {-60, 0, 0}, {0, 0, 0});
    track("ArmR", {60, 0, 0}, {0, 0, 0});
    track("LegL", {30, 0, 0}, {0, 0, 0});
    track("LegR", {-30, 0, 0}, {0, 0, 0});
    m->States.push_back(walk);
    return m;
}

struct CrowdScene {
    std::unique_ptr<Engine> World = std::make_unique<Engine>();
    std::unique_ptr<AnimationStateMachine> Machine = WalkMachine();
    std::vector<NavAgent*> Agents;
    std::vector<Animator*> Animators;
    SceneObject* Vehicle = nullptr;
    SceneObject* CameraObject = nullptr;
    double Seconds = 0;

    explicit CrowdScene(int n, NavCrowdUpdate update = NavCrowdUpdate::Inline) {
        CrowdLevel::LevelRandom random;
        Vehicle = &CrowdLevel::Build(n, update, random);
        Material* partMats[3] = {&Material::Create("Skin", {0.55f, 0.7f, 0.5f}),
                                 &Material::Create("Shirt", {0.6f, 0.2f, 0.2f}),
                                 &Material::Create("Trousers", {0.2f, 0.2f, 0.4f})};
        auto next = [&] { return random.Next(); };

        const int bot = Layers::NameToLayer("Bot");
        const int side = int(std::ceil(std::sqrt(double(n))));
        const float spacing = (Half * 2 - 10) / float(side);
        for (int i = 0; i < n; ++i) {
            SceneObject& z = SceneObject::Create("Zombie");
            z.SetLayer(bot);
            z.GetTransform().SetPosition(
                {float(i % side) * spacing - Half + 5, 0.05f, float(i / side) * spacing - Half + 5});
            z.AddComponent<CapsuleCollider>().SetCenter({0, 1, 0});
            z.AddComponent<Rigidbody>().SetFreezeRotation(true, true, true);
            Agents.push_back(&z.AddComponent<NavAgent>());
            SceneObject& body = SceneObject::Create("Body", &z.GetTransform());
            for (const Part& p : Parts) {
                SceneObject& part = SceneObject::Create(p.Name, &body.GetTransform());
                part.GetTransform().SetLocalPosition(p.Position);
                part.GetTransform().SetLocalScale(p.Scale);
                part.AddComponent<MeshFilter>().SetShape(p.Shape);
                MeshRenderer& r = part.AddComponent<MeshRenderer>();
                r.SetSharedMaterial(*partMats[p.MaterialIndex]);
                // Every zombie wears its own shirt colour: a renderer copy that keeps the batch.
                if (p.MaterialIndex == 1) r.GetMaterial().SetColor({0.3f + 0.6f * next(), 0.2f, 0.2f + 0.5f * next()});
            }
            Animator& a = z.AddComponent<Animator>();
            a.SetStateMachine(Machine.get());
            a.SetSpeed(0.8f + 0.4f * next());
            Animators.push_back(&a);
        }
        CameraObject = &CrowdLevel::AddCameraAndSun();
        Follow();
    }

    // The vehicle drives on, the camera follows it, and every zombie heads for it.
    void Follow() {
        const Vec3 v = CrowdLevel::Follow(*Vehicle, *CameraObject, Seconds);
        for (NavAgent* a : Agents) a->SetDestination({v.x, 0, v.z});
    }

    // One frame of the game, then the drawn frame gathered as the renderer would; its draw calls.
    int Frame() {
        Seconds += FrameSeconds;
        Follow();
        World->RunFrame(FrameSeconds);
        return RenderService::Instance().BuildFrame().DrawCallCount();
    }
};

struct Shares {
    double Physics = 0, Agents = 0, Animation = 0, Drawing = 0;
};

// The same frames with the parts called one by one and timed (the physics steps as the engine
// would take them at this frame length).
Shares MeasureShares(CrowdScene& scene, int frames) {
    Shares s;
    double accumulator = 0;
    auto ms = [](Clock::time_point a, Clock::time_point b) {
        return std::chrono::duration<double, std::milli>(b - a).count();
    };
    PhysicsWorld& physics = PhysicsWorld::Instance();
    NavSurface& nav = NavSurface::Instance();
    for (int f = 0; f < frames; ++f) {
        scene.Seconds += FrameSeconds;
        scene.Follow();
        accumulator += FrameSeconds;
        while (accumulator + 1e-9 >= 0.02) {
            auto t0 = Clock::now();
            physics.StepPhysics(0.02f);
            physics.AfterPhysicsStep();
            auto t1 = Clock::now();
            nav.StepAgents(0.02f);
            auto t2 = Clock::now();
            s.Physics += ms(t0, t1);
            s.Agents += ms(t1, t2);
            accumulator -= 0.02;
        }
        auto t0 = Clock::now();
        for (Animator* a : scene.Animators) a->Update(FrameSeconds);
        auto t1 = Clock::now();
        benchmark::DoNotOptimize(RenderService::Instance().BuildFrame().Instances.data());
        auto t2 = Clock::now();
        s.Animation += ms(t0, t1);
        s.Drawing += ms(t1, t2);
    }
    s.Physics /= frames;
    s.Agents /= frames;
    s.Animation /= frames;
    s.Drawing /= frames;
    return s;
}

void BM_CrowdFrame(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    CrowdScene scene(n);
    for (int i = 0; i < 60; ++i) (void)scene.Frame();  // bodies land, paths are found, buffers grow
    double totalMs = 0;
    uint64_t allocations = 0;
    int frames = 0, drawCalls = 0;
    for (auto _ : state) {
        Testing::AllocationScope count;
        const auto t0 = Clock::now();
        drawCalls = scene.Frame();
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        allocations += count.Count();
        ++frames;
    }
    const Shares shares = MeasureShares(scene, 60);
    const double frameMs = totalMs / frames;
    const double parts = shares.Physics + shares.Agents + shares.Animation + shares.Drawing;
    double moving = 0;
    for (NavAgent* a : scene.Agents) moving += glm::length(a->DesiredVelocity()) > 0.5f ? 1 : 0;
    state.counters["frame_ms"] = frameMs;
    state.counters["draw_calls"] = drawCalls;
    state.counters["moving_share"] = moving / n;
    const std::string suffix = "_N" + std::to_string(n);
    Bench::Record("crowd_frame_ms" + suffix, frameMs);
    Bench::Record("crowd_draw_calls" + suffix, drawCalls);
    Bench::Record("crowd_allocs_per_frame" + suffix, double(allocations) / frames);
    Bench::Record("crowd_physics_ms" + suffix, shares.Physics);
    Bench::Record("crowd_agents_ms" + suffix, shares.Agents);
    Bench::Record("crowd_animation_ms" + suffix, shares.Animation);
    Bench::Record("crowd_drawing_ms" + suffix, shares.Drawing);
    Bench::Record("crowd_share_physics" + suffix, shares.Physics / parts);
    Bench::Record("crowd_share_agents" + suffix, shares.Agents / parts);
    Bench::Record("crowd_share_animation" + suffix, shares.Animation / parts);
    Bench::Record("crowd_share_drawing" + suffix, shares.Drawing / parts);
    Bench::Record("crowd_moving_share" + suffix, moving / n);
}
BENCHMARK(BM_CrowdFrame)->Arg(100)->Arg(300)->Arg(1000)->Iterations(180)->Unit(benchmark::kMillisecond);

// The crowd's update deferred to the next crowd step, on this thread and on a worker thread: the
// worker's gain is the difference between the two (both carry the same one-update delay).
void BM_CrowdFrameDeferred(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool worker = state.range(1) != 0;
    CrowdScene scene(n, worker ? NavCrowdUpdate::Worker : NavCrowdUpdate::Deferred);
    for (int i = 0; i < 60; ++i) (void)scene.Frame();
    double totalMs = 0;
    uint64_t allocations = 0;
    int frames = 0;
    for (auto _ : state) {
        Testing::AllocationScope count;
        const auto t0 = Clock::now();
        (void)scene.Frame();
        totalMs += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        allocations += count.Count();
        ++frames;
    }
    const std::string name = std::string("crowd_frame_ms_N") + std::to_string(n) + (worker ? "_worker" : "_deferred");
    state.counters["frame_ms"] = totalMs / frames;
    state.counters["allocs_per_frame"] = double(allocations) / frames;
    Bench::Record(name, totalMs / frames);
}
BENCHMARK(BM_CrowdFrameDeferred)->Args({1000, 0})->Args({1000, 1})->Iterations(300)->Unit(benchmark::kMillisecond);

}  // namespace
