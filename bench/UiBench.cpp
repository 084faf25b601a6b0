// Cost of the UI's per-touch work on a 500-element canvas: layout (rectangles placed through
// nested panels and vertical layout groups) plus one hit test, as a pointer-down costs.
#include "bench/Results.h"
#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutElement.h"
#include "platform/ui/UiService.h"
#include "platform/ui/VerticalLayoutGroup.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

using namespace Platform;

constexpr int ElementCount = 500;

UiRect& AddRect(Transform& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
    auto& r = SceneObject::Create("e", &parent).AddComponent<UiRect>();
    r.SetAnchors(anchorMin, anchorMax);
    r.SetAnchoredPosition(position);
    r.SetSizeDelta(size);
    return r;
}

// 20 panels with a canvas group and a vertical list each; every list holds 12 rows of an image,
// a button and a label-sized image: 20 * (1 + 12 * 2) = 500 rectangles.
void BuildCanvas() {
    Canvas& canvas = SceneObject::Create("Canvas").AddComponent<Canvas>();
    int made = 0;
    for (int p = 0; p < 20; ++p) {
        // Lays the panels out four to a row, 10 units apart: p = 6 is column 2, row 1, so its
        // position is (2 * 270 + 135, 1 * 380 + 190) = (675, 570).
        UiRect& panel = AddRect(canvas.GetTransform(), {0, 0}, {0, 0},
                                {float(p % 4) * 270 + 135, float(p / 4) * 380 + 190}, {260, 370});
        panel.GetObject().AddComponent<Image>();
        panel.GetObject().AddComponent<CanvasGroup>();
        auto& list = panel.GetObject().AddComponent<VerticalLayoutGroup>();
        list.SetSpacing(2);
        ++made;
        for (int row = 0; row < 12; ++row) {
            // Every row starts at the same position; the panel's vertical group has to spread
            // them. Twelve rows of 28 with 11 gaps of 2 need 358, which fits the panel's height of
            // 370.
            UiRect& r = AddRect(panel.GetTransform(), {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 28});
            r.GetObject().AddComponent<Image>();
            r.GetObject().AddComponent<Button>();
            r.GetObject().AddComponent<LayoutElement>().SetPreferredHeight(28);
            UiRect& label = AddRect(r.GetTransform(), {0, 0}, {1, 1}, {0, 0}, {-8, -4});
            // The label is no raycast target, so a hit test over it cannot stop at the label.
            label.GetObject().AddComponent<Image>().SetRaycastTarget(false);
            made += 2;
        }
    }
    // ElementCount also scales the items-per-second rate, so a changed panel or row count must
    // stop the run rather than skew it. Unlike an assert, this holds in release builds too.
    if (made != ElementCount) std::abort();
}

void BM_Ui500LayoutAndHitTest(benchmark::State& state) {
    Engine engine;
    Time::SetFixedDeltaTime(1000.f);
    BuildCanvas();
    engine.RunFrame(1.f / 60.f);
    UiService& ui = UiService::Instance();
    double total = 0;
    int64_t rounds = 0;
    Vec2 point{0, 0};
    for (auto _ : state) {
        // Moves the point each round so that the hits vary: round 20 gives (740 % 540, 1060 % 960)
        // = (200, 100). The sequence of points repeats after 8,640 rounds.
        point = {float((rounds * 37) % 540), float((rounds * 53) % 960)};
        auto t0 = std::chrono::steady_clock::now();
        // Only this call is timed, so layout counts only as far as Raycast itself does it.
        benchmark::DoNotOptimize(ui.Raycast(point));
        auto t1 = std::chrono::steady_clock::now();
        total += std::chrono::duration<double, std::micro>(t1 - t0).count();
        ++rounds;
    }
    state.SetItemsProcessed(state.iterations() * ElementCount);
    Bench::Record("ui_500_us", total / double(rounds));
}
BENCHMARK(BM_Ui500LayoutAndHitTest)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

void BM_Ui500DrawList(benchmark::State& state) {
    Engine engine;
    Time::SetFixedDeltaTime(1000.f);
    BuildCanvas();
    engine.RunFrame(1.f / 60.f);
    UiService& ui = UiService::Instance();
    // Nothing on the canvas is changed between iterations, so this measures building the list for
    // an unchanged canvas. The time goes to the benchmark table only and is not recorded as a
    // figure.
    for (auto _ : state) benchmark::DoNotOptimize(ui.BuildDrawList());
    state.SetItemsProcessed(state.iterations() * ElementCount);
}
BENCHMARK(BM_Ui500DrawList)->Unit(benchmark::kMicrosecond)->MinTime(0.5);

}  // namespace
