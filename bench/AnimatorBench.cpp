// Cost of playing animation state machines: a crowd of animated characters (one shared machine,
// a few animated bones each) advanced by one frame, the way a level full of zombies runs.
#include "bench/Results.h"
#include "platform/anim/Animator.h"
#include "platform/loop/Engine.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Platform;

constexpr int Characters = 200;
// These paths must match the object hierarchy the benchmark builds below each root, since the
// tracks name their targets by them.
const char* const Bones[] = {"Body", "Body/Head", "Body/ArmL", "Body/ArmR", "Body/LegL", "Body/LegR"};

std::unique_ptr<AnimationStateMachine> CrowdMachine() {
    auto m = std::make_unique<AnimationStateMachine>();
    m->SetName("Crowd");
    m->Parameters = {{"Moving", AnimatorParameterType::Bool}, {"Hit", AnimatorParameterType::Trigger}};
    for (const char* state : {"Idle", "Walk", "Hit"}) {
        AnimatorState s;
        s.Name = state;
        for (const char* bone : Bones) {
            PoseTrack t;
            t.Target = bone;
            // Five keys, at 0, 0.25, 0.5, 0.75 and 1 s: the height alternates between 0 and 0.1
            // while the first rotation value climbs from 0 to 40, so neighbouring keys differ.
            for (int k = 0; k <= 4; ++k)
                t.Keys.push_back({0.25f * k, {0, 0.1f * (k % 2), 0}, {10.f * k, 0, 0}, {1, 1, 1}});
            s.Tracks.push_back(t);
        }
        m->States.push_back(s);
    }
    AnimatorTransition walk{"Idle", false, "Walk", {{"Moving", AnimatorConditionMode::If}}, false, 1.f, 0.2f, false};
    AnimatorTransition idle{"Walk", false, "Idle", {{"Moving", AnimatorConditionMode::IfNot}}, false, 1.f, 0.2f, false};
    // Names no source state, unlike the other three, and waits for the Hit trigger; the transition
    // after it has no condition, so no parameter is needed to return to Idle.
    AnimatorTransition hit{"", true, "Hit", {{"Hit", AnimatorConditionMode::If}}, false, 1.f, 0.1f, false};
    AnimatorTransition back{"Hit", false, "Idle", {}, true, 1.f, 0.2f, false};
    m->Transitions = {walk, idle, hit, back};
    return m;
}

void BM_AnimatorCrowdFrame(benchmark::State& state) {
    Engine engine;
    auto machine = CrowdMachine();
    std::vector<Animator*> animators;
    for (int i = 0; i < Characters; ++i) {
        SceneObject& root = SceneObject::Create("zombie");
        SceneObject& body = SceneObject::Create("Body", &root.GetTransform());
        SceneObject::Create("Head", &body.GetTransform());
        SceneObject::Create("ArmL", &body.GetTransform());
        SceneObject::Create("ArmR", &body.GetTransform());
        SceneObject::Create("LegL", &body.GetTransform());
        SceneObject::Create("LegR", &body.GetTransform());
        Animator& a = root.AddComponent<Animator>();
        // All characters point to the one machine, which must stay alive while frames run.
        a.SetStateMachine(machine.get());
        animators.push_back(&a);
    }
    // One frame before the clock starts keeps first-frame work out of the result.
    engine.RunFrame(1.f / 60.f);
    int frame = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // Every character changes its mind now and then, so fades and transitions are part of the cost.
        ++frame;
        for (int i = 0; i < Characters; ++i) {
            // Adding i staggers the crowd: 6 or 7 of the 200 characters set Moving in a frame, and
            // each one alternates its value every 30 frames. Character 0 gets false at frame 30
            // and true at frame 60.
            if ((frame + i) % 30 == 0)
                animators[static_cast<size_t>(i)]->SetBool("Moving", ((frame + i) / 30) % 2 == 0);
            // 97 shares no factor with 30, so hits drift through the Moving cycle; 2 or 3
            // characters are hit per frame.
            if ((frame + i) % 97 == 0) animators[static_cast<size_t>(i)]->SetTrigger("Hit");
        }
        engine.RunFrame(1.f / 60.f);
    }
    // Includes setting the parameters as well as the engine frame.
    const double micros = std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
    if (state.iterations() > 0)
        Bench::Record("anim_crowd200_frame_us", micros / static_cast<double>(state.iterations()));
    state.counters["characters"] = Characters;
}
BENCHMARK(BM_AnimatorCrowdFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
