// Cost of one whole frame of the real scene on the desktop backend (SDL's offscreen driver,
// the software renderer on the window's own surface): input, update, layout, draw list and
// drawing, on the busiest views, both as drawn normally (only what changed) and redrawn in
// full. Counters: heap allocations per frame once the view is shown ("allocs": operator new;
// "mallocs": every malloc of the process, SDL and FreeType included), and the share of frames
// drawn in full, in part, or skipped because nothing changed.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/view.h"
#include "engine/canvas.h"
#include "engine/engine.h"
#include "engine/game_object.h"
#include "engine/scene.h"
#include "engine/scroll_view.h"
#include "engine/selectable.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prefs.h"
#include "platform/sdl/sdl_backend.h"
#include "scene/main_scene.h"
#include "tests/support/counting_allocator.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

// Under callgrind (--collect-atstart=no), NUMERATE_BENCH_COUNTED=N counts the first N frames
// after the warm-up of the first run that has that many: the same frames in every build.
#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define NUMERATE_COUNT_TOGGLE() CALLGRIND_TOGGLE_COLLECT
#else
#define NUMERATE_COUNT_TOGGLE()
#endif

using namespace numerate;
using drill::GameController;

// Every malloc of the process, counted on its way to the C library's own (the operator new
// replacements of the counting allocator come through here too). Heap profilers that preload
// their own malloc do not see past these; build with NUMERATE_BENCH_NO_MALLOC_COUNT to run
// the benchmark under one.
namespace {
std::atomic<size_t> g_mallocs{0};
}
#ifndef NUMERATE_BENCH_NO_MALLOC_COUNT
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
}
extern "C" void* malloc(size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t n, size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(n, size);
}
extern "C" void* realloc(void* p, size_t size) {
    g_mallocs.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(p, size);
}
#endif

namespace {

constexpr double kFrame = 1.0 / 60.0;

// The main scene in a hidden 540 x 960 window (NUMERATE_BENCH_SIZE=WxH for another), with a
// data directory of its own.
struct Rig {
    std::unique_ptr<platform::sdl::SdlBackend> sdl;
    std::unique_ptr<platform::Engine> engine;
    std::string dir;
    std::string error;

    Rig() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        platform::Log::SetEcho(false);
        char pattern[] = "/tmp/numerate-frame-bench-XXXXXX";
        dir = mkdtemp(pattern);
        platform::SetPersistentDataPath(dir);
        platform::Prefs::Reload();
        // Unpaced, on a clock of exactly 1/60 s a frame: game time does not depend on how
        // fast the benchmark runs, and EndFrame does not wait.
        platform::sdl::SdlOptions options;
        options.hidden = true;
        options.pace = false;
        options.fixedFrameTime = kFrame;
        if (const char* size = std::getenv("NUMERATE_BENCH_SIZE"))
            std::sscanf(size, "%dx%d", &options.width, &options.height);
        sdl = platform::sdl::SdlBackend::Create(options, &error);
        if (!sdl) return;
        engine = std::make_unique<platform::Engine>(*sdl);
        engine->SetSceneSeed(4242);
        engine->AddScene(scene::kMainSceneName, scene::BuildMainScene);
        engine->LoadScene(0);
        Seconds(1);  // start-up and the main menu's opening
    }
    ~Rig() {
        engine.reset();
        sdl.reset();
        platform::SetPersistentDataPath("");
        platform::Prefs::Reload();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    bool ok() const { return engine != nullptr; }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine->Step();
    }
    void Seconds(double s) { Frames(static_cast<int>(s / kFrame + 0.5)); }

    GameController& gc() { return *GameController::instance; }
    ui::MenuController& menus() { return *ui::MenuController::Instance(); }

