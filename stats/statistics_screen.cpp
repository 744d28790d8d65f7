// The statistics screen: folds a finished game into the stored totals, raises the bests,
// saves, and fills the last-game and all-games labels with their delta markers. There is no
// stored history: the figures before the last game are the totals with that game taken out.
#include <memory>
#include <string>

#include "core/glyphs.h"
#include "core/wired.h"
#include "i18n/language.h"
#include "persist/data_controller.h"
#include "platform/number_format.h"
#include "stats/statistics_screens.h"
#include "stats/time_text.h"
#include "ui/game_controller.h"

namespace numerate::stats {

using drill::GameController;

namespace {

// Walks the operation table through its member pointers, so an operation added to the table is
// counted here and in Fold alike.
float Sum(const core::StatisticUnit& r) {
    float sum = 0;
    for (const core::OperationInfo& op : core::kOperationTable) sum += r.*op.field;
    return sum;
}

// A store record, or zeros for one that is missing.
const core::StatisticUnit& Record(const std::shared_ptr<core::StatisticUnit>& record) {
    // Static, so the returned reference stays valid after the call.
    static const core::StatisticUnit kZero;
    return record ? *record : kZero;
}

// Adds one game to a stored total, creating the total when the store has none yet. It keeps no
// trace of which games were added, so calling it twice for a game counts that game twice.
void Fold(std::shared_ptr<core::StatisticUnit>& total, const core::StatisticUnit& game) {
    if (!total) total = std::make_shared<core::StatisticUnit>();
    for (const core::OperationInfo& op : core::kOperationTable)
        (*total).*op.field += game.*op.field;
}

// The text of a key in the language in use; nothing when there is none (GetString logs it).
std::string TableString(const std::string& key) {
    return i18n::Language::instance ? i18n::Language::instance->GetString(key).value_or("") : "";
}

void Write(platform::TextLabel* label, std::string text) {
    if (NUMERATE_WIRED(label)) label->SetText(std::move(text));
}

// The record mark after a best value: green, an up arrow, left open.
std::string RecordMark() {
    // With the tag left open, the colour runs on to the end of the label, so this has to be the
    // last piece of the text.
    return std::string("<color=") + core::kColorGood + ">" + core::kGlyphArrowUp;
}

}  // namespace

// Rewrites only the two texts built from language strings here; no figures are folded or saved.
void StatisticsScreens::RefreshLanguageTexts() {
    ShowGamesPlayed();
    ShowLearnSummary();
}

void StatisticsScreens::ShowGamesPlayed() {
    if (!NUMERATE_WIRED(gc_.t_games_played)) return;
    persist::DataController* store = persist::DataController::Instance();
    gc_.t_games_played->SetText(TableString("games_played") + ":" +
                                platform::FormatInt(store ? store->games_played : 0));
    // The font goes with the language; without one of its own, the label keeps the font it has.
    if (i18n::Language::instance && i18n::Language::instance->currentLanguageUnit.font_asset)
        gc_.t_games_played->SetFont(i18n::Language::instance->currentLanguageUnit.font_asset);
}

// Shows the last game first and then the totals, from which that game is subtracted to get the
// earlier figures for the delta markers. Pass `update` as true once per finished game, since each
// such call adds the game to the store again; false only redraws.
void StatisticsScreens::ShowStatistics(bool update, bool markRecords) {
    persist::DataController* store = persist::DataController::Instance();
    const int32_t s = gc_.score;
    const int32_t L = gc_.currentLevel;
    // The old bests are read before the update below, because the record marks compare against
    // them. With a best of 100 and a score of 120, the store then holds 120, and 120 > 100 still
    // earns the mark; read afterwards, the score could never exceed the best.
    const int32_t B = store ? store->best_score : 0;
    const int32_t BL = store ? store->best_level : 0;

    if (update && store) {
        Fold(store->TotalSums, gc_.TotalSums);
        Fold(store->CorrectSums, gc_.CorrectSums);
        Fold(store->TotalAnswerTime, gc_.TotalAnswerTime);
        if (s > B) store->best_score = s;
        if (L > BL) store->best_level = L;
        // One save after all the changes, so totals and bests are written together.
        store->Save();
    }

    // Last game.
    Write(gc_.lg_score, platform::FormatInt(s));
    Write(gc_.lg_level, platform::FormatInt(L));
    // Kept beyond the labels: these values are subtracted from the totals further down.
    const GameController::StatResult G =
        gc_.GetStatResult(Sum(gc_.TotalSums), Sum(gc_.CorrectSums), Sum(gc_.TotalAnswerTime));
    Write(gc_.lg_sums, G.sums);
    Write(gc_.lg_a_time, G.average_answer_time);
    Write(gc_.lg_time, stats::TimeText(G.total_answer_time_value));
    // Per-operation results of the last game, kept for the loop at the end. Operation ids start at
    // 1 and the arrays at 0, hence id - 1.
    GameController::StatResult Go[core::kOperationCount];
    for (int id = 1; id <= core::kOperationCount; ++id) {
        const GameController::OperationLabels& labels = gc_.operationLabels[id - 1];
        Go[id - 1] =
            gc_.GetStatResult(gc_.TotalSums[id], gc_.CorrectSums[id], gc_.TotalAnswerTime[id]);
        Write(labels.lastSums, Go[id - 1].sums);
        Write(labels.lastTime, Go[id - 1].average_answer_time);
    }

    // Games and best values.
    const int32_t n = store ? store->games_played : 0;
    ShowGamesPlayed();
    // Read again after the update, so a new record is already the number shown.
    const int32_t bestScore = store ? store->best_score : 0;
    const int32_t bestLevel = store ? store->best_level : 0;
    Write(gc_.t_score, platform::FormatInt(bestScore) + (markRecords && s > B ? RecordMark() : ""));
    Write(gc_.t_level,
          platform::FormatInt(bestLevel) + (markRecords && L > BL ? RecordMark() : ""));

    // All games, after the fold.
    static const std::shared_ptr<core::StatisticUnit> kNone;
    // Without a store, the null record makes Record supply zeros, and the rest runs without
    // further checks.
    const core::StatisticUnit& lifeSums = Record(store ? store->TotalSums : kNone);
    const core::StatisticUnit& lifeCorrect = Record(store ? store->CorrectSums : kNone);
    const core::StatisticUnit& lifeTime = Record(store ? store->TotalAnswerTime : kNone);
    const GameController::StatResult T =
        gc_.GetStatResult(Sum(lifeSums), Sum(lifeCorrect), Sum(lifeTime));
    // Totals minus the last game: 50 answers in all with 10 in that game leave 40 before it. This
    // holds only if the game is already in the totals, so the fold must come first.
    const float PS = T.total_sums_value - G.total_sums_value;
    const float PC = T.total_correct_value - G.total_correct_value;
    const float PT = T.total_answer_time_value - G.total_answer_time_value;
    const float games = static_cast<float>(n);

    std::string timeText;
    float previousTime = 0;
    const float newTime = T.total_answer_time_value / games;
    // With no games counted, the text is made from 0 and not from the quotient.
    if (n >= 1) {
        timeText = stats::TimeText(newTime);
        // The average before the last game, which relies on games_played already counting that
        // game. With 300 s over 3 games and 120 s in the last, it is 180 / 2 = 90 s, against a new
        // average of 100 s. After a game without answers it stays 0.
        if (G.total_sums_value > 0) previousTime = PT / (n == 1 ? 1.0f : static_cast<float>(n - 1));
    } else {
        timeText = stats::TimeText(0);
    }
    Write(gc_.t_time, timeText + gc_.DeltaSign(previousTime, newTime, "s", 1, true, true));
    // Time per answer rather than per game: the earlier time over the earlier answers, against the
    // average with the last game included.
    Write(gc_.t_a_time, T.average_answer_time + gc_.DeltaSign(PT / PS, T.average_answer_time_value,
                                                              "s", 2, false, true));
    // The earlier share of right answers as a whole percentage: 2 of 3 gives 67.
    Write(gc_.t_sums, T.sums + gc_.DeltaSign(platform::RoundHalfEven(PC / PS * 100.0f),
                                             T.percentage_value, "%", 1, true, false));
    // The same subtraction for each operation, using the results saved in Go. An operation left
    // out of the last game subtracts zeros, so its earlier figures equal its totals.
    for (int id = 1; id <= core::kOperationCount; ++id) {
        const GameController::OperationLabels& labels = gc_.operationLabels[id - 1];
        const GameController::StatResult To =
            gc_.GetStatResult(lifeSums[id], lifeCorrect[id], lifeTime[id]);
        const GameController::StatResult& g = Go[id - 1];
        const float POS = To.total_sums_value - g.total_sums_value;
        const float POC = To.total_correct_value - g.total_correct_value;
        const float POT = To.total_answer_time_value - g.total_answer_time_value;
        Write(labels.allSums, To.sums + gc_.DeltaSign(platform::RoundHalfEven(POC / POS * 100.0f),
                                                      To.percentage_value, "%", 1, true, false));
        Write(labels.allTime,
              To.average_answer_time +
                  gc_.DeltaSign(POT / POS, To.average_answer_time_value, "s", 2, false, true));
    }
}

}  // namespace numerate::stats
