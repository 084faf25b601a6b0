// Heap allocations of a steady headless frame of the game: the boot scene opened as the game does,
// the chain run into the first level, then frames counted one by one.
#include "bench/Results.h"
#include "tests/alloc/AllocationCounter.h"

#include "core/runtime/scenes/SceneManager.h"
#include "platform/content/SceneLoader.h"
#include "platform/loop/Engine.h"

#include <benchmark/benchmark.h>

namespace {

using namespace Platform;

void BM_BootSceneFrameAllocations(benchmark::State& state) {
    Engine engine;
    SceneLoader& loader = SceneLoader::Instance();
    loader.ReloadBuild();
    (void)loader.LoadScene(0, LoadSceneMode::Single);
    for (int i = 0; i < 240; ++i) {
        engine.RunFrame(1.f / 60.f);
        if (Core::SceneManager::Instance() && Core::SceneManager::Instance()->IsSceneLoaded("3")) break;
    }
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.f / 60.f);
    uint64_t allocations = 0, frames = 0;
    for (auto _ : state) {
        Testing::AllocationScope scope;
        engine.RunFrame(1.f / 60.f);
        allocations += scope.Count();
        ++frames;
    }
    const double perFrame = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["allocs_per_frame"] = perFrame;
    Bench::Record("allocs_per_frame_boot_scene", perFrame);
}
BENCHMARK(BM_BootSceneFrameAllocations)->Iterations(300)->Unit(benchmark::kMicrosecond);

}  // namespace