    platform::GameObject* Object(std::string_view path) {
        const size_t slash = path.find('/');
        const std::string_view root = path.substr(0, slash);
        for (const auto& o : engine->scene()->objects())
            if (!o->parent() && o->name() == root)
                return slash == std::string_view::npos ? o.get()
                                                       : o->FindChild(path.substr(slash + 1));
        return nullptr;
    }
    // Presses a control as a pointer click on it would, then lets the view transition end.
    bool Press(std::string_view path) {
        platform::GameObject* o = Object(path);
        platform::Selectable* control = o ? o->GetComponent<platform::Selectable>() : nullptr;
        if (!control || !platform::Canvas::Click(*control)) return false;
        Settle();
        return true;
    }
    void Open(core::View view) {
        Settle();
        menus().OpenView(view, false);
        Seconds(0.5);
    }
    void Settle() {
        for (int i = 0; i < 120 && menus().inTransit; ++i) Frames(1);
    }
    // Answers the problem on screen right, through its own buttons or keypad.
    void AnswerRight() {
        GameController& g = gc();
        if (g.isInput) {
            for (char c : std::to_string(g.result_value))
                Press("Canvas/Views/Game/DigInput/Key" + std::string(1, c));
            return;
        }
        for (int i = 0; i < 4 && i < static_cast<int>(g.options.size()); ++i)
            if (g.options[static_cast<size_t>(i)] == g.result_value) {
                Press("Canvas/Views/Game/Answers/Answer" + std::to_string(i) + "/Label");
                return;
            }
    }
};

// How each iteration's frame is drawn.
enum class Redraw { Changed = 0, Full = 1 };

// Runs the frames of one view: `tick` runs before each frame (inside the timing, it is part
// of what a frame does there). A full redraw is asked for as a window exposure asks for it.
template <class Tick>
void RunFrames(benchmark::State& state, Rig& rig, Tick tick) {
    const auto redraw = static_cast<Redraw>(state.range(0));
    SDL_Event expose{};
    expose.type = SDL_WINDOWEVENT;
    expose.window.event = SDL_WINDOWEVENT_EXPOSED;
    expose.window.windowID = SDL_GetWindowID(rig.sdl->window());
    // Warm-up: the view is shown; glyph atlases, caches and pools fill here
    // (NUMERATE_BENCH_WARMUP frames, 120 unless told).
    const char* warmup = std::getenv("NUMERATE_BENCH_WARMUP");
    const int warmupFrames = warmup ? std::max(0, std::atoi(warmup)) : 120;
    for (int i = 0; i < warmupFrames; ++i) {
        tick(i);
        if (redraw == Redraw::Full) SDL_PushEvent(&expose);
        rig.engine->Step();
    }
    const int drawn0 = rig.sdl->framesDrawn(), partial0 = rig.sdl->framesPartial(),
              skipped0 = rig.sdl->framesSkipped();
    const size_t allocs0 = testing::AllocationCount();
    const size_t mallocs0 = g_mallocs.load(std::memory_order_relaxed);
    int frame = warmupFrames;
    static bool counted = false;
    const char* countedEnv = std::getenv("NUMERATE_BENCH_COUNTED");
    const int toCount = countedEnv ? std::atoi(countedEnv) : 0;
    const bool count = toCount > 0 && !counted && state.max_iterations >= toCount;
    for (auto _ : state) {
        if (count && frame - warmupFrames == 0) NUMERATE_COUNT_TOGGLE();
        tick(frame++);
        if (redraw == Redraw::Full) SDL_PushEvent(&expose);
        rig.engine->Step();
        if (count && frame - warmupFrames == toCount) {
            NUMERATE_COUNT_TOGGLE();
            counted = true;
        }
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["allocs"] = static_cast<double>(testing::AllocationCount() - allocs0) / n;
    state.counters["mallocs"] =
        static_cast<double>(g_mallocs.load(std::memory_order_relaxed) - mallocs0) / n;
    const int drawn = rig.sdl->framesDrawn() - drawn0,
              partial = rig.sdl->framesPartial() - partial0;
    state.counters["full"] = (drawn - partial) / n;
    state.counters["partial"] = partial / n;
    state.counters["skipped"] = (rig.sdl->framesSkipped() - skipped0) / n;
}

#define NUMERATE_RIG(rig)                       \
    Rig rig;                                    \
    if (!rig.ok()) {                            \
        state.SkipWithError(rig.error.c_str()); \
        return;                                 \
    }

// The main menu at rest: its background expressions drift (the desktop's idle frames).
void BM_MainMenu(benchmark::State& state) {
    NUMERATE_RIG(rig);
    RunFrames(state, rig, [](int) {});
}

// A timed game under way: a few problems answered (score and level shown), the time bar
// draining every frame, the tick sounds; the bar is topped up before it runs out, as a right
// answer does, so the game never ends.
void BM_GameMidGame(benchmark::State& state) {
    NUMERATE_RIG(rig);
    rig.Open(core::View::MenuGame);
    rig.Press("Canvas/Views/MenuGame/Start");
    for (int i = 0; i < 6; ++i) {
        rig.AnswerRight();
        rig.Seconds(0.4);
    }
    platform::Slider* bar = rig.gc().slider;
    RunFrames(state, rig, [bar](int) {
        if (bar->value() < 0.3f) bar->SetValue(0.9f);
    });
    if (!rig.gc().isPlaying) state.SkipWithError("the game ended");
}

// The same game with a right answer every half second: new problems, their tweens, the score
// punch, level-ups. Frames with an answer make the problem's texts anew.
void BM_GameAnswering(benchmark::State& state) {
    NUMERATE_RIG(rig);
    rig.Open(core::View::MenuGame);
    rig.Press("Canvas/Views/MenuGame/Start");
    GameController& gc = rig.gc();
    RunFrames(state, rig, [&rig, &gc](int frame) {
        if (frame % 30 == 0) {
            if (gc.previousExpressions.size() >= 20) gc.previousExpressions.clear();
            rig.AnswerRight();
        }
    });
    if (!gc.isPlaying) state.SkipWithError("the game ended");
}

// A key press pushed into the window's queue, taken by the next frame.
void PushKey(Rig& rig, SDL_Keycode key) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.windowID = SDL_GetWindowID(rig.sdl->window());
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    SDL_PushEvent(&e);
}

