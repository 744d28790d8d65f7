// Time of one animation step of an animated title (wave with the colour step, and jitter)
// on a 24-character label. The counter "allocs" is heap allocations per step: the steps
// rewrite the label's own vertex arrays, so it stays 0 after the first step.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/label.h"
#include "platform/rect_transform.h"
#include "platform/scene.h"
#include "ui/text_pro_animate.h"

namespace {
std::atomic<long> allocations{0};
}  // namespace

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace numerate::platform;
using numerate::ui::AnimationMode;
using numerate::ui::TextProAnimate;

namespace {

template <class Step>
void RunSteps(benchmark::State& state, AnimationMode mode, Step step) {
    HeadlessBackend backend;
    Engine engine(backend);
    TextProAnimate* anim = nullptr;
    engine.AddScene("Main", [&](Scene& s) {
        GameObject& o = s.CreateObject("Title");
        o.rect().Place({0.5f, 0.5f}, {0, 0}, {1000, 200});
        TextLabel& label = o.AddComponent<TextLabel>();
        label.SetText("Mental Math <color=#4F7CFF>trainer</color> 1234");
        anim = &o.AddComponent<TextProAnimate>();
        anim->MeshAnimationMode = mode;
        anim->animateColors = true;
    });
    engine.LoadScene(0);
    engine.Step();
    step(*anim);  // the first step takes the unanimated copy
    const long before = allocations.load();
    for (auto _ : state) {
        step(*anim);
        benchmark::ClobberMemory();
    }
    state.counters["allocs"] =
        benchmark::Counter(static_cast<double>(allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_WaveStep(benchmark::State& state) {
    RunSteps(state, AnimationMode::Wave, [](TextProAnimate& a) {
        a.UpdateWave();
        a.UpdateColors();
    });
}
BENCHMARK(BM_WaveStep);

void BM_JitterStep(benchmark::State& state) {
    RunSteps(state, AnimationMode::Jitter, [](TextProAnimate& a) {
        a.UpdateJitter();
        a.UpdateColors();
    });
}
BENCHMARK(BM_JitterStep);

}  // namespace

BENCHMARK_MAIN();
