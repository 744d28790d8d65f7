// What a printed report says about one player, read from the practice history: the fluency of
// each operation practised, the facts to work on next, the days and minutes of practice in the
// last days, and the charts' series. Reads only; the cost follows the facts and the window's
// answers, not the size of the history.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "history/fluency.h"
#include "history/progress.h"

struct sqlite3;

namespace numerate::history {
class HistoryRecorder;
}

namespace numerate::report {

struct OperationReport {
    int32_t operationId = 0;
    std::array<history::FactState, history::kFacts> states{};      // by fact number
    int32_t fluent = 0, learning = 0, slipping = 0, answered = 0;  // facts
    // The tables the player is working on (1 .. 10, ascending, at most two): for addition and
    // multiplication the rows (7 x ?), for subtraction and division the number taken or
    // divided by (? / 7), wherever most facts are learning or slipping.
    std::vector<int32_t> workingOn;
};

struct NextFact {
    int32_t operationId = 0;
    int32_t x = 0, y = 0;  // the map's row and column, 1 .. 10
    history::FactState state = history::FactState::Learning;
};

constexpr int32_t kDefaultDays = 30;
constexpr size_t kNextFacts = 10;

struct ReportData {
    history::Millis now = 0;
    int32_t days = kDefaultDays;  // the window of the figures and the charts, in local days
    std::string playerName;       // empty: no name line
    double fluencySeconds = history::kDefaultFluencySeconds;
    std::vector<OperationReport> operations;  // those with an answered basic fact, by id
    std::vector<NextFact> next;               // most urgent first, at most kNextFacts
    int32_t daysPractised = 0;                // local days with an answer in the window
    int64_t minutes = 0;                      // time in drills in the window, rounded
    int32_t daysInARow = 0;
    int64_t answersInAll = 0;
    history::Progress progress;  // the charts' series
    bool empty() const { return operations.empty() && answersInAll == 0; }
};

// The tables being worked on of an operation's states (see OperationReport::workingOn).
std::vector<int32_t> WorkingOn(int32_t operationId,
                               const std::array<history::FactState, history::kFacts>& states);

// Reads the report as of `now` over the last `days` local days (1 .. 365).
std::optional<ReportData> ReadReport(sqlite3* db, history::Millis now, int32_t days,
                                     double fluencySeconds, std::string* error);
// The same through the game's recorder, which owns the connection (the view's way).
std::optional<ReportData> ReadReport(const history::HistoryRecorder& recorder, history::Millis now,
                                     int32_t days, double fluencySeconds, std::string* error);

}  // namespace numerate::report