// The main menu with the keyboard's focus ring shown: every frame checks that its control
// still takes presses and draws the ring over everything.
void BM_MainMenuFocusRing(benchmark::State& state) {
    NUMERATE_RIG(rig);
    rig.Seconds(0.5);
    PushKey(rig, SDLK_TAB);
    PushKey(rig, SDLK_TAB);
    rig.Frames(2);
    RunFrames(state, rig, [](int) {});
    if (!rig.engine->canvas().focus().ringShown()) state.SkipWithError("no focus ring");
}

// A Tab every frame through the game menu's controls: the reading order is worked out anew
// from the controls that take presses, and the ring moves.
void BM_TabEveryFrame(benchmark::State& state) {
    NUMERATE_RIG(rig);
    rig.Open(core::View::MenuGame);
    RunFrames(state, rig, [&rig](int) { PushKey(rig, SDLK_TAB); });
}

// The statistics view after a game that ran out of time (last game and all games).
void BM_StatisticsAfterGame(benchmark::State& state) {
    NUMERATE_RIG(rig);
    rig.Open(core::View::MenuGame);
    rig.Press("Canvas/Views/MenuGame/Start");
    for (int i = 0; i < 5; ++i) {
        rig.AnswerRight();
        rig.Seconds(0.4);
    }
    for (int i = 0; i < 60 * 20 && rig.gc().isPlaying; ++i) rig.Frames(1);
    rig.Settle();
    if (rig.menus().currentView != core::View::Statistics) {
        state.SkipWithError("the statistics view is not shown");
        return;
    }
    RunFrames(state, rig, [](int) {});
}

// Plays a 40-problem learn drill through to its results view (40 lines, the mark).
bool ToResults(Rig& rig) {
    rig.Open(core::View::MenuLearn);
    rig.Press("Canvas/Views/MenuLearn/Start");
    if (rig.gc().problemCount != 40) return false;
    for (int i = 0; i < 40 && rig.gc().isPlaying; ++i) {
        rig.AnswerRight();
        rig.Seconds(0.6);
    }
    rig.Seconds(0.5);
    rig.Settle();
    return rig.menus().currentView == core::View::Results;
}

void BM_Results40(benchmark::State& state) {
    NUMERATE_RIG(rig);
    if (!ToResults(rig)) {
        state.SkipWithError("the results view with 40 lines is not shown");
        return;
    }
    RunFrames(state, rig, [](int) {});
}

