// Rendering cost of a static scene: 2,000 boxes with 4 materials, a shadowing sun and one camera,
// drawn offscreen (SDL's offscreen driver with Mesa's software renderer; no display needed).
// Reports the CPU time to gather a frame, the time of a whole frame and the draw calls it took,
// with the boxes as they are and merged by the mesh combiner (combined_frame_ratio: merged / plain).
#include "bench/Results.h"
#include "core/meshcombiner/CombineMeshOnStart.h"
#include "core/meshcombiner/ParentForCombineMesh.h"
#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <memory>
#include <string>

namespace {

using namespace Platform;

constexpr int BoxCount = 2000;

// A fresh engine with the box field and an offscreen GL context; null window when GL is missing.
struct BoxScene {
    std::unique_ptr<Window> Screen;
    std::unique_ptr<Engine> World;
    std::string Error;

    explicit BoxScene(bool combine = false) {
        WindowOptions options;
        options.Offscreen = true;
        options.VSync = false;
        WindowError kind = WindowError::None;
        Screen = Window::Open(options, kind, Error);
        World = std::make_unique<Engine>();
        if (Screen && !RenderService::Instance().StartGpu(Error)) Screen.reset();
        if (Screen) RenderService::Instance().SetFramebufferSize(Screen->DrawableSize());
        Material* materials[4] = {
            &Material::Create("Stone", {0.6f, 0.6f, 0.6f}), &Material::Create("Wood", {0.6f, 0.4f, 0.2f}),
            &Material::Create("Leaf", {0.2f, 0.6f, 0.2f}), &Material::Create("Roof", {0.7f, 0.2f, 0.2f})};
        // With combining, the boxes sit under a marked parent and are merged on the first frame.
        SceneObject& field = SceneObject::Create("field");
        if (combine) {
            field.AddComponent<Core::MeshCombiner::ParentForCombineMesh>();
            field.AddComponent<Core::MeshCombiner::CombineMeshOnStart>();
        }
        for (int i = 0; i < BoxCount; ++i) {
            SceneObject& o = SceneObject::Create("box", &field.GetTransform());
            o.GetTransform().SetPosition({float(i % 50) * 2.f - 50.f, 0.5f, float(i / 50) * 2.f});
            o.AddComponent<MeshFilter>().SetShape(PrimitiveShape::Box);
            o.AddComponent<MeshRenderer>().SetSharedMaterial(*materials[i % 4]);
        }
        SceneObject& cam = SceneObject::Create("camera");
        cam.GetTransform().SetPosition({0, 25, -20});
        cam.GetTransform().SetEulerAngles({40, 0, 0});
        cam.AddComponent<Camera>();
        SceneObject& sun = SceneObject::Create("sun");
        sun.GetTransform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>();
        World->RunFrame(1.f / 60.f);
    }
    ~BoxScene() {
        RenderService::Instance().StopGpu();
        World.reset();
    }
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

void BM_RenderBuildFrame2000Boxes(benchmark::State& state) {
    BoxScene scene;
    double cpu = 0;
    for (auto _ : state) {
        double start = ThreadCpuSeconds();
        const RenderFrame& frame = RenderService::Instance().BuildFrame();
        cpu += ThreadCpuSeconds() - start;
        benchmark::DoNotOptimize(&frame);
    }
    Bench::Record("render_build_frame_us", cpu / double(state.iterations()) * 1e6);
}

void BM_RenderFrame2000Boxes(benchmark::State& state) {
    const bool combined = state.range(0) != 0;
    BoxScene scene(combined);
    if (!scene.Screen) {
        state.SkipWithError(("no offscreen OpenGL: " + scene.Error).c_str());
        return;
    }
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        auto wallStart = std::chrono::steady_clock::now();
        double start = ThreadCpuSeconds();
        scene.World->RunFrame(1.f / 60.f);
        cpu += ThreadCpuSeconds() - start;
        // Wait for the software renderer to finish, so a frame's wall time includes its drawing.
        benchmark::DoNotOptimize(RenderService::Instance().ReadPixels().At(0, 0));
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    }
    // The main thread's CPU time in the frame (gathering and submitting); Mesa's threads draw.
    const std::string suffix = combined ? "_combined" : "";
    Bench::Record("render_frame_cpu_ms" + suffix, cpu / double(state.iterations()) * 1e3);
    Bench::Record("render_frame_wall_ms" + suffix, wall / double(state.iterations()) * 1e3);
    Bench::Record("render_draw_calls" + suffix, RenderService::Instance().Stats().DrawCalls);
    Bench::Record("render_mesh_batches" + suffix, RenderService::Instance().Stats().MeshBatches);
    const double plain = Bench::Get("render_frame_wall_ms"), merged = Bench::Get("render_frame_wall_ms_combined");
    if (plain > 0 && merged > 0) Bench::Record("combined_frame_ratio", merged / plain);
}

}  // namespace

BENCHMARK(BM_RenderBuildFrame2000Boxes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RenderFrame2000Boxes)->Arg(0)->Arg(1)->ArgName("combined")->Unit(benchmark::kMillisecond)->UseRealTime();
