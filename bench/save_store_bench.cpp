// The save store's Save() and Load() on a real temporary directory (atomic write with its
// flushes included), and the codec alone, for a typical save file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>

#include "persist/data_controller.h"
#include "persist/data_file_codec.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/prefs.h"

using namespace numerate;

namespace {

struct TempStore {
    TempStore() {
        // The process id in the name keeps two runs at the same time out of each other's
        // directory.
        dir =
            std::filesystem::temp_directory_path() / ("numerate-bench-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        // The path has to be set before the prefs and the store are read, or they would be read
        // under the path in force until then.
        platform::SetPersistentDataPath(dir.string());
        platform::Prefs::Reload();
        platform::Log::SetEcho(false);
        // Loading comes before the fields are filled, so that it cannot replace the values set
        // below.
        store.Load();
        store.games_played = 321;
        store.best_score = 4567;
        store.custom_language = "en";
        store.TotalAnswerTime = std::make_shared<core::StatisticUnit>(
            core::StatisticUnit{812.5f, 640.25f, 1290.75f, 1500.5f});
        store.TotalSums =
            std::make_shared<core::StatisticUnit>(core::StatisticUnit{400, 380, 350, 300});
        // Each value stays below the total in the same position, such as 390 of 400 and 270 of
        // 300.
        store.CorrectSums =
            std::make_shared<core::StatisticUnit>(core::StatisticUnit{390, 360, 320, 270});
        // Leaves a file on disk, so BM_Load has this data to read from its first iteration.
        store.Save();
    }
    ~TempStore() {
        platform::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    persist::DataController store;
};

void BM_Save(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) {
        // The count changes each time, so no save repeats the contents of the one before.
        ++t.store.games_played;
        t.store.Save();
    }
}
BENCHMARK(BM_Save)->Unit(benchmark::kMicrosecond);

void BM_Load(benchmark::State& state) {
    TempStore t;
    for (auto _ : state) {
        t.store.Load();
        benchmark::DoNotOptimize(t.store.TotalSums);
    }
}
BENCHMARK(BM_Load)->Unit(benchmark::kMicrosecond);

void BM_Encode(benchmark::State& state) {
    persist::DataFile file = persist::DefaultDataFile(100);
    for (auto _ : state) benchmark::DoNotOptimize(persist::EncodeDataFile(file));
}
BENCHMARK(BM_Encode);

void BM_Decode(benchmark::State& state) {
    // Encoded once outside the loop, so only decoding is timed; no TempStore is needed, as the
    // bytes stay in memory.
    std::string bytes = persist::EncodeDataFile(persist::DefaultDataFile(100));
    std::string error;
    for (auto _ : state) benchmark::DoNotOptimize(persist::DecodeDataFile(bytes, &error));
}
BENCHMARK(BM_Decode);

}  // namespace

BENCHMARK_MAIN();
