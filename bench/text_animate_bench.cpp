// Time of one animation step of an animated title (wave with the colour step, and jitter)
// on a 24-character label. The counter "allocs" is heap allocations per step: the steps
// rewrite the label's own vertex arrays, so it stays 0 after the first step.
#include <benchmark/benchmark.h>

#include "engine/engine.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/scene.h"
#include "platform/headless/headless_backend.h"
#include "tests/support/counting_allocator.h"
#include "ui/letter_animation.h"

using namespace numerate::platform;
using numerate::ui::AnimationMode;
using numerate::ui::LetterAnimation;

namespace {

template <class Step>
void RunSteps(benchmark::State& state, AnimationMode mode, Step step) {
    HeadlessBackend backend;
    Engine engine(backend);
    LetterAnimation* anim = nullptr;
    engine.AddScene("Main", [&](Scene& s) {
        GameObject& o = s.CreateObject("Title");
        o.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 200});
        TextLabel& label = o.AddComponent<TextLabel>();
        label.SetText("Mental Math <color=#4F7CFF>trainer</color> 1234");
        anim = &o.AddComponent<LetterAnimation>();
        anim->MeshAnimationMode = mode;
        anim->animateColors = true;
    });
    engine.LoadScene(0);
    engine.Step();
    step(*anim);  // the first step takes the unanimated copy
    const long before = static_cast<long>(numerate::testing::AllocationCount());
    for (auto _ : state) {
        step(*anim);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] = benchmark::Counter(
        static_cast<double>(static_cast<long>(numerate::testing::AllocationCount()) - before),
        benchmark::Counter::kAvgIterations);
}

void BM_WaveStep(benchmark::State& state) {
    RunSteps(state, AnimationMode::Wave, [](LetterAnimation& a) {
        a.UpdateWave();
        a.UpdateColors();
    });
}
BENCHMARK(BM_WaveStep);

void BM_JitterStep(benchmark::State& state) {
    RunSteps(state, AnimationMode::Jitter, [](LetterAnimation& a) {
        a.UpdateJitter();
        a.UpdateColors();
    });
}
BENCHMARK(BM_JitterStep);

}  // namespace

BENCHMARK_MAIN();
