// Layout time of the longest label the game shows: the 40 result lines of a learn drill,
// laid out again into the same TextInfo as a label does when its text changes, and into a
// new one for comparison. The counter "allocs" is heap allocations per layout.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/fixed_font_metrics.h"
#include "platform/rich_text.h"
#include "tests/support/counting_allocator.h"

using namespace numerate::platform;

namespace {

std::string ResultsText() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        // The break goes before each line but the first, so 40 lines get 39 breaks and no empty
        // last line is laid out.
        if (i > 0) text += "\n";
        text +=
            "<space=0.1em><color=#FF6363>\uF00D</color><space=0.8em>12 + 7 = "
            "<color=#FF6363>18</color>"
            "     <color=#00C336><u>19</u></color>";
    }
    return text;
}

// style holds the addresses of this object's own font and icons, so a Setup must be used where it
// was built: the style of a copy would still point into the original.
struct Setup {
    FixedFontMetrics metrics;
    FontAsset font{"Main", "", nullptr};
    FontAsset icons{"Icons", "", nullptr};
    TextStyle style;
    Rect rect{-300, -1000, 600, 2000};
    std::string text = ResultsText();

    Setup() {
        style.font = &font;
        style.iconFont = &icons;
        style.fontSize = 36;
        style.horizontal = HorizontalAlignment::Center;
        style.vertical = VerticalAlignment::Middle;
    }
};

// Called after the timed loop, when state.iterations() is the final count. The byte rate includes
// the markup tags, as it uses the raw text's size; allocs is a mean, so 80 allocations over 40
// iterations give 2.
void Report(benchmark::State& state, const Setup& setup, long allocs, const TextInfo& info) {
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(setup.text.size()));
    state.counters["characters"] = static_cast<double>(info.characterCount);
    state.counters["allocs"] =
        static_cast<double>(allocs) / static_cast<double>(state.iterations());
}

void BM_LayoutResultsTextReusingBuffers(benchmark::State& state) {
    Setup setup;
    TextInfo info;
    // This untimed layout lets info grow its buffers before the count starts, so the loop shows
    // only what a repeat costs.
    LayoutRichText(setup.text, setup.style, setup.rect, setup.metrics, info);
    const long before = static_cast<long>(numerate::testing::AllocationCount());
    for (auto _ : state) {
        LayoutRichText(setup.text, setup.style, setup.rect, setup.metrics, info);
        benchmark::DoNotOptimize(info.meshInfo[0].vertices.data());
        benchmark::ClobberMemory();
    }
    Report(state, setup, static_cast<long>(numerate::testing::AllocationCount()) - before, info);
}
BENCHMARK(BM_LayoutResultsTextReusingBuffers);

// info lives inside the loop, so building and destroying it is timed along with the layout.
void BM_LayoutResultsTextFresh(benchmark::State& state) {
    Setup setup;
    const long before = static_cast<long>(numerate::testing::AllocationCount());
    for (auto _ : state) {
        TextInfo info;
        LayoutRichText(setup.text, setup.style, setup.rect, setup.metrics, info);
        benchmark::DoNotOptimize(info.meshInfo[0].vertices.data());
    }
    // Taken before the extra layout below, which only gives Report a characterCount once the
    // loop's own infos are gone.
    const long allocs = static_cast<long>(numerate::testing::AllocationCount()) - before;
    TextInfo info;
    LayoutRichText(setup.text, setup.style, setup.rect, setup.metrics, info);
    Report(state, setup, allocs, info);
}
BENCHMARK(BM_LayoutResultsTextFresh);

}  // namespace

BENCHMARK_MAIN();
