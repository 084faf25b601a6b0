// Cost of loading content: a scene of 2,000 objects (200 roots of 10 objects, each with a component
// of several reflected fields and a reference) parsed, made and brought to life (OnCreate), by a
// synchronous load and by an asynchronous one, and the frames the asynchronous load spreads over.
#include "bench/Results.h"
#include "platform/content/ContentDocument.h"
#include "platform/content/ContentRoot.h"
#include "platform/content/SceneLoader.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"

#include <benchmark/benchmark.h>

#include <unistd.h>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

namespace ContentBench {

using namespace Platform;

PLATFORM_ENUM(BenchGait, Walk, Run, Crawl)

class BenchWalker : public Component {
public:
    // Shared by all walkers, so RunLoad zeroes it before each load and compares it with
    // ObjectCount afterwards.
    static inline int Created = 0;
    float _speed = 0;
    Vec3 _direction{0, 0, 0};
    BenchGait _gait = BenchGait::Walk;
    std::string _label;
    std::vector<int> _steps;
    Ref<SceneObject> _leader;
    // The names given here must equal the keys that Walker writes, or the scene's values would not
    // reach these fields.
    static void Reflect(TypeBuilder& b) {
        Component::Reflect(b);
        b.Field("_speed", &BenchWalker::_speed);
        b.Field("_direction", &BenchWalker::_direction);
        b.Field("_gait", &BenchWalker::_gait);
        b.Field("_label", &BenchWalker::_label);
        b.Field("_steps", &BenchWalker::_steps);
        b.Field("_leader", &BenchWalker::_leader);
    }
    void OnCreate() override { ++Created; }
};

constexpr int Roots = 200;
constexpr int ChildrenPerRoot = 9;
// 200 x (1 + 9) = 2,000, with one walker on each object.
constexpr int ObjectCount = Roots * (1 + ChildrenPerRoot);

// Writes the component JSON for object i. The text ".5" follows the remainder, so i = 12 gives
// speed 5.5, label w12 and a reference to r1. Dividing by 10 finds the root because each root is
// numbered just before its nine children; a root thus refers to itself.
std::string Walker(int i) {
    return R"({"type": "ContentBench::BenchWalker", "_speed": )" + std::to_string(i % 7) +
           R"(.5, "_direction": [1, 0, 0.5], "_gait": "Run", "_label": "w)" + std::to_string(i) +
           R"(", "_steps": [1, 2, 3], "_leader": {"ref": "r)" + std::to_string(i / (1 + ChildrenPerRoot)) + R"("}})";
}

// A content folder with build.json and one scene of ObjectCount objects.
const std::filesystem::path& BenchContent() {
    // A static local, so the files are written on the first call and later calls reuse the folder.
    // The process id keeps benchmarks running at the same time apart.
    static const std::filesystem::path dir = [] {
        std::filesystem::path d =
            std::filesystem::temp_directory_path() / ("crushline-bench-content-" + std::to_string(::getpid()));
        std::filesystem::create_directories(d / "scenes");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is read. This list's only entry is scene 0, the index RunLoad asks for.
        std::ofstream(d / "build.json") << R"({"scenes": ["scenes/Big.json"]})";
        std::string scene = R"({"name": "Big", "objects": [)";
        int n = 0;
        for (int r = 0; r < Roots; ++r) {
            // The comma goes before each root but the first, as JSON allows none after the last.
            scene += (r ? ",\n" : "\n");
            // The id is what the walkers' references name. The root takes its number here, before
            // the children loop, which Walker's division relies on.
            scene += R"({"name": "Root)" + std::to_string(r) + R"(", "id": "r)" + std::to_string(r) +
                     R"(", "position": [)" + std::to_string(r) + R"(, 0, 0], "components": [)" + Walker(n++) +
                     R"(], "children": [)";
            for (int c = 0; c < ChildrenPerRoot; ++c)
                scene += std::string(c ? "," : "") + R"({"name": "Child", "rotation": [0, 45, 0], "components": [)" +
                         Walker(n++) + "]}";
            scene += "]}";
        }
        scene += "]}";
        std::ofstream(d / "scenes" / "Big.json") << scene;
        return d;
    }();
    return dir;
}

}  // namespace ContentBench

// The qualified name is the one the scene's "type" entries use.
PLATFORM_REGISTER_TYPE(ContentBench::BenchWalker);