// The results list scrolled by the wheel, one step down and back, a step every frame.
void BM_Results40Scrolling(benchmark::State& state) {
    NUMERATE_RIG(rig);
    if (!ToResults(rig)) {
        state.SkipWithError("the results view with 40 lines is not shown");
        return;
    }
    platform::GameObject* card = rig.gc().resultsContent->gameObject().parent();
    platform::ScrollView* scroll = card ? card->GetComponent<platform::ScrollView>() : nullptr;
    if (!scroll) {
        state.SkipWithError("no scroll view");
        return;
    }
    RunFrames(state, rig, [scroll](int frame) { scroll->Scroll(frame / 10 % 2 ? 1.0f : -1.0f); });
}

// A click tour through every view, each opened through its transition, from a cold start (a
// new window, so the glyph cache is empty): the main menu's buttons and Back, the languages
// view, a timed game started and left, a learn drill started and left. Each frame is timed on
// its own; the counters are the slowest frame, the 99th percentile and the number of frames
// over 2 ms, in ms of wall time over the frames of the whole tour; and the same of the
// thread's CPU time ("cpu_" counters), which a busy machine's other work does not inflate.
double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

void Percentiles(benchmark::State& state, std::vector<double>& frames, const std::string& prefix) {
    std::sort(frames.begin(), frames.end());
    if (frames.empty()) return;
    state.counters[prefix + "slowest_ms"] = frames.back();
    state.counters[prefix + "p99_ms"] =
        frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
    state.counters[prefix + "over_2ms"] =
        static_cast<double>(frames.end() - std::upper_bound(frames.begin(), frames.end(), 2.0));
}

// NUMERATE_BENCH_SLOWEST=N: the tour also prints its N slowest frames (thread CPU time) with
// the press they followed, the frame's number after it, the glyphs made for drawing in it and
// whether it was drawn in full, to find what makes them slow. Under callgrind
// (--collect-atstart=no), NUMERATE_BENCH_TOUR_FRAME=P:F counts frame F after press P of the
// first tour alone (P:F-G frames F to G).
struct TourFrame {
    double cpuMs;
    std::string after;
    int index;
    uint64_t glyphs;
    bool full;
};

