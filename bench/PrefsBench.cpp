// Cost of the preference store: a typed write and read in memory, and the atomic save of a store of
// the game's size (a dozen keys) and of a large one, which the end of a changed frame pays.
#include "bench/Results.h"
#include "platform/prefs/PrefsStore.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace Platform;

std::filesystem::path MakeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "crushline-prefs-bench-XXXXXX").string();
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return ::mkdtemp(name.data());
}

void BM_PrefsSetGetInt(benchmark::State& state) {
    PrefsStore store;
    int i = 0;
    for (auto _ : state) {
        store.SetInt("Money", ++i);
        benchmark::DoNotOptimize(store.GetInt("Money"));
    }
}
BENCHMARK(BM_PrefsSetGetInt);

void BM_PrefsSave(benchmark::State& state) {
    const std::filesystem::path folder = MakeFolder();
    PrefsStore store(folder);
    for (int k = 0; k < state.range(0); ++k) store.SetString("Key" + std::to_string(k), "value " + std::to_string(k));
    int i = 0;
    for (auto _ : state) {
        store.SetInt("Money", ++i);
        if (!store.Save()) state.SkipWithError("save failed");
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSave)->Arg(12)->Arg(1000)->Unit(benchmark::kMicrosecond);

// One plain timing of a game-sized save for the figures list.
void BM_PrefsSaveFigure(benchmark::State& state) {
    const std::filesystem::path folder = MakeFolder();
    PrefsStore store(folder);
    for (int k = 0; k < 12; ++k) store.SetInt("Key" + std::to_string(k), k);
    constexpr int rounds = 200;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < rounds; ++i) {
            store.SetInt("Money", i + 1);
            benchmark::DoNotOptimize(store.Save());
        }
        double us = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        Bench::Record("prefs_save_12_keys_us", us / rounds);
    }
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PrefsSaveFigure)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
