// The whole game's figures, measured on the real game booted as the executable boots it and played
// by the autoplay driver through the pointer:
//   RESULT frame_ms_stress         a frame of the stress level (1,000 zombies chasing the vehicle),
//                                  and allocs_per_frame_stress, the heap allocations of those frames
//   RESULT allocs_per_frame_steady heap allocations of a frame of steady play on level 1's yard after
//                                  its first minute (see BM_SteadyFrameAllocations)
//   RESULT draw_calls_level        draw calls of a level 1 frame drawn offscreen
//   RESULT autoplay_realtime_x     game seconds per wall second over levels 1 to 5, headless (and
//                                  autoplay_realtime_x_cold, the same from an empty derived-data cache)
//   RESULT boot_to_start_ms        process start to the start screen shown, headless, median of 10
//                                  (and boot_to_start_ms_cold, the first start with an empty cache)
// The driver's own work is kept out of the frame timings and allocation counts.
#include "app/AutoplayDriver.h"
#include "app/GameStart.h"
#include "bench/Results.h"
#include "core/runtime/boot/Initializer.h"
#include "core/runtime/pause/GamePause.h"
#include "core/runtime/prefs/PrefsContainer.h"
#include "game/world/LevelProgression.h"
#include "game/world/WorldManager.h"
#include "tests/alloc/AllocationCounter.h"

#include "platform/cache/DerivedCache.h"
#include "platform/content/SceneLoader.h"
#include "platform/input/InputScript.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Random.h"
#include "platform/loop/Time.h"
#include "platform/render/RenderFrame.h"
#include "platform/render/RenderService.h"
#include "platform/window/Window.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace Platform;
constexpr float FrameSeconds = 1.f / 60.f;

// The game in this process: a fresh engine booted into its level order (or `scene` as every level),
// its save in memory, steered by the autoplay driver.
struct PlayedGame {
    std::unique_ptr<Engine> World = std::make_unique<Engine>();
    Crushline::App::AutoplayDriver Driver;
    std::vector<InputScriptEvent> Events;

    explicit PlayedGame(const std::string& scene = {}, int levels = 0, bool stayOnLevel = false)
        : Driver(Crushline::App::AutoplayOptions{levels, 300, nullptr, 0, stayOnLevel}) {
        // From the generator's own start (Random.cpp), as a run without --seed: a game is the same
        // run whichever benchmark played before it in this process.
        Platform::Random::Seed(0x43727573686c696eull);
        World->AddService<Core::GamePause>();
        Core::Settings::Initializer::Initializer::SetIsInitialized(false);
        SceneLoader::Instance().ReloadBuild();
        Crushline::App::StartGame(scene);
    }

    // The driver's events for the frame, queued as a finger's would be.
    void Drive() {
        Events.clear();
        Driver.Decide(Time::FrameCount(), Events);
        for (const InputScriptEvent& e : Events) InputScript::Queue(e, World->Input());
    }

    void Frame() {
        Drive();
        World->RunFrame(FrameSeconds);
    }

    void PlayFor(double gameSeconds) {
        while (Time::GameTime() < gameSeconds && !Driver.Done()) Frame();
    }
};

void BM_StressFrame(benchmark::State& state) {
    PlayedGame game("stress");
    game.PlayFor(8.0);  // booted, started, the crowd closing in
    double seconds = 0;
    int64_t frames = 0;
    uint64_t allocations = 0;
    for (auto _ : state) {
        game.Drive();
        Testing::AllocationScope scope;
        const Clock::time_point start = Clock::now();
        game.World->RunFrame(FrameSeconds);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        allocations += scope.Count();
        ++frames;
    }
    const double ms = frames ? seconds / double(frames) * 1e3 : 0.0;
    state.counters["frame_ms"] = ms;
    Bench::Record("frame_ms_stress", ms);
    // The same frames' heap allocations: a crowd in the roller, deaths, loot.
    Bench::Record("allocs_per_frame_stress", frames ? double(allocations) / double(frames) : 0.0);
}
BENCHMARK(BM_StressFrame)->Iterations(300)->Unit(benchmark::kMillisecond);

// Steady play after the first minute on level 1's yard. Level 1 itself is cleared in about half a
// minute and its frames after that are a car at rest, so this plays the crowded yard: level 1 as it
// is with 84 zombies in place of its 20 (tools/make_crowded_yard.py). The driver stays on it, and in
// the 12 s counted (from 60 s on) it hunts, kills, collects loot, sells and buys as in the first
// minute; the kills of those frames are shown beside the figure.
void BM_SteadyFrameAllocations(benchmark::State& state) {
    PlayedGame game("crowdedyard", 0, true);
    game.PlayFor(60.0);
    auto kills = [] {
        const Crushline::WorldManager* world = Crushline::WorldManager::Instance();
        const Crushline::LevelProgression* level = world ? world->LevelProgression() : nullptr;
        return level ? level->EnemiesKilled() : 0;
    };
    const int killsBefore = kills();
    uint64_t allocations = 0;
    int64_t frames = 0;
    // Beside the count: how many of those blocks were given back within the counted frames (made and
    // thrown away) rather than kept (a pool's new clone, a list grown to a new size).
    Testing::ChurnScope churn;
    for (auto _ : state) {
        churn.Pause();
        game.Drive();
        churn.Resume();
        Testing::AllocationScope scope;
        game.World->RunFrame(FrameSeconds);
        allocations += scope.Count();
        ++frames;
    }
    churn.Pause();
    const double perFrame = frames ? double(allocations) / double(frames) : 0.0;
    state.counters["allocs_per_frame"] = perFrame;
    state.counters["given_back_per_frame"] = frames ? double(churn.Returned()) / double(frames) : 0.0;
    state.counters["kills"] = double(kills() - killsBefore);
    Bench::Record("allocs_per_frame_steady", perFrame);
}
BENCHMARK(BM_SteadyFrameAllocations)->Iterations(720)->Unit(benchmark::kMicrosecond);

