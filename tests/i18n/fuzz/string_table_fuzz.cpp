// libFuzzer target for the string-table reader: any bytes must give a result that keeps its
// invariants, never a crash, a hang or a sanitizer report. Not part of the CMake build; run:
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -I. \
//     tests/i18n/fuzz/string_table_fuzz.cpp i18n/string_table.cpp platform/log.cpp -lpugixml \
//     -o build/string_table_fuzz
//   mkdir -p fuzz-out/corpus && cp assets/strings/*.xml fuzz-out/corpus/
//   build/string_table_fuzz -max_total_time=300 -dict=tests/i18n/fuzz/xml.dict fuzz-out/corpus
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "i18n/string_table.h"

using namespace numerate::i18n;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const StringTableRead read =
        ReadStringTable(std::string_view(reinterpret_cast<const char*>(data), size));
    if (read.strings.size() != read.keys.size()) __builtin_trap();
    for (const std::string& key : read.keys)
        if (read.strings.count(key) != 1) __builtin_trap();
    switch (read.outcome) {
        case TableOutcome::Complete:
            if (!read.log.empty() || read.line != 0) __builtin_trap();
            break;
        case TableOutcome::NotWellFormed:
        case TableOutcome::NoTranslation:
            if (!read.strings.empty() || read.log.size() != 1) __builtin_trap();
            break;
        default:
            if (read.log.size() != 1 || read.line < 1 || read.column < 1) __builtin_trap();
            break;
    }
    return 0;
}
