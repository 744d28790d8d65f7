// libFuzzer target for the save-file reader: any input must be read or rejected with a
// message, never crash; a file that is read must write back to a file that reads the same.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "persist/data_file_codec.h"
#include "persist/nrbf_reader.h"

using namespace numerate::persist;

namespace {

bool SameRecord(const std::shared_ptr<numerate::core::StatisticUnit>& a,
                const std::shared_ptr<numerate::core::StatisticUnit>& b) {
    if (!a || !b) return !a && !b;
    // Bitwise, so NaNs compare equal to themselves.
    return std::memcmp(a.get(), b.get(), sizeof *a) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    (void)ReadNrbf(bytes, &error);
    auto file = DecodeDataFile(bytes, &error);
    if (!file) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string again = EncodeDataFile(*file);
    auto back = DecodeDataFile(again, &error);
    if (!back || back->sound != file->sound || back->rated != file->rated ||
        back->tester != file->tester || back->best_score != file->best_score ||
        back->best_level != file->best_level || back->games_played != file->games_played ||
        back->custom_language != file->custom_language || back->language != file->language ||
        !SameRecord(back->TotalAnswerTime, file->TotalAnswerTime) ||
        !SameRecord(back->TotalSums, file->TotalSums) ||
        !SameRecord(back->CorrectSums, file->CorrectSums) || EncodeDataFile(*back) != again) {
        std::abort();
    }
    return 0;
}
