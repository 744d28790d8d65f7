/*
 * Gathers a report's figures from the history database. The ReadReport that takes a recorder
 * borrows its database and calls the other one, which reads each operation's fact states, picks
 * the tables and facts to practise, and then adds the practice time of the last days and the
 * progress series. The first read that fails ends the whole report with nullopt and the reader's
 * error; no partial report is returned.
 */
#include "report/report_data.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#include "core/operations.h"
#include "history/history_recorder.h"
#include "history/local_day.h"
#include "history/memory_model.h"

namespace numerate::report {

// Finds the tables with the most learning or slipping facts, at most two, and returns them in
// ascending order. With 3 such facts in table 4, 5 in table 7 and 3 in table 9, the order by count
// is 7, 4, 9, and the result is 4, 7. Empty when no fact is in either state.
std::vector<int32_t> WorkingOn(int32_t operationId,
                               const std::array<history::FactState, history::kFacts>& states) {
    // Addition and multiplication read by rows (7 + ?, 7 x ?); subtraction and division by
    // what is taken or divided by, the map's columns.
    const bool byRow = core::ReadsAsTable(operationId);
    // Counts by table number - 1. Fact 63 is row 7, column 4: it counts at index 6 by row and at
    // index 3 by column.
    std::array<int32_t, 10> open{};
    for (int fact = 0; fact < history::kFacts; ++fact) {
        const history::FactState s = states[static_cast<size_t>(fact)];
        if (s == history::FactState::Learning || s == history::FactState::Slipping)
            ++open[static_cast<size_t>(byRow ? fact / 10 : fact % 10)];
    }
    std::vector<int32_t> tables;
    for (int32_t t = 1; t <= 10; ++t)
        if (open[static_cast<size_t>(t - 1)] > 0) tables.push_back(t);
    // Stable, so that of tables with equal counts the lower one stays ahead and survives the cut
    // to two.
    std::stable_sort(tables.begin(), tables.end(), [&](int32_t a, int32_t b) {
        return open[static_cast<size_t>(a - 1)] > open[static_cast<size_t>(b - 1)];
    });
    if (tables.size() > 2) tables.resize(2);
    std::sort(tables.begin(), tables.end());
    return tables;
}

namespace {

// Days with an answer and minutes in drills from `from` on. A session's time runs from
// answer to answer, each step counted up to a minute (a drill left paused or open in a
// background window is not practice), and its last answer for its own time.
constexpr history::Millis kLongestStep = 60'000;

// Both ends of the window are included. The order by time is needed twice: for the day looked up
// once, and for the steps between a session's answers. Answers at 0, 10 and 200 seconds, the last
// taking 5, count 10 + 60 + 5 = 75 seconds, which rounds to 1 minute.
bool ReadWindow(sqlite3* db, history::Millis from, history::Millis now, ReportData& out,
                std::string* error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT session_id, asked_ms, seconds FROM answers "
                           "WHERE asked_ms >= ?1 AND asked_ms <= ?2 ORDER BY asked_ms",
                           -1, &s, nullptr) != SQLITE_OK) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    sqlite3_bind_int64(s, 1, from);
    sqlite3_bind_int64(s, 2, now);
    std::unordered_set<int64_t> days;
    struct Last {
        history::Millis asked;
        history::Millis took;
    };
    std::unordered_map<int64_t, Last> sessions;
    history::Millis total = 0;
    // An empty range, so the first row always looks up its day.
    int64_t dayStart = -1, dayEnd = -1;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const int64_t session = sqlite3_column_int64(s, 0);
        const history::Millis asked = sqlite3_column_int64(s, 1);
        const double seconds = sqlite3_column_double(s, 2);
        // A time that is not finite or not above 0 counts as nothing; 75 seconds count as 60.
        const history::Millis took =
            std::isfinite(seconds) && seconds > 0
                ? std::min(kLongestStep, static_cast<history::Millis>(seconds * 1000))
                : 0;
        // Answers of one day come together: the day is looked up once per day, not per row.
        if (asked < dayStart || asked >= dayEnd) {
            const int64_t day = history::LocalDay(asked);
            dayStart = history::LocalDayStart(day);
            // Asked of the calendar rather than adding 24 hours, as a local day is shorter or
            // longer when the clocks change.
            dayEnd = history::LocalDayStart(day + 1);
            days.insert(day);
        }
        // A session's first answer only opens its entry; each later one adds the step since the
        // one before. Sessions may interleave, as each has its own entry.
        auto [it, added] = sessions.try_emplace(session, Last{asked, took});
        if (!added) {
            total += std::clamp<history::Millis>(asked - it->second.asked, 0, kLongestStep);
            it->second = {asked, took};
        }
    }
    // rc still holds the loop's last result, so the statement is released whether the rows ended
    // or a step failed.
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) {
        *error = sqlite3_errmsg(db);
        return false;
    }
    for (const auto& [id, last] : sessions) total += last.took;
    out.daysPractised = static_cast<int32_t>(days.size());
    out.minutes = static_cast<int64_t>(std::llround(static_cast<double>(total) / 60000.0));
    return true;
}

}  // namespace

