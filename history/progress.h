// Progress over time, read from the practice history: accuracy and median answer time per
// operation for each of the last practice days (or sessions), the timed game's recent
// scores and a few running figures. The series are pure functions of the answers; a day is
// the player's local day (the process's time zone).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/operations.h"
#include "history/history_store.h"
#include "history/local_day.h"

struct sqlite3;

namespace numerate::history {

constexpr size_t kSeriesLength = 30;  // points of a series: days, sessions or games
constexpr int32_t kMinAnswers = 5;    // an operation's answers a point needs, or it is a gap

// Local days: history/local_day.h.

// One answer as the series need it.
struct TimedAnswer {
    Millis asked = 0;
    int64_t session = 0;
    int32_t operationId = 0;  // 1 .. kOperationCount
    bool correct = false;
    bool given = false;  // false: the time ran out (it counts against the accuracy only)
    double seconds = 0;
};

enum class Grouping { Days, Sessions };

// One point of the series: a day or a session.
struct SeriesPoint {
    int64_t key = 0;                                        // the local day, or the session's row
    Millis start = 0;                                       // its first answer
    std::array<int32_t, core::kOperationCount> answered{};  // by operation id - 1
    std::array<std::optional<double>, core::kOperationCount>
        accuracy;  // percent right; none: under kMinAnswers
    std::array<std::optional<double>, core::kOperationCount>
        medianSeconds;  // none: under kMinAnswers answers given
};

// The last `length` days (or sessions) that hold any answer, oldest first. Answers come in
// the order they were asked.
std::vector<SeriesPoint> BuildSeries(std::span<const TimedAnswer> answers, Grouping grouping,
                                     size_t length = kSeriesLength);

struct GameScore {
    int64_t session = 0;
    Millis started = 0;
    int32_t score = 0;
    int32_t level = 0;
};
// The game to mark as the best: the highest score, the earliest of equals; none when empty.
std::optional<size_t> BestGame(std::span<const GameScore> games);

// Days practised in a row: back from today, or from yesterday while today has no answer yet.
// `days` holds the practice days, latest first, without repeats.
int32_t DaysInARow(std::span<const int64_t> days, int64_t today);

struct ProgressFigures {
    int32_t daysInARow = 0;
    int64_t thisWeek = 0;  // answers in the 7 local days up to today
    int64_t inAll = 0;
    std::optional<int32_t> bestScore;  // over the completed timed games
    std::optional<int32_t> bestLevel;
};

struct Progress {
    std::vector<SeriesPoint> days;
    std::vector<SeriesPoint> sessions;
    std::vector<GameScore> games;  // the last kSeriesLength completed timed games, oldest first
    ProgressFigures figures;
    bool empty() const { return days.empty() && games.empty(); }
};

// Reads what the charts show as of `now`, with `days` practice days in the days series. Its
// cost follows the answers of those days and of the last sessions, not the history's size.
std::optional<Progress> ReadProgress(sqlite3* db, Millis now, std::string* error,
                                     size_t days = kSeriesLength);

}  // namespace numerate::history
