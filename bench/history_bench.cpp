// Cost of the practice history: one answer's write (each write timed, percentiles as
// counters), the frame of a learn drill's check that writes it, and the reports and the
// open over a history of a million answers (built once per run in a temporary folder).
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/scene.h"
#include "history/fluency.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "history/history_writer.h"
#include "history/practice_chooser.h"
#include "history/progress.h"
#include "history/reports.h"
#include "platform/app_paths.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "platform/png_writer.h"
#include "report/page_picture.h"
#include "report/pdf_writer.h"
#include "report/report_data.h"
#include "report/report_layout.h"
#include "scene/fluency_map.h"
#include "scene/main_scene.h"
#include "ui/game_controller.h"
#include "ui/menu_controller.h"

using namespace numerate;
using Clock = std::chrono::steady_clock;

namespace {

constexpr history::Millis kNow = 1798113600000;  // 2026-12-24T12:00:00Z

struct TempFolder {
    std::string path;
    TempFolder() {
        char pattern[] = "/tmp/numerate-bench-XXXXXX";
        path = mkdtemp(pattern);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
};

double Quantile(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void Percentiles(benchmark::State& state, const std::vector<double>& us, const char* unit = "us") {
    state.counters[std::string("p50_") + unit] = Quantile(us, 0.5);
    state.counters[std::string("p99_") + unit] = Quantile(us, 0.99);
    state.counters[std::string("max_") + unit] =
        us.empty() ? 0 : *std::max_element(us.begin(), us.end());
}

core::AnswerChecked RandomAnswer(std::mt19937& draw) {
    core::AnswerChecked a;
    a.operationId = std::uniform_int_distribution<int>(1, 4)(draw);
    const bool fact = std::uniform_int_distribution<int>(0, 9)(draw) < 6;
    const int x = std::uniform_int_distribution<int>(1, fact ? 10 : 99)(draw);
    const int y = std::uniform_int_distribution<int>(1, fact ? 10 : 99)(draw);
    switch (a.operationId) {
        case 1:
            a.left = x, a.right = y, a.result = x + y;
            break;
        case 2:
            a.left = x + y, a.right = y, a.result = x;
            break;
        case 3:
            a.left = x, a.right = y, a.result = x * y;
            break;
        default:
            a.left = x * y, a.right = y, a.result = x;
            break;
    }
    const bool timedOut = std::uniform_int_distribution<int>(0, 49)(draw) == 0;
    a.correct = !timedOut && std::uniform_int_distribution<int>(0, 9)(draw) < 8;
    if (!timedOut) a.given = a.correct ? a.result : a.result + 1;
    a.seconds = std::exponential_distribution<float>(0.4f)(draw) + 0.3f;
    a.typed = std::uniform_int_distribution<int>(0, 1)(draw) == 1;
    return a;
}

// Writes n answers in sessions of 40, one transaction for all, spread over the three years
// before kNow.
void Fill(history::HistoryStore& store, int64_t n) {
    std::mt19937 draw(20261224);
    std::string error;
    sqlite3_exec(store.db(), "BEGIN", nullptr, nullptr, nullptr);
    const history::Millis span = 3LL * 365 * history::kDayMillis;
    int64_t session = 0;
    for (int64_t i = 0; i < n; ++i) {
        const history::Millis at = kNow - span + span * i / std::max<int64_t>(n, 1);
        if (i % 40 == 0)
            session = store.BeginSession({core::DrillKind::LearnDrill, 15, 1}, at, &error);
        store.AddAnswer(session, RandomAnswer(draw), at, &error);
    }
    sqlite3_exec(store.db(), "COMMIT", nullptr, nullptr, nullptr);
}

// One history of a million answers for the whole run.
// The game's scene on the headless backend, past its first 30 frames; the history is
// opened (with its whole-file check) when the scene loads.
struct RunningScene {
    platform::HeadlessBackend backend;
    platform::Engine engine{backend};

    RunningScene() {
        engine.SetSceneSeed(4242);
        engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
        engine.LoadScene(0);
        for (int i = 0; i < 30; ++i) engine.Step();
    }
    // An object under the canvas by its path ("Views/Progress"), or null.
    platform::GameObject* Find(const std::string& path) const {
        for (const auto& o : engine.scene()->objects())
            if (!o->parent() && o->name() == "Canvas") return o->FindChild(path);
        return nullptr;
    }
};

// NUMERATE_BENCH_HISTORY=FILE runs the benchmarks over a copy of FILE instead (a history of
// ten million answers, say, built once outside the run).
const std::string& MillionAnswers() {
    static TempFolder folder;
    static const std::string path = [] {
        const std::string p = folder.path + "/history.sqlite3";
        if (const char* given = std::getenv("NUMERATE_BENCH_HISTORY")) {
            std::filesystem::copy_file(given, p);
            return p;
        }
        auto store = history::HistoryStore::Open(p, history::OpenMode::Game).store;
        // NUMERATE_BENCH_ANSWERS=N builds one of N answers instead (ten million: a few minutes).
        const char* answers = std::getenv("NUMERATE_BENCH_ANSWERS");
        Fill(*store, answers ? std::max<int64_t>(1, std::atoll(answers)) : 1'000'000);
        sqlite3_exec(store->db(), "PRAGMA wal_checkpoint(TRUNCATE)", nullptr, nullptr, nullptr);
        // NUMERATE_BENCH_KEEP=FILE keeps a copy, for NUMERATE_BENCH_HISTORY or the commands.
        if (const char* keep = std::getenv("NUMERATE_BENCH_KEEP"))
            std::filesystem::copy_file(p, keep, std::filesystem::copy_options::overwrite_existing);
        return p;
    }();
    return path;
}

void BM_AnswerWrite(benchmark::State& state) {
    TempFolder folder;
    auto store =
        history::HistoryStore::Open(folder.path + "/history.sqlite3", history::OpenMode::Game)
            .store;
    Fill(*store, state.range(0));
    std::mt19937 draw(7);
    std::string error;
    const int64_t session = store->BeginSession({core::DrillKind::LearnDrill, 15, 1}, kNow, &error);
    std::vector<double> us;
    us.reserve(1 << 16);
    for (auto _ : state) {
        const core::AnswerChecked a = RandomAnswer(draw);
        const auto t0 = Clock::now();
        const bool ok = store->AddAnswer(session, a, kNow, &error);
        us.push_back(std::chrono::duration<double, std::micro>(Clock::now() - t0).count());
        benchmark::DoNotOptimize(ok);
    }
    Percentiles(state, us);
}
BENCHMARK(BM_AnswerWrite)->Arg(0)->Arg(100'000)->Iterations(20'000)->Unit(benchmark::kMicrosecond);

// A typed learn drill on the real scene, headless: each iteration answers one problem and
// steps frames until its check has judged it. The counters are the frame that judged it
// (and so wrote the answer, with arg 1) and every frame of the drill.
void BM_CheckFrame(benchmark::State& state) {
    platform::Log::SetEcho(false);
    TempFolder folder;
    platform::SetPersistentDataPath(folder.path);
    {
        RunningScene running;
        platform::Engine& engine = running.engine;
        drill::GameController& gc = *drill::GameController::instance;
        if (state.range(0) == 0) gc.onAnswerChecked.RemoveAllListeners();
        gc.inputMode = drill::GameController::InputMode::Manual;
        std::vector<double> checkMs, frameMs;
        auto step = [&] {
            const auto t0 = Clock::now();
            engine.Step();
            const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            frameMs.push_back(ms);
            return ms;
        };
        for (auto _ : state) {
            if (!gc.isPlaying) gc.StartLearn(false);
            step();
            const int32_t before = gc.currentProblem;
            const std::string digits = std::to_string(gc.result_value);
            for (char c : digits) gc.InputAnswerDigit(c - '0');
            // The check judges after its pause: the frame in which the count moves wrote it.
            for (int guard = 0; guard < 120 && gc.isPlaying && gc.currentProblem == before;
                 ++guard) {
                const double ms = step();
                if (gc.currentProblem != before || !gc.isPlaying) checkMs.push_back(ms);
            }
        }
        state.counters["check_p50_ms"] = Quantile(checkMs, 0.5);
        state.counters["check_p99_ms"] = Quantile(checkMs, 0.99);
        state.counters["check_max_ms"] =
            checkMs.empty() ? 0 : *std::max_element(checkMs.begin(), checkMs.end());
        state.counters["frame_p50_ms"] = Quantile(frameMs, 0.5);
        state.counters["frame_max_ms"] =
            frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
    }
    platform::SetPersistentDataPath("");
}
BENCHMARK(BM_CheckFrame)->Arg(0)->Arg(1)->Iterations(400)->Unit(benchmark::kMillisecond);

void BM_SummaryOfAMillion(benchmark::State& state) {
    auto store = history::HistoryStore::Open(MillionAnswers(), history::OpenMode::Existing).store;
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(history::Summarize(store->db(), std::nullopt, kNow, &error));
}
BENCHMARK(BM_SummaryOfAMillion)->Unit(benchmark::kMillisecond);

void BM_FactsOfAMillion(benchmark::State& state) {
    auto store = history::HistoryStore::Open(MillionAnswers(), history::OpenMode::Existing).store;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(history::Facts(store->db(), 3, &error));
}
BENCHMARK(BM_FactsOfAMillion)->Unit(benchmark::kMillisecond);

// The open the command (arg 0) or the game (arg 1, with its whole-file check) makes.
void BM_OpenAMillion(benchmark::State& state) {
    const std::string& path = MillionAnswers();
    const auto mode = state.range(0) ? history::OpenMode::Game : history::OpenMode::Existing;
    for (auto _ : state) benchmark::DoNotOptimize(history::HistoryStore::Open(path, mode));
}
BENCHMARK(BM_OpenAMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the command costs end to end: the open and the report.
void BM_CommandOfAMillion(benchmark::State& state) {
    const std::string& path = MillionAnswers();
    std::string error;
    for (auto _ : state) {
        auto store = history::HistoryStore::Open(path, history::OpenMode::Existing).store;
        if (state.range(0) == 0) {
            benchmark::DoNotOptimize(history::Summarize(store->db(), std::nullopt, kNow, &error));
        } else {
            benchmark::DoNotOptimize(history::Facts(store->db(), 3, &error));
        }
    }
}
BENCHMARK(BM_CommandOfAMillion)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What the fluency view reads when it opens: the recent answers of the 400 basic facts.
void BM_FluencyViewReadOfAMillion(benchmark::State& state) {
    auto store = history::HistoryStore::Open(MillionAnswers(), history::OpenMode::Existing).store;
    std::string error;
    for (auto _ : state)
        for (int32_t op = 1; op <= 4; ++op)
            benchmark::DoNotOptimize(history::ReadFluency(store->db(), op, 3.0, kNow, &error));
}
BENCHMARK(BM_FluencyViewReadOfAMillion)->Unit(benchmark::kMillisecond);

// The view itself opening on the real scene (headless) over that history: the read and the
// painting of the tabs and the 100 cells.
void BM_FluencyViewOpenOfAMillion(benchmark::State& state) {
    platform::Log::SetEcho(false);
    const std::string& path = MillionAnswers();
    platform::SetPersistentDataPath(std::filesystem::path(path).parent_path().string());
    {
        RunningScene running;
        platform::GameObject* panel = running.Find("Views/Progress");
        scene::FluencyMap* map = panel ? panel->GetComponent<scene::FluencyMap>() : nullptr;
        if (!map) {
            state.SkipWithError("no fluency view");
        } else {
            for (auto _ : state) map->Refresh();
        }
    }
    platform::SetPersistentDataPath("");
}
BENCHMARK(BM_FluencyViewOpenOfAMillion)->Unit(benchmark::kMillisecond);

// What the view over time reads when it opens: the last 30 practice days, the last 30
// sessions, the last 30 games and the figures.
void BM_OverTimeReadOfAMillion(benchmark::State& state) {
    auto store = history::HistoryStore::Open(MillionAnswers(), history::OpenMode::Existing).store;
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(history::ReadProgress(store->db(), kNow, &error));
}
BENCHMARK(BM_OverTimeReadOfAMillion)->Unit(benchmark::kMillisecond);

// The printed report of a million answers, as numerate-history report and the game's Report
// button make it: the open, the read, the layout and the PDF written (the pages' bytes as a
// counter). Arg 0 stops after the layout; arg 2 draws the first page as the browser build
// does, without cairo, and compresses it as a PNG (its bytes as a counter).
void BM_ReportOfAMillion(benchmark::State& state) {
    const std::string& path = MillionAnswers();
    const std::string out = std::filesystem::path(path).parent_path() / "report.pdf";
    std::string error;
    const report::Strings strings;
    size_t pngBytes = 0;
    for (auto _ : state) {
        auto store = history::HistoryStore::Open(path, history::OpenMode::Reader).store;
        auto data = report::ReadReport(store->db(), kNow, report::kDefaultDays,
                                       history::kDefaultFluencySeconds, &error);
        const report::Document doc = report::BuildReport(*data, strings);
        if (state.range(0) == 1 && !report::WritePdf(doc, out, &error))
            state.SkipWithError(error.c_str());
        if (state.range(0) == 2) {
            int w = 0, h = 0;
            std::vector<uint8_t> rgba;
            if (!report::DrawPagePicture(doc, 0, 1.25f, &w, &h, &rgba, &error))
                state.SkipWithError(error.c_str());
            pngBytes = platform::EncodePng(w, h, rgba).size();
        }
    }
    if (state.range(0) == 1)
        state.counters["pdf_bytes"] = static_cast<double>(std::filesystem::file_size(out));
    if (state.range(0) == 2) state.counters["png_bytes"] = static_cast<double>(pngBytes);
}
BENCHMARK(BM_ReportOfAMillion)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The view over time opening on the real scene (headless) over that history: the read, the
// layout of every chart and the first frame that draws them.
void BM_OverTimeViewOpenOfAMillion(benchmark::State& state) {
    platform::Log::SetEcho(false);
    history::SetClock([] { return kNow; });
    const std::string& path = MillionAnswers();
    platform::SetPersistentDataPath(std::filesystem::path(path).parent_path().string());
    {
        RunningScene running;
        platform::Engine& engine = running.engine;
        platform::GameObject* panel = running.Find("Views/OverTime");
        if (!panel) {
            state.SkipWithError("no view over time");
        } else {
            panel->SetActive(false);
            for (auto _ : state) {
                panel->SetActive(true);  // reads the history and lays the charts out
                engine.Step();
                state.PauseTiming();
                panel->SetActive(false);
                engine.Step();
                state.ResumeTiming();
            }
        }
    }
    platform::SetPersistentDataPath("");
    history::SetClock({});
}
BENCHMARK(BM_OverTimeViewOpenOfAMillion)->Unit(benchmark::kMillisecond);

// Choosing the next practice problem and taking its answer, over that history's schedule.
void BM_NextPracticeProblem(benchmark::State& state) {
    auto store = history::HistoryStore::Open(MillionAnswers(), history::OpenMode::Existing).store;
    std::string error;
    auto fluency = history::ReadFluency(store->db(), 3, 3.0, kNow, &error);
    history::PracticeChooser chooser(
        std::move(*fluency), 3.0, [] { return 4; }, history::AllFacts(),
        history::PracticeChooser::Mode::Review);
    history::Millis now = kNow;
    int k = 0;
    for (auto _ : state) {
        // A review never runs dry within a benchmark's iterations as a practice drill can.
        const int fact = chooser.Next(now).value_or(k % 100);
        chooser.Answered(fact, {now, ++k % 5 != 0, 1.5, true});
        now += 5000;
    }
}
BENCHMARK(BM_NextPracticeProblem)->Unit(benchmark::kMicrosecond);

// The fluency view opened as a press on the main menu's button opens it, on the real scene
// (headless) over that history: the menus' open (which reads the history and paints the map)
// and the first frame that shows it, timed together; each open's time is a counter's sample.
// Going back to the main menu between opens is not timed.
void BM_FluencyViewOpenThroughTheMenus(benchmark::State& state) {
    platform::Log::SetEcho(false);
    platform::SetPersistentDataPath(std::filesystem::path(MillionAnswers()).parent_path().string());
    {
        RunningScene running;  // the game opens the history here, with its whole-file check
        platform::Engine& engine = running.engine;
        ui::MenuController& menus = *ui::MenuController::Instance();
        auto settle = [&] {
            for (int guard = 0; guard < 600 && menus.inTransit; ++guard) engine.Step();
        };
        settle();
        std::vector<double> ms;
        for (auto _ : state) {
            const auto t0 = Clock::now();
            menus.OpenView(core::View::Progress, false);
            engine.Step();
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            state.PauseTiming();
            if (menus.currentView != core::View::Progress)
                state.SkipWithError("the fluency view did not open");
            settle();
            menus.BackButton();
            settle();
            state.ResumeTiming();
        }
        Percentiles(state, ms, "ms");
        // The view read the million answers, not an empty history: its multiplication score.
        for (const auto& o : engine.scene()->objects())
            if (!o->parent() && o->name() == "Canvas")
                if (platform::GameObject* panel = o->FindChild("Views/Progress"))
                    if (auto* map = panel->GetComponent<scene::FluencyMap>();
                        map && map->fluency(3))
                        state.counters["answered_facts"] = static_cast<double>(std::count_if(
                            map->fluency(3)->facts.begin(), map->fluency(3)->facts.end(),
                            [](const history::FactStatus& f) { return f.answers > 0; }));
    }
    platform::SetPersistentDataPath("");
}
BENCHMARK(BM_FluencyViewOpenThroughTheMenus)->Iterations(50)->Unit(benchmark::kMillisecond);

// A practice drill's start over that history: the read of its operation's facts and the
// chooser's first problem (the work of the press on "Practise" before its first frame).
void BM_PracticeStartOfAMillion(benchmark::State& state) {
    auto store = history::HistoryStore::Open(MillionAnswers(), history::OpenMode::Existing).store;
    std::string error;
    for (auto _ : state) {
        auto fluency = history::ReadFluency(store->db(), 3, 3.0, kNow, &error);
        history::PracticeChooser chooser(std::move(*fluency), 3.0, [] { return 4; });
        benchmark::DoNotOptimize(chooser.Next(kNow));
    }
}
BENCHMARK(BM_PracticeStartOfAMillion)->Unit(benchmark::kMillisecond);

// The first frame of the game's scene: its load and first step, over an empty data folder
// (arg 0) or one holding the history of a million answers (arg 1). The history opens on its
// writer's thread, so the frame does not wait for it.
void BM_FirstFrame(benchmark::State& state) {
    platform::Log::SetEcho(false);
    TempFolder folder;
    if (state.range(0))
        std::filesystem::copy_file(MillionAnswers(), folder.path + "/history.sqlite3");
    platform::SetPersistentDataPath(folder.path);
    for (auto _ : state) {
        platform::HeadlessBackend backend;
        platform::Engine engine{backend};
        engine.SetSceneSeed(4242);
        engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
        const auto t0 = Clock::now();
        engine.LoadScene(0);
        engine.Step();
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
    }
    platform::SetPersistentDataPath("");
}
BENCHMARK(BM_FirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

// Erasing a history of a million answers on the writer's thread: the time until it is done
// and how far the log grew.
void BM_EraseOfAMillion(benchmark::State& state) {
    TempFolder folder;
    const std::string path = folder.path + "/history.sqlite3";
    double logBytes = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        std::filesystem::copy_file(MillionAnswers(), path);
        state.ResumeTiming();
        {
            history::HistoryWriter writer(path);
            writer.Erase();
            writer.WaitForPending(std::chrono::minutes(1));
            state.PauseTiming();
            std::error_code ec;
            logBytes = static_cast<double>(std::filesystem::file_size(path + "-wal", ec));
            state.ResumeTiming();
        }
    }
    state.counters["log_bytes"] = logBytes;
}
BENCHMARK(BM_EraseOfAMillion)->Iterations(3)->Unit(benchmark::kMillisecond);

// Frames of a typed learn drill while another program holds the write lock (BEGIN EXCLUSIVE
// on its own connection) over a history of a million answers: the slowest frame, and every
// answer written once the lock goes.
void BM_FramesWithTheLockHeld(benchmark::State& state) {
    platform::Log::SetEcho(false);
    TempFolder folder;
    std::filesystem::copy_file(MillionAnswers(), folder.path + "/history.sqlite3");
    platform::SetPersistentDataPath(folder.path);
    {
        RunningScene running;
        platform::Engine& engine = running.engine;
        drill::GameController& gc = *drill::GameController::instance;
        gc.inputMode = drill::GameController::InputMode::Manual;
        sqlite3* other = nullptr;
        sqlite3_open((folder.path + "/history.sqlite3").c_str(), &other);
        sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
        std::vector<double> frameMs;
        int answered = 0;
        for (auto _ : state) {
            if (!gc.isPlaying) gc.StartLearn(false);
            const int32_t before = gc.currentProblem;
            for (char c : std::to_string(gc.result_value)) gc.InputAnswerDigit(c - '0');
            for (int guard = 0; guard < 120 && gc.isPlaying && gc.currentProblem == before;
                 ++guard) {
                const auto t0 = Clock::now();
                engine.Step();
                frameMs.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
            }
            ++answered;
        }
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        auto* recorder = engine.scene()->FindComponent<history::HistoryRecorder>();
        const auto t0 = Clock::now();
        recorder->WaitForPending(std::chrono::seconds(30));
        state.counters["catch_up_ms"] =
            std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        sqlite3_close(other);
        state.counters["frame_p50_ms"] = Quantile(frameMs, 0.5);
        state.counters["frame_max_ms"] =
            frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end());
        state.counters["answers"] = answered;
    }
    platform::SetPersistentDataPath("");
}
BENCHMARK(BM_FramesWithTheLockHeld)->Iterations(100)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
