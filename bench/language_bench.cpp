// Time of a language switch in the real scene: the table is read and every enabled
// localized label re-reads its string and font (what one press of a language button costs),
// and the read of one shipped table alone.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/engine.h"
#include "i18n/font_paths.h"
#include "i18n/language.h"
#include "i18n/string_table.h"
#include "platform/files.h"
#include "platform/headless/headless_backend.h"
#include "platform/log.h"
#include "scene/main_scene.h"

using namespace numerate;

namespace {

void BM_ReadStringTable(benchmark::State& state, const char* tag) {
    const std::string text = platform::ReadFile(i18n::StringTablePath(tag)).value_or("");
    for (auto _ : state) {
        i18n::StringTableRead read = i18n::ReadStringTable(text);
        benchmark::DoNotOptimize(read.strings.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK_CAPTURE(BM_ReadStringTable, en, "en");
BENCHMARK_CAPTURE(BM_ReadStringTable, jp, "jp");

// Alternates English and Russian, so every iteration loads a table and refreshes the labels.
void BM_SwitchLanguageInScene(benchmark::State& state) {
    platform::Log::SetEcho(false);
    platform::HeadlessBackend backend;
    platform::Engine engine(backend);
    engine.AddScene(scene::kMainSceneName, scene::BuildMainScene);
    engine.LoadScene(0);
    engine.Step();
    i18n::Language& language = *i18n::Language::instance;
    bool russian = false;
    for (auto _ : state) {
        russian = !russian;
        language.SetLanguage(russian ? core::LanguageCode::Russian : core::LanguageCode::English);
    }
    state.counters["listeners"] =
        static_cast<double>(i18n::Language::OnChangeLanguage.listenerCount());
}
BENCHMARK(BM_SwitchLanguageInScene);

}  // namespace

BENCHMARK_MAIN();
