// Cost of handing out and taking back a pooled clone, with few or many clones out at once (it should
// not grow with the pool), against cloning and destroying the same template each time; and the
// headless particle simulation of a crowd of effects.
#include "bench/Results.h"
#include "core/runtime/pools/Pool.h"
#include "core/runtime/pools/PoolableElement.h"

#include "platform/loop/Engine.h"
#include "platform/object/SceneObject.h"
#include "platform/particles/ParticleSystem.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

namespace {

using namespace Platform;

// A loot-like template: a root with two children and a scale to restore.
SceneObject& MakeTemplate(Engine& engine) {
    SceneObject& t = engine.CreateObjectIn(engine.TemplateScene(), "Bone");
    SceneObject::Create("Mesh", &t.GetTransform());
    SceneObject::Create("Shadow", &t.GetTransform());
    return t;
}

void BM_PoolGetReturn(benchmark::State& state) {
    Engine engine;
    Core::Pool& pool = Core::Pool::Create(MakeTemplate(engine), 0, "Bones", nullptr, Core::PoolType::Default);
    for (int64_t i = 0; i < state.range(0); ++i) (void)pool.Get();  // clones already out
    pool.Return(*pool.Get());                                       // one at rest to reuse
    for (auto _ : state) {
        SceneObject* clone = pool.Get();
        clone->GetComponent<Core::PoolableElement>()->Return();
    }
    state.counters["allItems"] = static_cast<double>(pool.AllItems().Size());
}
BENCHMARK(BM_PoolGetReturn)->Arg(10)->Arg(1000)->Arg(10000);

void BM_CloneDestroy(benchmark::State& state) {
    Engine engine;
    SceneObject& t = MakeTemplate(engine);
    for (auto _ : state) {
        SceneObject& clone = Clone(t);
        Destroy(clone);
        engine.RunFrame(1.f / 60.f);  // teardown happens at the frame end
    }
}
BENCHMARK(BM_CloneDestroy);

void BM_ParticleCrowd(benchmark::State& state) {
    Engine engine;
    const int systems = static_cast<int>(state.range(0));
    std::vector<ParticleSystem*> all;
    for (int i = 0; i < systems; ++i) {
        SceneObject& o = SceneObject::Create("fx");
        auto& ps = o.AddComponent<ParticleSystem>();
        ps.SetPlayOnEnable(false);
        ps.SetLooping(true);
        ps.SetDuration(1.f);
        ps.SetEmissionRate(50.f);
        ps.SetStartLifetime(1.f);
        ps.SetGravityModifier(1.f);
        ps.Play();
        all.push_back(&ps);
    }
    for (int f = 0; f < 60; ++f)
        for (ParticleSystem* ps : all) ps->Simulate(1.f / 60.f);  // warm up to a steady ~50 particles each
    for (auto _ : state)
        for (ParticleSystem* ps : all) ps->Simulate(1.f / 60.f);
    state.counters["particles"] = static_cast<double>(all.front()->ParticleCount() * systems);
}
BENCHMARK(BM_ParticleCrowd)->Arg(100)->Unit(benchmark::kMicrosecond);

// Plain timings for the figures list.
template <class F>
double NanosPer(int rounds, F&& f) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) f();
    return std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count() / rounds;
}

void BM_PoolFigures(benchmark::State& state) {
    for (auto _ : state) {
        Engine engine;
        SceneObject& t = MakeTemplate(engine);
        Core::Pool& pool = Core::Pool::Create(t, 0, "Bones", nullptr, Core::PoolType::Default);
        for (int i = 0; i < 1000; ++i) (void)pool.Get();
        pool.Return(*pool.Get());
        Bench::Record("pool_get_return_ns_1000_out",
                      NanosPer(20000, [&] { pool.Get()->GetComponent<Core::PoolableElement>()->Return(); }));
        Bench::Record("clone_destroy_frame_ns", NanosPer(2000, [&] {
                          Destroy(Clone(t));
                          engine.RunFrame(1.f / 60.f);
                      }));
    }
}
BENCHMARK(BM_PoolFigures)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