void BM_LevelDrawCalls(benchmark::State& state) {
    WindowOptions options;
    options.Offscreen = true;
    options.VSync = false;
    WindowError kind = WindowError::None;
    std::string error;
    std::unique_ptr<Window> screen = Window::Open(options, kind, error);
    if (!screen) {
        state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
        return;
    }
    {
        PlayedGame game;
        if (!RenderService::Instance().StartGpu(error)) {
            state.SkipWithError(("no offscreen OpenGL: " + error).c_str());
            return;
        }
        RenderService::Instance().SetFramebufferSize(screen->DrawableSize());
        game.PlayFor(20.0);
        double calls = 0;
        int64_t frames = 0;
        for (auto _ : state) {
            game.Frame();
            calls += RenderService::Instance().Stats().DrawCalls;
            ++frames;
        }
        const double perFrame = frames ? calls / double(frames) : 0.0;
        state.counters["draw_calls"] = perFrame;
        Bench::Record("draw_calls_level", perFrame);
        RenderService::Instance().StopGpu();
    }
}
BENCHMARK(BM_LevelDrawCalls)->Iterations(60)->Unit(benchmark::kMillisecond);

void BM_AutoplayRealtime(benchmark::State& state) {
    // The first run starts from an empty derived-data cache (a first start of the game on a machine),
    // the second from the one the first filled (every later start): the figure is the second's.
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "crushline-bench-autoplay-cache";
    std::filesystem::remove_all(cache);
    DerivedCache::SetFolder(cache);
    DerivedCache::SetProgramStamp("crushline-bench");
    bool first = true;
    for (auto _ : state) {
        PlayedGame game({}, 5);
        const Clock::time_point start = Clock::now();
        while (!game.Driver.Done()) game.Frame();
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const double x = wall > 0 ? Time::GameTime() / wall : 0.0;
        state.counters[first ? "realtime_x_cold" : "realtime_x"] = x;
        state.counters["levels"] = double(game.Driver.Levels().size());
        Bench::Record(first ? "autoplay_realtime_x_cold" : "autoplay_realtime_x", x);
        first = false;
        if (game.Driver.Stuck()) state.SkipWithError(("stuck: " + game.Driver.StuckReason()).c_str());
    }
    DerivedCache::SetFolder(std::nullopt);
}
BENCHMARK(BM_AutoplayRealtime)->Iterations(2)->Unit(benchmark::kSecond);

// Each run is the real executable: the content check, the save, the boot and the scene chain, up to
// the first frame in which the start screen shows. Every run starts from a fresh save; the first
// from an empty derived-data cache too (boot_to_start_ms_cold), the others from the one it filled.
void BM_BootToStart(benchmark::State& state) {
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "crushline-bench-boot";
    const std::filesystem::path cache = std::filesystem::temp_directory_path() / "crushline-bench-boot-cache";
    const std::string command = std::string("\"") + CRUSHLINE_EXECUTABLE +
                                "\" --headless --until-start-screen --log-level off --data-dir \"" + data.string() +
                                "\" --cache-dir \"" + cache.string() + "\" > /dev/null 2>&1";
    std::filesystem::remove_all(cache);
    std::vector<double> runs;
    for (auto _ : state) {
        std::filesystem::remove_all(data);
        const Clock::time_point start = Clock::now();
        const int code = std::system(command.c_str());
        runs.push_back(std::chrono::duration<double>(Clock::now() - start).count() * 1e3);
        if (code != 0) state.SkipWithError("the boot run failed");
    }
    std::filesystem::remove_all(data);
    if (runs.empty()) return;
    Bench::Record("boot_to_start_ms_cold", runs.front());
    state.counters["cold_ms"] = runs.front();
    // The median of the runs after the first.
    std::vector<double> warm(runs.begin() + (runs.size() > 1 ? 1 : 0), runs.end());
    std::sort(warm.begin(), warm.end());
    const double median = (warm[(warm.size() - 1) / 2] + warm[warm.size() / 2]) / 2;
    state.counters["median_ms"] = median;
    Bench::Record("boot_to_start_ms", median);
}
BENCHMARK(BM_BootToStart)->Iterations(11)->Unit(benchmark::kMillisecond);

}  // namespace
