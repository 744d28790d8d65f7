// The save record: everything the store keeps between runs, member for member as the save
// file holds it. It carries no behaviour; the codec writes and reads it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/language_code.h"
#include "core/statistic_unit.h"

namespace numerate::persist {

struct DataFile {
    bool sound = false;
    bool rated = false;
    bool tester = false;
    int32_t best_score = 0;
    int32_t best_level = 0;
    int32_t games_played = 0;
    std::optional<std::string> custom_language;  // nullopt is the format's null
    core::LanguageCode language = core::LanguageCode::Unknown;
    // Records may be null, and two members may hold the same record.
    std::shared_ptr<core::StatisticUnit> TotalAnswerTime;
    std::shared_ptr<core::StatisticUnit> TotalSums;
    std::shared_ptr<core::StatisticUnit> CorrectSums;
};

// The record a save of defaults holds: sound on, an empty (not null) custom_language, the
// language left to the device, three new records of zeros, and the given best score (the
// player preference "bestScore" when one is kept).
inline DataFile DefaultDataFile(int32_t best_score) {
    DataFile file;
    file.sound = true;
    file.best_score = best_score;
    file.custom_language = "";
    file.TotalAnswerTime = std::make_shared<core::StatisticUnit>();
    file.TotalSums = std::make_shared<core::StatisticUnit>();
    file.CorrectSums = std::make_shared<core::StatisticUnit>();
    return file;
}

}  // namespace numerate::persist
