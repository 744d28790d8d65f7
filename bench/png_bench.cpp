// Cost and size of encoding one PNG: a flat 540 x 960 frame, and the picture of a PNG file
// named by NUMERATE_BENCH_PNG (a screenshot of the game, from `numerate --screenshot`) when
// set. Counter "bytes": the encoded file's size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/png_writer.h"

#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

using numerate::platform::EncodePng;

namespace {

void Encode(benchmark::State& state, int w, int h, const std::vector<uint8_t>& rgba) {
    // Declared outside the loop because each png is gone when its iteration ends; the counter
    // reports the size from the last encode.
    size_t bytes = 0;
    for (auto _ : state) {
        std::string png = EncodePng(w, h, rgba);
        bytes = png.size();
        // Marks the result as used, so the optimizer can't discard the encoding being timed.
        benchmark::DoNotOptimize(png);
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_PngFlatFrame(benchmark::State& state) {
    // Four bytes a pixel in rows without padding: 540 * 960 * 4 = 2,073,600 bytes.
    std::vector<uint8_t> rgba(540 * 960 * 4);
    for (size_t i = 0; i < rgba.size(); i += 4) {
        rgba[i] = 0x14, rgba[i + 1] = 0x1A, rgba[i + 2] = 0x2E, rgba[i + 3] = 0xFF;
    }
    Encode(state, 540, 960, rgba);
}
BENCHMARK(BM_PngFlatFrame)->Unit(benchmark::kMillisecond);

void BM_PngScreenshot(benchmark::State& state) {
    const char* path = std::getenv("NUMERATE_BENCH_PNG");
    // With the variable unset, path is null and never reaches ReadFile. An empty optional and a
    // picture stb_image can't decode both leave data null, which leads to the skip below.
    const auto file = path ? numerate::platform::ReadFile(path) : std::nullopt;
    int w = 0, h = 0, n = 0;
    // The last argument asks for four channels whatever the file holds, matching the layout Encode
    // is given above; n receives the file's own channel count and isn't used.
    stbi_uc* data = file ? stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(file->data()),
                                                 static_cast<int>(file->size()), &w, &h, &n, 4)
                         : nullptr;
    if (!data) {
        // SkipWithError only marks the run as failed, so the return is needed to keep the null
        // data from being copied.
        state.SkipWithError("set NUMERATE_BENCH_PNG to a PNG file");
        return;
    }
    // Copied so stb_image's buffer can be released before timing starts. The cast comes first, so
    // the whole product is computed in size_t.
    const std::vector<uint8_t> rgba(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    Encode(state, w, h, rgba);
}
BENCHMARK(BM_PngScreenshot)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