namespace ContentBench {

double Millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void BM_ContentParseScene2000(benchmark::State& state) {
    ContentRoot::SetDir(BenchContent());
    // Read before the loop, so only parsing and the release of the document are timed, not the
    // file access.
    std::string text = ContentRoot::ReadText("scenes/Big.json");
    for (auto _ : state) {
        ContentDocument doc = ContentDocument::Parse("scenes/Big.json", text);
        benchmark::DoNotOptimize(doc);
    }
    ContentRoot::ResetDir();
}
BENCHMARK(BM_ContentParseScene2000)->Unit(benchmark::kMillisecond);

// The body shared by the three load benchmarks. It keeps its own clock besides the library's,
// because it also needs the time of single frames.
void RunLoad(benchmark::State& state, bool async, bool waitForParse = true) {
    Log::SetLevel(LogLevel::Warning);
    ContentRoot::SetDir(BenchContent());
    double totalMs = 0;
    int loads = 0, frames = 0;
    double longestFrameSumMs = 0;
    for (auto _ : state) {
        // Each load gets a new engine, made while the library's timer is paused.
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        SceneLoader& loader = SceneLoader::Instance();
        loader.SetWaitForParse(waitForParse);
        BenchWalker::Created = 0;
        state.ResumeTiming();
        auto start = std::chrono::steady_clock::now();
        // Both kinds return an operation, so one loop can run frames until either is done.
        auto op = async ? loader.LoadSceneAsync(0, LoadSceneMode::Single) : loader.LoadScene(0, LoadSceneMode::Single);
        // Reset for each load: the frame count recorded at the end is that of the last load, while
        // the times are means over all loads.
        frames = 0;
        double longestFrameMs = 0;
        while (!op->IsDone()) {
            auto frameStart = std::chrono::steady_clock::now();
            engine->RunFrame(1.f / 60.f);
            // Taken before the pacing sleep, so the longest frame counts work and not waiting.
            longestFrameMs = std::max(longestFrameMs, Millis(std::chrono::steady_clock::now() - frameStart));
            ++frames;
            // Without waiting for the parse, frames pass at a display's pace while it runs.
            if (!waitForParse) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        // Without waiting for the parse this includes the sleeps, so it is the elapsed time of the
        // load: ten short frames come to about 167 ms.
        totalMs += Millis(std::chrono::steady_clock::now() - start);
        longestFrameSumMs += longestFrameMs;
        ++loads;
        state.PauseTiming();
        // Guards against timing a partial load: each object must have had its OnCreate.
        // SkipWithError does not leave the loop, hence the break.
        if (op->Failed() || BenchWalker::Created != ObjectCount) {
            state.SkipWithError("the scene did not load whole");
            break;
        }
        // Tearing down the engine and its 2,000 objects happens while the timer is still paused.
        engine.reset();
        state.ResumeTiming();
    }
    // waitForParse changes the name only for asynchronous loads, and the name keeps the three sets
    // of results apart.
    std::string kind = async ? (waitForParse ? "async" : "async_nowait") : "sync";
    Bench::Record("content_" + kind + "_load_ms_2000", totalMs / loads);
    Bench::Record("content_" + kind + "_frames_2000", frames);
    // The longest single frame of a load (mean over the loads): what a player would feel as a hitch.
    // The bench requests the load right before the next frame, so that frame also waits for the parse.
    Bench::Record("content_" + kind + "_longest_frame_ms_2000", longestFrameSumMs / loads);
    state.counters["frames"] = frames;
    ContentRoot::ResetDir();
}

void BM_ContentLoadScene2000Sync(benchmark::State& state) {
    RunLoad(state, false);
}
void BM_ContentLoadScene2000Async(benchmark::State& state) {
    RunLoad(state, true);
}
BENCHMARK(BM_ContentLoadScene2000Sync)->Unit(benchmark::kMillisecond);
void BM_ContentLoadScene2000AsyncNoWait(benchmark::State& state) {
    RunLoad(state, true, false);
}
BENCHMARK(BM_ContentLoadScene2000Async)->Unit(benchmark::kMillisecond);
// The count is fixed because the paced loads mostly sleep: the library otherwise chooses it by CPU
// time, which would call for many more slow loads.
BENCHMARK(BM_ContentLoadScene2000AsyncNoWait)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace ContentBench
