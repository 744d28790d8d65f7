// The statistic records and results of the drill controller: the summary of one measure, the
// delta marker of a changed figure, the two resets (last game at a game's start, everything
// on erase), the pending result line and the mark. What the views show of them is written
// by the screens the scene gives the controller (drill/drill_screens.h).
#include <cmath>
#include <limits>
#include <memory>

#include "core/glyphs.h"
#include "core/operations.h"
#include "drill/mark_scale.h"
#include "i18n/language.h"
#include "persist/data_controller.h"
#include "platform/number_format.h"
#include "ui/game_controller.h"

namespace numerate::drill {

std::string GameController::ResultText(const std::string& left, const std::string& right,
                                       int32_t oper_id) {
    const std::string op = core::IsOperation(oper_id) ? core::Operation(oper_id).resultSign : "";
    return std::string(kPendingLead) + left + op + right + std::string(kPendingTail);
}

int32_t GameController::MarkScoreFor(int32_t correctAnswers) {
    return MarkScore(correctAnswers);
}

std::string GameController::GetLocalizedMark(int32_t markScore) const {
    // Without the language component the name is empty, which takes the letter scale.
    const std::string name =
        i18n::Language::instance ? i18n::Language::instance->currentLanguageUnit.name : "";
    return MarkText(name, markScore, correctAnswers);
}

void GameController::ShowStatistics(bool update) {
    FillStatistics(update, true);
}

void GameController::FillStatistics(bool update, bool markRecords) {
    if (screens) screens->ShowStatistics(update, markRecords);
}

void GameController::RefreshLanguageTexts() {
    if (screens) screens->RefreshLanguageTexts();
}

void GameController::ClearResults() {
    correctAnswers = 0;
    LearnResults = {};
    if (screens) screens->ClearResults();
}

void GameController::UpdateLearnStats() {
    if (screens) screens->UpdateLearnStats();
}

void GameController::ShowStoppedSummary() {
    if (screens) screens->ShowStoppedSummary();
}

GameController::StatResult GameController::GetStatResult(float total_sums, float correct_sums,
                                                         float total_answer_time) const {
    // Single precision up to the rounding, as the records are floats; the widened values
    // are what the texts show.
    const float raw = correct_sums / total_sums * 100.0f;
    const float roundedPercentage = platform::RoundHalfEven(raw);
    const float averageFloat = total_answer_time / total_sums;
    double percentage = static_cast<double>(roundedPercentage);
    double average = static_cast<double>(averageFloat);
    if (std::isnan(percentage)) percentage = 0;
    if (std::isnan(average)) average = 0;

    const std::string& colour = percentage >= 90   ? good_color_code
                                : percentage >= 50 ? normal_color_code
                                                   : bad_color_code;
    StatResult result;
    if (total_sums > 0) {
        result.sums = platform::FormatGeneral(correct_sums) + "/" +
                      platform::FormatGeneral(total_sums) + " <color=" + colour + ">(" +
                      platform::FormatGeneral(percentage) + "%)</color>";
        result.average_answer_time = platform::FormatFixed2(average) + "s";
    } else {
        result.sums = "-";
        result.average_answer_time = "-";
    }
    result.total_sums_value = total_sums;
    result.total_correct_value = correct_sums;
    result.percentage_value = static_cast<float>(percentage);
    result.average_answer_time_value = static_cast<float>(average);
    result.total_answer_time_value = total_answer_time;
    return result;
}

std::string GameController::DeltaSign(float previousValue, float newValue,
                                      const std::string& symbol, int32_t round_to_digs,
                                      bool green_much, bool first_hide) const {
    if (std::isnan(previousValue)) previousValue = 0;
    if (previousValue == 0 && first_hide) return "";
    double n = static_cast<double>(newValue);
    if (std::isnan(n)) n = 0;
    const double d = n - static_cast<double>(previousValue);
    const double r = platform::RoundHalfEven(d, round_to_digs);
    const double inf = std::numeric_limits<double>::infinity();
    // A change that cannot be told (both ends infinite the same way) shows nothing rather
    // than a marker without colour or arrow.
    if (n == inf || static_cast<double>(previousValue) == inf || r == 0 || std::isnan(r)) return "";
    const bool rise = r > 0;
    const std::string& colour = rise == green_much ? good_color_code : bad_color_code;
    const char* arrow = rise ? core::kGlyphArrowUp : core::kGlyphArrowDown;
    return " <color=" + colour + "><size=80%>" + arrow + " </size>" + platform::FormatGeneral(r) +
           symbol + "</color>";
}

void GameController::ClearLGStatistics() {
    currentLevel = 1;
    score = 0;
    TotalAnswerTime = core::StatisticUnit{};
    TotalSums = core::StatisticUnit{};
    CorrectSums = core::StatisticUnit{};
    ShowStatistics(false);
}

void GameController::EraseStatistics() {
    if (auto* store = persist::DataController::Instance()) store->ResetStatistics();
    currentLevel = 1;
    score = 0;
    TotalAnswerTime = core::StatisticUnit{};
    TotalSums = core::StatisticUnit{};
    CorrectSums = core::StatisticUnit{};
    // Folds the zero records into the zero totals, takes best_level to 1, saves and refreshes.
    ShowStatistics(true);
}

}  // namespace numerate::drill
