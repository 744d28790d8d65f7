// Layout time of the longest label the game shows: the 40 result lines of a learn drill,
// laid out again into the same TextInfo as a label does when its text changes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/fixed_font_metrics.h"
#include "platform/rich_text.h"

using namespace numerate::platform;

namespace {

std::string ResultsText() {
    std::string text;
    for (int i = 0; i < 40; ++i) {
        if (i > 0) text += "\n";
        text += "<space=0.1em><color=#FF6363>\uF00D</color><space=0.8em>12 + 7 = <color=#FF6363>18</color>"
                "     <color=#00C336><u>19</u></color>";
    }
    return text;
}

void BM_LayoutResultsText(benchmark::State& state) {
    FixedFontMetrics metrics;
    FontAsset font{"Main", "", nullptr};
    FontAsset icons{"Icons", "", nullptr};
    TextStyle style;
    style.font = &font;
    style.iconFont = &icons;
    style.fontSize = 36;
    style.horizontal = HorizontalAlignment::Center;
    style.vertical = VerticalAlignment::Middle;
    const Rect rect{-300, -1000, 600, 2000};
    const std::string text = ResultsText();
    TextInfo info;
    LayoutRichText(text, style, rect, metrics, info);
    for (auto _ : state) {
        LayoutRichText(text, style, rect, metrics, info);
        benchmark::DoNotOptimize(info.meshInfo[0].vertices.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["characters"] = static_cast<double>(info.characterCount);
}
BENCHMARK(BM_LayoutResultsText);

}  // namespace

BENCHMARK_MAIN();