void BM_TransitionTour(benchmark::State& state) {
    std::vector<double> frames, cpu;
    const char* slowestEnv = std::getenv("NUMERATE_BENCH_SLOWEST");
    const size_t slowest = slowestEnv ? static_cast<size_t>(std::atoi(slowestEnv)) : 0;
    std::vector<TourFrame> tour;
    std::string after = "start";
    int countPress = -1, countFrom = 0, countTo = -1;
    if (const char* at = std::getenv("NUMERATE_BENCH_TOUR_FRAME")) {
        if (std::sscanf(at, "%d:%d-%d", &countPress, &countFrom, &countTo) == 2)
            countTo = countFrom;
    }
    bool firstTour = true;
    for (auto _ : state) {
        int presses = 0;
        state.PauseTiming();
        auto rig = std::make_unique<Rig>();
        if (!rig->ok()) {
            state.SkipWithError(rig->error.c_str());
            return;
        }
        state.ResumeTiming();
        auto timed = [&](int n) {
            for (int i = 0; i < n; ++i) {
                const uint64_t glyphs = rig->sdl->glyphsMadeForDrawing();
                const int partial = rig->sdl->framesPartial(), drawn = rig->sdl->framesDrawn();
                const auto t0 = std::chrono::steady_clock::now();
                const double c0 = ThreadCpuMs();
                const bool counted =
                    firstTour && presses == countPress && i >= countFrom && i <= countTo;
                if (counted) NUMERATE_COUNT_TOGGLE();
                rig->engine->Step();
                if (counted) NUMERATE_COUNT_TOGGLE();
                cpu.push_back(ThreadCpuMs() - c0);
                if (slowest)
                    tour.push_back(
                        {cpu.back(), after, i, rig->sdl->glyphsMadeForDrawing() - glyphs,
                         rig->sdl->framesDrawn() != drawn && rig->sdl->framesPartial() == partial});
                frames.push_back(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
        };
        auto press = [&](std::string_view path) {
            platform::GameObject* o = rig->Object(path);
            if (!o)  // a name alone: the first active object of that name
                for (const auto& each : rig->engine->scene()->objects())
                    if (each->name() == path && each->activeInHierarchy()) o = each.get();
            platform::Selectable* control = o ? o->GetComponent<platform::Selectable>() : nullptr;
            if (control) platform::Canvas::Click(*control);
            after = "press " + std::to_string(++presses) + " " + std::string(path);
            timed(45);  // the transition and a little after
        };
        const std::string_view back = "Canvas/Chrome/TopBar/BackSlot/Back";
        for (std::string_view view : {"TimedGame", "Learn", "Multitable", "Statistics"}) {
            press("Canvas/Views/MenuMain/" + std::string(view));
            press(back);
        }
        press("Canvas/Chrome/Footer/Languages");
        press(back);
        press("Canvas/Views/MenuMain/TimedGame");
        press("Canvas/Views/MenuGame/Start");
        timed(60);
        press(back);  // asks whether to leave
        press("Leave");
        press(back);
        press("Canvas/Views/MenuMain/Learn");
        press("Canvas/Views/MenuLearn/Start");
        timed(60);
        state.PauseTiming();
        rig.reset();
        firstTour = false;
        state.ResumeTiming();
    }
    state.counters["frames"] = static_cast<double>(frames.size());
    Percentiles(state, frames, "");
    Percentiles(state, cpu, "cpu_");
    std::sort(tour.begin(), tour.end(),
              [](const TourFrame& a, const TourFrame& b) { return a.cpuMs > b.cpuMs; });
    for (size_t i = 0; i < std::min(slowest, tour.size()); ++i)
        std::fprintf(stderr, "%.3f ms  frame %d after %s  glyphs %llu%s\n", tour[i].cpuMs,
                     tour[i].index, tour[i].after.c_str(),
                     static_cast<unsigned long long>(tour[i].glyphs), tour[i].full ? "  full" : "");
}
BENCHMARK(BM_TransitionTour)->Unit(benchmark::kMillisecond)->Iterations(3);

// Ten minutes of game time (36 000 frames at 60 a second, unpaced) cycling through the views as
// the tour does, in one window: the process's peak resident memory at the end (run it on its
// own, --benchmark_filter=TenMinutes, so no other benchmark's memory counts) and the glyph
// masks kept.
void BM_TenMinutesOfViews(benchmark::State& state) {
    for (auto _ : state) {
        Rig rig;
        if (!rig.ok()) {
            state.SkipWithError(rig.error.c_str());
            return;
        }
        const std::string_view back = "Canvas/Chrome/TopBar/BackSlot/Back";
        auto press = [&](std::string_view path) {
            platform::GameObject* o = rig.Object(path);
            platform::Selectable* control = o ? o->GetComponent<platform::Selectable>() : nullptr;
            if (control) platform::Canvas::Click(*control);
            rig.Frames(90);
        };
        while (rig.engine->clock().time < 600) {
            for (std::string_view view : {"TimedGame", "Learn", "Multitable", "Statistics"}) {
                press("Canvas/Views/MenuMain/" + std::string(view));
                press(back);
            }
            press("Canvas/Chrome/Footer/Languages");
            press(back);
        }
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        state.counters["peak_rss_mib"] = usage.ru_maxrss / 1024.0;
        state.counters["glyph_masks_kib"] = rig.sdl->glyphMaskBytes() / 1024.0;
        state.counters["glyphs_drawn_new"] = static_cast<double>(rig.sdl->glyphsMadeForDrawing());
    }
}
BENCHMARK(BM_TenMinutesOfViews)->Unit(benchmark::kMillisecond)->Iterations(1);

void Modes(benchmark::internal::Benchmark* b) {
    b->ArgName("full")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
}
BENCHMARK(BM_MainMenu)->Apply(Modes);
BENCHMARK(BM_GameMidGame)->Apply(Modes);
BENCHMARK(BM_GameAnswering)->Apply(Modes);
BENCHMARK(BM_StatisticsAfterGame)->Apply(Modes);
BENCHMARK(BM_Results40)->Apply(Modes);
BENCHMARK(BM_Results40Scrolling)->Apply(Modes);
BENCHMARK(BM_MainMenuFocusRing)->Apply(Modes);
BENCHMARK(BM_TabEveryFrame)->Apply(Modes);

}  // namespace

BENCHMARK_MAIN();
