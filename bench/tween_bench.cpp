// Cost of one frame of the tween runner with the load of a busy screen: 200 running tweens
// of mixed kinds (positions, scales, colours, alphas, punches, typing).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/tween.h"

namespace {
using namespace numerate::platform;

// What the tweens read and write. Their callbacks hold a plain pointer to it, so it has to stay at
// the same address while they run.
struct Target {
    Vec2 position;
    Vec3 scale{1, 1, 1};
    Color color;
    float alpha = 0;
    std::string text;
};

// Gives each target one endless tween. The vector must not grow or be destroyed while the runner
// still advances these tweens, since the callbacks point at its elements.
void StartTweens(TweenRunner& runner, std::vector<Target>& targets) {
    for (size_t i = 0; i < targets.size(); ++i) {
        Target* t = &targets[i];
        // The kinds take turns by index. For 200 targets that is 33 full rounds (198) and two
        // more, so cases 0 and 1 get 34 tweens each and the other four get 33.
        switch (i % 6) {
            case 0:
                // A loop count of -1 repeats without end, here and in the other cases, so the load
                // doesn't thin out as the benchmark goes on.
                runner
                    .To(
                        t, [t] { return t->position; }, [t](Vec2 v) { t->position = v; },
                        Vec2{0, -400}, 0.3f)
                    .SetEase(Ease::OutBack)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 1:
                runner
                    .To(
                        t, [t] { return t->scale; }, [t](Vec3 v) { t->scale = v; },
                        Vec3{0.9f, 0.9f, 0.9f}, 0.5f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            case 2:
                runner
                    .To(
                        t, [t] { return t->color; }, [t](Color c) { t->color = c; },
                        Color(0, 0.76f, 0.21f), 0.3f)
                    .SetLoops(-1, LoopType::Restart);
                break;
            case 3:
                // The only kind with an update callback, so the cost of calling one is part of the
                // measured frame.
                runner
                    .To(
                        t, [t] { return t->alpha; }, [t](float v) { t->alpha = v; }, 1.0f, 0.3f)
                    .SetLoops(-1, LoopType::Yoyo)
                    .OnUpdate([t] { benchmark::DoNotOptimize(t->alpha); });
                break;
            case 4:
                runner
                    .Punch(
                        t, [t] { return t->scale; }, [t](Vec3 v) { t->scale = v; },
                        Vec3{0.15f, 0.15f, 0.15f}, 0.5f, 1, 1)
                    .SetLoops(-1);
                break;
            default:
                // Typing takes a setter but no getter: the text is written into the target and its
                // old value is never read.
                runner
                    .TypeText(
                        t, [t](const std::string& s) { t->text = s; }, "45+12 = ?", 3)
                    .SetLoops(-1);
                break;
        }
    }
}

void BM_Advance200Tweens(benchmark::State& state) {
    TweenRunner runner;
    std::vector<Target> targets(200);
    StartTweens(runner, targets);
    for (auto _ : state) {
        // A fixed step of simulated time, independent of how long the iteration took: a 0.3 s
        // tween spans about 18 of them.
        runner.Advance(1.0f / 60.0f);
        benchmark::ClobberMemory();
    }
    // One item is one tween advanced by one frame, so the reported rate is tweens per second.
    state.SetItemsProcessed(state.iterations() * 200);
}
BENCHMARK(BM_Advance200Tweens);

// A screen change: stop the tweens of 50 targets and start new ones, then one frame.
void BM_Restart50AndAdvance(benchmark::State& state) {
    TweenRunner runner;
    std::vector<Target> targets(200);
    StartTweens(runner, targets);
    for (auto _ : state) {
        for (size_t i = 0; i < 50; ++i) {
            // Every fourth target, indices 0 to 196. In the first pass i * 4 % 6 runs 0, 4, 2, so
            // position, punch and colour tweens are replaced; later passes replace the alpha
            // tweens started here.
            Target* t = &targets[i * 4];
            // Stopping comes before starting, so a target's tweens don't pile up from one
            // iteration to the next.
            runner.Kill(t);
            // Has no loop count, unlike the starting load, but lasts 0.3 s and is stopped in the
            // next iteration after a single frame.
            runner.To(
                t, [t] { return t->alpha; }, [t](float v) { t->alpha = v; }, 1.0f, 0.3f);
        }
        runner.Advance(1.0f / 60.0f);
    }
}
BENCHMARK(BM_Restart50AndAdvance);
}  // namespace

BENCHMARK_MAIN();
