// Reports over the practice history: a summary per operation, the basic facts of an
// operation as a 10 x 10 table, and every answer for export. Reads only.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/operations.h"
#include "history/history_store.h"
#include "history/local_day.h"

struct sqlite3;

namespace numerate::history {

// The basic fact at row x, column y (1 .. 10) of an operation: x + y, (x + y) - y, x * y,
// (x * y) / y, as (left, right) operands shown.
std::pair<int32_t, int32_t> FactOperands(int32_t operationId, int32_t x, int32_t y);
// The (x, y) of a problem that is a basic fact, or nullopt.
std::optional<std::pair<int32_t, int32_t>> FactOf(int32_t operationId, int32_t left, int32_t right);

// Median (the mean of the middle two for an even count) and the 90th percentile (nearest
// rank) of the values; the vector is reordered.
double Median(std::vector<double>& values);
double Percentile90(std::vector<double>& values);

struct OperationFigures {
    int64_t answered = 0;  // every judged problem, time-outs included
    int64_t right = 0;
    std::optional<double> medianSeconds;  // over the answers given (not the time-outs)
    std::optional<double> p90Seconds;
};

struct Summary {
    std::array<OperationFigures, core::kOperationCount>
        overall;  // by operation id - 1: all time, or since the date
    std::array<OperationFigures, core::kOperationCount> lastWeek;  // the 7 days up to now
    std::vector<std::pair<std::string, int64_t>> sessionsByKind;   // kind name, sessions; by name
    int32_t daysInARow = 0;  // local days with an answer, back from today (or yesterday)
};

// since: only answers (and sessions) from that time on; now: the report's "today".
std::optional<Summary> Summarize(sqlite3* db, std::optional<Millis> since, Millis now,
                                 std::string* error);

struct FactFigures {
    int32_t answered = 0;
    int32_t right = 0;
    std::optional<double> medianSeconds;
};

// [x - 1][y - 1]: every answer to that basic fact, in any drill.
using FactTable = std::array<std::array<FactFigures, 10>, 10>;
std::optional<FactTable> Facts(sqlite3* db, int32_t operationId, std::string* error);

struct ExportRow {
    int64_t session = 0;
    std::string kind;
    Millis sessionStart = 0;
    Millis asked = 0;
    int32_t operationId = 0;
    int64_t left = 0, right = 0, result = 0;  // as stored, even when hand-edited out of range
    std::optional<int64_t> given;
    bool correct = false;
    double seconds = 0;
    std::optional<bool> typed;  // unknown for answers older than the input style
};

// Every answer from `since` on, oldest first, handed to `row` one at a time; false with
// *error when the database cannot be read.
bool ForEachAnswer(sqlite3* db, std::optional<Millis> since,
                   const std::function<void(const ExportRow&)>& row, std::string* error);

// "addition", "subtraction", "multiplication", "division"; "" for another id.
const char* OperationName(int32_t operationId);

}  // namespace numerate::history
