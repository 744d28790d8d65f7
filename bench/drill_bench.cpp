// Cost of the drill engine on the real scene, headless: one problem drawn by Generate() with
// the tweens it starts (run to their end in one advance of the tween runner, so problems do
// not pile up tweens as they would at one problem a frame), and a whole 40-problem learn
// drill answered through the controller, its checks' pauses run as frames of the engine.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/engine.h"
#include "engine/scene.h"
#include "engine/tween.h"
#include "platform/app_paths.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "scene/main_scene.h"
#include "ui/game_controller.h"

using namespace numerate;
using drill::GameController;

namespace {

// The main scene on the headless backend, with a data directory of its own.
struct Rig {
    platform::HeadlessBackend backend;
    platform::Engine engine{backend};
    std::string dir;

    Rig() {
        platform::Log::SetEcho(false);
        char pattern[] = "/tmp/numerate-bench-XXXXXX";
        dir = mkdtemp(pattern);
        platform::SetPersistentDataPath(dir);
        engine.SetSceneSeed(4242);
        engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
        engine.LoadScene(0);
        for (int i = 0; i < 30; ++i) engine.Step();  // start-up and the main menu's opening
    }
    ~Rig() {
        platform::SetPersistentDataPath("");
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    GameController& gc() { return *GameController::instance; }
};

// Longer than every tween a problem starts (colours 0.3 s, the effects' grow-in).
constexpr float kTweensDone = 0.5f;

void BM_GenerateWithTweens(benchmark::State& state) {
    Rig rig;
    GameController& gc = rig.gc();
    gc.StartGame();
    platform::TweenRunner& tweens = rig.engine.scene()->tweens();
    for (auto _ : state) {
        // Keep the drill's repeat list short, as a game's is, so no candidate hits the cap.
        if (gc.previousExpressions.size() >= 20) gc.previousExpressions.clear();
        gc.Generate();
        tweens.Advance(kTweensDone);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["tweens"] = static_cast<double>(tweens.Count());
}
BENCHMARK(BM_GenerateWithTweens);

void BM_GenerateLearnPairs(benchmark::State& state) {
    Rig rig;
    GameController& gc = rig.gc();
    for (auto& op : gc.Operations)
        op.enabled = op.name == "multiplication" || op.name == "division";
    gc.inputMode = GameController::InputMode::Test;
    gc.currentRangeLevel = static_cast<int32_t>(state.range(0));
    gc.StartLearn(false);
    platform::TweenRunner& tweens = rig.engine.scene()->tweens();
    for (auto _ : state) {
        if (gc.previousExpressions.size() >= 40) gc.previousExpressions.clear();
        gc.Generate();
        tweens.Advance(kTweensDone);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateLearnPairs)->Arg(0)->Arg(2)->Arg(3);

// A whole learn drill: 40 problems answered right (typed or by button), each check's half
// second run as two frames of the engine (the frame clamp is a third of a second).
void BM_LearnDrill40(benchmark::State& state) {
    Rig rig;
    GameController& gc = rig.gc();
    for (auto _ : state) {
        gc.StartLearn(false);
        for (int i = 0; i < 40 && gc.isPlaying; ++i) {
            if (gc.isInput) {
                for (char c : std::to_string(gc.result_value)) gc.InputAnswerDigit(c - '0');
            } else {
                for (int b = 0; b < 4; ++b)
                    if (gc.options[static_cast<size_t>(b)] == gc.result_value) {
                        gc.AnswerButtonAction(b);
                        break;
                    }
            }
            rig.backend.NextFrameDelta(0.3f);
            rig.engine.Step();
            rig.backend.NextFrameDelta(0.3f);
            rig.engine.Step();
        }
        if (gc.isPlaying || gc.correctAnswers != 40)
            state.SkipWithError("the drill did not run through");
    }
    state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_LearnDrill40)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
