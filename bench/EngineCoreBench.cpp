// Cost of the engine core: dispatching a frame to many components against a plain virtual loop,
// and cloning a template hierarchy.
#include "bench/Results.h"
#include "bench/SideBySide.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <vector>

namespace {

using namespace Platform;

// Shared by the engine and plain sides and by the item counts, so both report the cost of the same
// 10,000 calls.
constexpr int DispatchCount = 10000;

// Two component types (half each), as a scene mixes types (and so that neither side can turn the
// virtual call into an inlined guess at the one implementation).
class Ticker : public Component {
public:
    void OnFrame() override { ++_ticks; }
    int _ticks = 0;
};
class Counter : public Component {
public:
    void OnFrame() override { _sum += 2; }
    int _sum = 0;
};

// The reference: the same virtual calls over a plain array of heap objects.
struct PlainBase {
    // Needed because MakePlain's owners delete the derived objects through a PlainBase pointer.
    virtual ~PlainBase() = default;
    virtual void OnFrame() = 0;
};
struct PlainTicker final : PlainBase {
    void OnFrame() override { ++_ticks; }
    int _ticks = 0;
};
struct PlainCounter final : PlainBase {
    void OnFrame() override { _sum += 2; }
    int _sum = 0;
};

// The callers construct their Engine first. Nothing is returned, since the components are reached
// through the engine's frame rather than by pointer.
void MakeComponents() {
    for (int i = 0; i < DispatchCount; ++i) {
        SceneObject& o = SceneObject::Create("ticker");
        // Indices 0 to 4999 take one type and 5000 to 9999 the other. MakePlain splits at the same
        // index, so both sides meet the types in the same order.
        if (i < DispatchCount / 2)
            o.AddComponent<Ticker>();
        else
            o.AddComponent<Counter>();
    }
}

std::vector<std::unique_ptr<PlainBase>> MakePlain() {
    std::vector<std::unique_ptr<PlainBase>> objects;
    for (int i = 0; i < DispatchCount; ++i) {
        if (i < DispatchCount / 2)
            objects.push_back(std::make_unique<PlainTicker>());
        else
            objects.push_back(std::make_unique<PlainCounter>());
    }
    return objects;
}

void BM_EngineFrameDispatch(benchmark::State& state) {
    Engine engine;
    // At 1/60 s a frame, a step of 1000 s takes 60,000 frames to fall due.
    Time::SetFixedDeltaTime(1000.f);  // no physics steps: the frame is dispatch only
    MakeComponents();
    engine.RunFrame(1.f / 60.f);  // starts them
    for (auto _ : state) engine.RunFrame(1.f / 60.f);
    state.SetItemsProcessed(state.iterations() * DispatchCount);
}
BENCHMARK(BM_EngineFrameDispatch)->Unit(benchmark::kMicrosecond);

void BM_PlainVirtualLoop(benchmark::State& state) {
    auto objects = MakePlain();
    for (auto _ : state) {
        for (auto& o : objects) o->OnFrame();
        // Makes the compiler treat the counters as read here, so it can't merge or drop the
        // increments of successive passes.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * DispatchCount);
}
BENCHMARK(BM_PlainVirtualLoop)->Unit(benchmark::kMicrosecond);

// Both sides timed in one run, interleaved, so the ratio is not skewed by machine load.
void BM_DispatchRatio(benchmark::State& state) {
    Engine engine;
    Time::SetFixedDeltaTime(1000.f);
    MakeComponents();
    // Start-up work is spent here, before the first timed round.
    engine.RunFrame(1.f / 60.f);
    auto objects = MakePlain();

    Bench::SideBySide timing;
    for (auto _ : state)
        timing.Round([&] { engine.RunFrame(1.f / 60.f); },
                     [&] {
                         for (auto& o : objects) o->OnFrame();
                         benchmark::ClobberMemory();
                     });
    const double engineUs = timing.EngineMs() * 1000.0;
    const double plainUs = timing.ReferenceMs() * 1000.0;
    state.counters["engine_us"] = engineUs;
    state.counters["plain_us"] = plainUs;
    Bench::Record("dispatch_engine_us", engineUs);
    Bench::Record("dispatch_plain_us", plainUs);
    // Both figures are in microseconds, so the ratio has no unit: 300 against 100 gives 3, the
    // engine costing three times the plain loop.
    Bench::Record("dispatch_ratio", engineUs / plainUs);
}
BENCHMARK(BM_DispatchRatio)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

class Part : public Component {
public:
    int _count = 3;
    float _speed = 1.5f;
    Vec3 _offset{1, 2, 3};
    Ref<SceneObject> _link;
    static void Reflect(TypeBuilder& b) {
        b.Field("_count", &Part::_count)
            .Field("_speed", &Part::_speed)
            .Field("_offset", &Part::_offset)
            .Field("_link", &Part::_link);
    }
};
// Adds no fields, so the Reflect inherited from Part already covers it.
class Mover : public Part {
public:
    void OnFrame() override {}
};
class Spinner : public Part {
public:
    std::vector<float> _steps{1, 2, 3};
    // Hides Part's Reflect, so it has to call that one itself or the four inherited fields would
    // go unregistered here.
    static void Reflect(TypeBuilder& b) {
        Part::Reflect(b);
        b.Field("_steps", &Spinner::_steps);
    }
};

void BM_Clone50ObjectTemplate(benchmark::State& state) {
    Engine engine;
    SceneObject& tmpl = engine.CreateObjectIn(engine.TemplateScene(), "template");
    std::vector<SceneObject*> nodes{&tmpl};
    for (int i = 1; i < 50; ++i) {
        // Three children to a node: 1 to 3 hang under 0, 4 to 6 under 1, and 49 under 16. The
        // parent's index is always lower, so it already exists.
        SceneObject& parent = *nodes[static_cast<size_t>(i - 1) / 3];
        nodes.push_back(&engine.CreateObjectIn(engine.TemplateScene(), "node"));
        nodes.back()->GetTransform().SetParent(&parent.GetTransform(), false);
    }
    for (size_t i = 0; i < nodes.size(); ++i) {
        // Done in a second pass because a link can point forward to a later node. The modulo keeps
        // every link inside the template: 0 links to 7, 43 wraps to 0.
        nodes[i]->AddComponent<Part>()._link = *nodes[(i + 7) % nodes.size()];
        nodes[i]->AddComponent<Mover>();
        nodes[i]->AddComponent<Spinner>();
    }
    // The reported time covers 20 clones, while the item rate is per clone. Batching also spreads
    // the cost of pausing the timer.
    constexpr int batch = 20;
    std::vector<SceneObject*> copies;
    for (auto _ : state) {
        for (int i = 0; i < batch; ++i) copies.push_back(&Clone(tmpl));
        state.PauseTiming();
        // Copies are destroyed and a frame run with the timer paused, so only cloning is timed.
        // The list is emptied too, so the next batch never touches destroyed objects.
        for (SceneObject* c : copies) Destroy(*c);
        copies.clear();
        engine.RunFrame(1.f / 60.f);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * batch);
    state.SetLabel("items = clones of 50 objects x 3 components");
}
BENCHMARK(BM_Clone50ObjectTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace
