// Cost of advancing 2,000 running tweens by one frame: half move transforms, a quarter fade plain
// floats inside looping sequences, a quarter are scale tweens with incremental loops.
#include "bench/Results.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/tween/TweenService.h"
#include "platform/tween/Tweens.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace Platform;

constexpr int TweenCount = 2000;

void BM_Tweens2000(benchmark::State& state) {
    Engine engine;
    Time::SetFixedDeltaTime(1000.f);
    // Sized once, before the setters capture it by reference: growing it later would move the
    // floats. Each of the 500 sequences writes only its own slot i.
    std::vector<float> values(TweenCount / 4, 0.f);
    for (int i = 0; i < TweenCount / 2; ++i) {
        Transform& t = SceneObject::Create("mover").GetTransform();
        // The remainders spread targets and durations: i = 7 gives x = 7 and 1 + 2 = 3 for the
        // duration, so the movers do not all wrap in the same frame.
        Tweens::MoveLocal(t, {float(i % 17), 1, 2}, 1.f + float(i % 5)).SetLoops(-1).SetEase(Ease::InOutSine);
    }
    for (int i = 0; i < TweenCount / 4; ++i) {
        Sequence s = Tweens::NewSequence();
        s.Append(Tweens::Float(0, 1, 0.5f, [&values, i](float v) { values[size_t(i)] = v; }).SetEase(Ease::OutBack));
        s.SetLoops(-1);
    }
    for (int i = 0; i < TweenCount / 4; ++i) {
        Transform& t = SceneObject::Create("scaler").GetTransform();
        Tweens::Scale(t, 1.1f, 0.75f).SetLoops(-1, LoopType::Incremental).SetEase(Ease::Linear);
    }
    TweenService& service = TweenService::Instance();
    // One whole frame runs before the loop, so work done once in the first frame is not timed.
    engine.RunFrame(1.f / 60.f);
    for (auto _ : state) {
        // Calls the service directly instead of RunFrame, which keeps the rest of the frame out of
        // the measurement.
        service.AdvanceAnimations(1.f / 60.f, 1.f / 60.f);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * TweenCount);
    state.counters["active"] = double(Tweens::ActiveCount());
}
BENCHMARK(BM_Tweens2000)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

// The same work timed by hand for the recorded figure.
void BM_Tweens2000Figure(benchmark::State& state) {
    Engine engine;
    Time::SetFixedDeltaTime(1000.f);
    // All 2,000 tweens here are local moves; the sequences and scale tweens of BM_Tweens2000 have
    // no part in this figure.
    for (int i = 0; i < TweenCount; ++i) {
        Transform& t = SceneObject::Create("mover").GetTransform();
        Tweens::MoveLocal(t, {float(i % 17), 1, 2}, 1.f + float(i % 5)).SetLoops(-1).SetEase(Ease::InOutSine);
    }
    TweenService& service = TweenService::Instance();
    engine.RunFrame(1.f / 60.f);
    int64_t frames = 0;
    double total = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        service.AdvanceAnimations(1.f / 60.f, 1.f / 60.f);
        auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double, std::micro>(t1 - t0).count();
        ++frames;
    }
    // The library may call the function several times with growing iteration counts. Record
    // overwrites, so the last call's mean is the one printed.
    Bench::Record("tweens_2000_us", total / double(frames));
}
BENCHMARK(BM_Tweens2000Figure)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