std::optional<ReportData> ReadReport(sqlite3* db, history::Millis now, int32_t days,
                                     double fluencySeconds, std::string* error) {
    ReportData out;
    out.now = now;
    // The clamped value is used from here on, for the window, the progress and the charts alike.
    out.days = std::clamp(days, 1, 365);
    out.fluencySeconds = fluencySeconds;
    // A fact with its sort keys: a lower rank comes first, and within a rank the lower chance of
    // recall.
    struct Candidate {
        NextFact fact;
        int rank;
        double recall;
    };
    std::vector<Candidate> candidates;
    for (int32_t op = 1; op <= core::kOperationCount; ++op) {
        std::optional<history::OperationFluency> f =
            history::ReadFluency(db, op, fluencySeconds, now, error);
        if (!f) return std::nullopt;
        OperationReport r;
        r.operationId = op;
        for (int fact = 0; fact < history::kFacts; ++fact) {
            const history::FactStatus& st = f->facts[static_cast<size_t>(fact)];
            r.states[static_cast<size_t>(fact)] = st.state;
            if (st.state == history::FactState::New) continue;
            ++r.answered;
            if (st.state == history::FactState::Fluent) {
                ++r.fluent;
                continue;
            }
            (st.state == history::FactState::Learning ? r.learning : r.slipping)++;
            // Slipping facts first (they were known), then misses still waiting, then the
            // facts least likely to be recalled tomorrow.
            const int rank = st.state == history::FactState::Slipping ? 0 : st.pendingMiss ? 1 : 2;
            // Fact 63 becomes 7 and 4. The recall is reckoned for kNextSessionMillis after now.
            candidates.push_back(
                {{op, fact / 10 + 1, fact % 10 + 1, st.state},
                 rank,
                 history::Retrievability(st.memory, now + history::kNextSessionMillis)});
        }
        // Operations without an answer are left out, so a place in out.operations does not tell
        // the operation's id.
        if (r.answered == 0) continue;
        r.workingOn = WorkingOn(op, r.states);
        out.operations.push_back(std::move(r));
    }
    // Equal candidates keep the order they were added in: by operation, then by fact number.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         if (a.rank != b.rank) return a.rank < b.rank;
                         return a.recall < b.recall;
                     });
    for (size_t i = 0; i < candidates.size() && i < kNextFacts; ++i)
        out.next.push_back(candidates[i].fact);

    const int64_t today = history::LocalDay(now);
    // Today is one of the days: for 7 days the window starts six days before today, at local
    // midnight.
    const history::Millis from = history::LocalDayStart(today - (out.days - 1));
    if (!ReadWindow(db, from, now, out, error)) return std::nullopt;

    std::optional<history::Progress> progress =
        history::ReadProgress(db, now, error, static_cast<size_t>(out.days));
    if (!progress) return std::nullopt;
    out.progress = std::move(*progress);
    // The charts show the window's days only.
    std::erase_if(out.progress.days,
                  [&](const history::SeriesPoint& p) { return p.key < today - (out.days - 1); });
    // Taken from the figures, which the removal of older days above does not touch.
    out.daysInARow = out.progress.figures.daysInARow;
    out.answersInAll = out.progress.figures.inAll;
    return out;
}

// `data` carries the result out of the callback, so ReadWith's own result is not needed: it stays
// nullopt if the callback fails or is not run.
std::optional<ReportData> ReadReport(const history::HistoryRecorder& recorder, history::Millis now,
                                     int32_t days, double fluencySeconds, std::string* error) {
    std::optional<ReportData> data;
    recorder.ReadWith(
        [&](sqlite3* db, std::string* e) {
            data = ReadReport(db, now, days, fluencySeconds, e);
            return data.has_value();
        },
        error);
    return data;
}

}  // namespace numerate::report
