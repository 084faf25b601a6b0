// The level loads of the real game, booted as the executable boots it (save in memory): level 1 as
// the world loads it at the boot, then levels 2 to 8 and level 6 a second time (the loop) through
// the level change the map house makes. A load is timed over the frames that hold scene work (the
// frame that reads the file, the one that builds, starts and tears down the scenes):
//   RESULT level_load_ms_<n>       level n (1..8), the median of the runs after the first
//   RESULT level_load_ms_6_again   level 6 loaded the second time in a run
//   RESULT level_load_ms_first_run the mean over levels 1 to 8 in the first run of the process
//   RESULT level_load_ms_mean      the mean over levels 1 to 8 (the medians)
// Each run is a fresh engine with an empty save; the derived-data cache (navigation surfaces) is a
// folder of the benchmark's own, empty for the first run and kept for the later ones, as the
// player's is for a second start of the game.
#include "app/GameStart.h"
#include "bench/Results.h"
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/pause/GamePause.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "game/world/WorldManager.h"

#include "platform/cache/DerivedCache.h"
#include "platform/content/SceneLoader.h"
#include "platform/loop/Engine.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace Platform;
constexpr float FrameSeconds = 1.f / 60.f;
// Levels 1 to 8, then level 6 again.
constexpr int Loads = 9;

// One run: the load time (ms) of each level in order, or empty when the game did not get there.
std::vector<double> TimeLevelLoads() {
    auto engine = std::make_unique<Engine>();
    engine->AddService<Core::GamePause>();
    Core::Settings::Initializer::Initializer::SetIsInitialized(false);
    SceneLoader::Instance().ReloadBuild();
    Crushline::App::StartGame();
    SceneLoader& loader = SceneLoader::Instance();
    std::vector<double> loads;
    double current = 0;
    // Frames with scene work count to the load in progress.
    auto frame = [&] {
        const size_t before = loader.PendingCount();
        const Clock::time_point start = Clock::now();
        engine->RunFrame(FrameSeconds);
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (before > 0 || loader.PendingCount() > 0) current += ms;
    };
    auto levelReady = [] {
        const Crushline::WorldManager* world = Crushline::WorldManager::Instance();
        return world && !world->IsChangingLevel() && Crushline::App::StartScreenShown();
    };
    // The boot's own scenes are not a level load: the count starts once the world is in.
    for (int i = 0; i < 600 && !Crushline::WorldManager::Instance(); ++i) engine->RunFrame(FrameSeconds);
    for (int i = 0; i < 600 && !(levelReady() && loader.PendingCount() == 0); ++i) frame();
    if (!levelReady()) return {};
    loads.push_back(current);
    while (static_cast<int>(loads.size()) < Loads) {
        // A second of play before the level is left (a level lasts half a minute or more).
        for (int i = 0; i < 60; ++i) engine->RunFrame(FrameSeconds);
        current = 0;
        const int saved = Core::PrefsContainer::Level();
        Crushline::WorldManager::Instance()->NextLevel();
        for (int i = 0; i < 600 && !(Core::PrefsContainer::Level() > saved && levelReady()); ++i) frame();
        if (!levelReady()) return {};
        loads.push_back(current);
    }
    return loads;
}

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return (v[(v.size() - 1) / 2] + v[v.size() / 2]) / 2;
}

void BM_LevelLoad(benchmark::State& state) {
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "crushline-bench-level-cache";
    std::filesystem::remove_all(cache);
    DerivedCache::SetFolder(cache);
    DerivedCache::SetProgramStamp("crushline-bench");
    std::vector<std::vector<double>> runs;
    for (auto _ : state) {
        std::vector<double> loads = TimeLevelLoads();
        if (loads.empty()) {
            state.SkipWithError("a level did not load");
            DerivedCache::SetFolder(std::nullopt);
            return;
        }
        runs.push_back(std::move(loads));
    }
    DerivedCache::SetFolder(std::nullopt);
    // The first run pays for what the process loads once; the later ones show a load as it repeats.
    const size_t from = runs.size() > 1 ? 1 : 0;
    double sum = 0, firstSum = 0;
    for (int level = 0; level < Loads; ++level) {
        std::vector<double> times;
        for (size_t r = from; r < runs.size(); ++r) times.push_back(runs[r][size_t(level)]);
        const double median = Median(times);
        const std::string name = level < 8 ? "level_load_ms_" + std::to_string(level + 1) : "level_load_ms_6_again";
        Bench::Record(name, median);
        state.counters[name] = median;
        if (level < 8) {
            sum += median;
            firstSum += runs.front()[size_t(level)];
        }
    }
    Bench::Record("level_load_ms_mean", sum / 8);
    Bench::Record("level_load_ms_first_run", firstSum / 8);
}
BENCHMARK(BM_LevelLoad)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace
