// The history's reports. The all-time summary and the facts read the running totals and the
// answer times counted by hundredth of a second, so they cost the same for a thousand answers
// or ten million (an older file: the timing index, and the rows); reports over a period read
// that period's answers only.
#include "history/reports.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "core/operation_id.h"
#include "core/operations.h"
#include "history/progress.h"
#include "history/statement.h"

namespace numerate::history {

namespace {

// Copies the statement's message out and returns false, so a function returning bool can return
// the call itself. Functions returning an optional write `Fail(...), std::nullopt`: the comma
// drops the false. A null `error` is accepted.
bool Fail(const Statement& s, std::string* error) {
    if (error) *error = s.error();
    return false;
}

int64_t SchemaOf(sqlite3* db) {
    Statement s(db, "PRAGMA user_version");
    return s.ok() && s.Step() ? s.Int(0) : 0;
}
// The counted times and facts exist from schema version 4 on, the sessions by kind from 5.
bool HasCounts(sqlite3* db) {
    return SchemaOf(db) >= 4;
}
bool HasSessionCounts(sqlite3* db) {
    return SchemaOf(db) >= 5;
}

// Answer times counted by hundredth of a second, ascending: the median (the mean of the
// middle two for an even count) and the 90th percentile (nearest rank), as Median and
// Percentile90 give them for the times themselves, to the hundredth.
struct CountedTimes {
    std::vector<std::pair<int64_t, int64_t>> bins;  // (hundredths, count), ascending
    int64_t total = 0;
    void Add(int64_t cs, int64_t n) {
        if (n <= 0) return;
        bins.emplace_back(cs, n);
        total += n;
    }
    // The value at 0-based rank k.
    double At(int64_t k) const {
        for (const auto& [cs, n] : bins) {
            if (k < n) return static_cast<double>(cs) / 100.0;
            k -= n;
        }
        return bins.empty() ? 0 : static_cast<double>(bins.back().first) / 100.0;
    }
    double Median() const {
        return total % 2 ? At(total / 2) : (At(total / 2 - 1) + At(total / 2)) / 2;
    }
    double Percentile90() const {
        const int64_t rank = static_cast<int64_t>(std::ceil(0.9 * static_cast<double>(total)));
        return At(rank == 0 ? 0 : rank - 1);
    }
};

bool ValidOperation(int32_t id) {
    return core::IsOperation(id);
}

// The figures of every answer asked from `from` on, by operation, read row by row.
bool FiguresFrom(sqlite3* db, Millis from, std::array<OperationFigures, core::kOperationCount>& out,
                 std::string* error) {
    Statement s(
        db,
        "SELECT operation, correct, given IS NOT NULL, seconds FROM answers WHERE asked_ms >= ?");
    if (!s.ok()) return Fail(s, error);
    s.Bind(1, from);
    std::array<std::vector<double>, core::kOperationCount> times;
    while (s.Step()) {
        const int32_t op = static_cast<int32_t>(s.Int(0));
        if (!ValidOperation(op)) continue;
        OperationFigures& f = out[static_cast<size_t>(op - 1)];
        ++f.answered;
        f.right += s.Int(1) != 0;
        if (s.Int(2)) times[static_cast<size_t>(op - 1)].push_back(s.Real(3));
    }
    if (s.failed()) return Fail(s, error);
    for (size_t i = 0; i < static_cast<size_t>(core::kOperationCount); ++i) {
        if (times[i].empty()) continue;
        out[i].medianSeconds = Median(times[i]);
        out[i].p90Seconds = Percentile90(times[i]);
    }
    return true;
}

// All-time figures from the running totals and the counted answer times.
bool FiguresOfAllTimeCounted(sqlite3* db, std::array<OperationFigures, core::kOperationCount>& out,
                             std::string* error) {
    Statement totals(db, "SELECT operation, answered, right_answers FROM answer_totals");
    Statement times(db, "SELECT operation, cs, n FROM answer_times ORDER BY operation, cs");
    if (!totals.ok()) return Fail(totals, error);
    if (!times.ok()) return Fail(times, error);
    while (totals.Step()) {
        const int32_t op = static_cast<int32_t>(totals.Int(0));
        if (!ValidOperation(op)) continue;
        out[static_cast<size_t>(op - 1)].answered = totals.Int(1);
        out[static_cast<size_t>(op - 1)].right = totals.Int(2);
    }
    if (totals.failed()) return Fail(totals, error);
    std::array<CountedTimes, core::kOperationCount> counted;
    while (times.Step()) {
        const int32_t op = static_cast<int32_t>(times.Int(0));
        if (ValidOperation(op))
            counted[static_cast<size_t>(op - 1)].Add(times.Int(1), times.Int(2));
    }
    if (times.failed()) return Fail(times, error);
    for (size_t i = 0; i < static_cast<size_t>(core::kOperationCount); ++i) {
        if (counted[i].total == 0) continue;
        out[i].medianSeconds = counted[i].Median();
        out[i].p90Seconds = counted[i].Percentile90();
    }
    return true;
}

// All-time figures from the running totals and the timing index (a history before the
// counted times: the report commands read an older file as it is).
bool FiguresOfAllTime(sqlite3* db, std::array<OperationFigures, core::kOperationCount>& out,
                      std::string* error) {
    if (HasCounts(db)) return FiguresOfAllTimeCounted(db, out, error);
    Statement totals(db, "SELECT operation, answered, right_answers, given FROM answer_totals");
    // The index is walked from the nearer end: the 90th percentile from the top.
    Statement nth(
        db,
        "SELECT seconds FROM answers WHERE operation = ? AND given IS NOT NULL ORDER BY seconds "
        "LIMIT 2 OFFSET ?");
    Statement nthFromTop(
        db,
        "SELECT seconds FROM answers WHERE operation = ? AND given IS NOT NULL ORDER BY seconds "
        "DESC LIMIT 1 OFFSET ?");
    if (!totals.ok()) return Fail(totals, error);
    if (!nth.ok()) return Fail(nth, error);
    if (!nthFromTop.ok()) return Fail(nthFromTop, error);
    std::array<int64_t, core::kOperationCount> given{};
    while (totals.Step()) {
        const int32_t op = static_cast<int32_t>(totals.Int(0));
        if (!ValidOperation(op)) continue;
        out[static_cast<size_t>(op - 1)].answered = totals.Int(1);
        out[static_cast<size_t>(op - 1)].right = totals.Int(2);
        given[static_cast<size_t>(op - 1)] = totals.Int(3);
    }
    if (totals.failed()) return Fail(totals, error);
    for (int32_t op = 1; op <= core::kOperationCount; ++op) {
        const int64_t n = given[static_cast<size_t>(op - 1)];
        if (n <= 0) continue;
        // The middle one (odd n) or the middle two (even n).
        nth.Reset();
        nth.Bind(1, op).Bind(2, n % 2 ? n / 2 : n / 2 - 1);
        if (!nth.Step()) return Fail(nth, error);
        const double a = nth.Real(0);
        const double b = n % 2 ? a : (nth.Step() ? nth.Real(0) : a);
        const int64_t rank =
            std::max<int64_t>(static_cast<int64_t>(std::ceil(0.9 * static_cast<double>(n))) - 1, 0);
        nthFromTop.Reset();
        nthFromTop.Bind(1, op).Bind(2, n - 1 - rank);
        if (!nthFromTop.Step()) return Fail(nthFromTop, error);
        out[static_cast<size_t>(op - 1)].medianSeconds = (a + b) / 2;
        out[static_cast<size_t>(op - 1)].p90Seconds = nthFromTop.Real(0);
        if (nth.failed()) return Fail(nth, error);
    }
    return true;
}

}  // namespace

std::pair<int32_t, int32_t> FactOperands(int32_t operationId, int32_t x, int32_t y) {
    if (!core::IsOperation(operationId)) return {x, y};
    return {core::Operation(operationId).factLeft(x, y), y};
}

std::optional<std::pair<int32_t, int32_t>> FactOf(int32_t operationId, int32_t left,
                                                  int32_t right) {
    if (right < 1 || right > 10) return std::nullopt;
    for (int32_t x = 1; x <= 10; ++x)
        if (FactOperands(operationId, x, right).first == left) return std::make_pair(x, right);
    return std::nullopt;
}

double Median(std::vector<double>& v) {
    if (v.empty()) return 0;
    const size_t mid = v.size() / 2;
    // A full sort is not needed: this puts the right value at `mid` and nothing larger before it.
    // For an even count the lower middle is then the largest of the front part. {4, 1, 3, 2} has 3
    // at index 2 and 2 as the front's largest, so the median is 2.5.
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
    const double upper = v[mid];
    if (v.size() % 2) return upper;
    const double lower = *std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid));
    return (lower + upper) / 2;
}

double Percentile90(std::vector<double>& v) {
    if (v.empty()) return 0;
    // The same rank as in FiguresOfAllTime, so both ways of reading agree: 10 values give rank 9,
    // index 8. Change the two formulas together.
    const size_t rank = static_cast<size_t>(std::ceil(0.9 * static_cast<double>(v.size())));
    const size_t index = rank == 0 ? 0 : rank - 1;
    std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(index), v.end());
    return v[index];
}

std::optional<Summary> Summarize(sqlite3* db, std::optional<Millis> since, Millis now,
                                 std::string* error) {
    Summary summary;
    const bool ok = since ? FiguresFrom(db, *since, summary.overall, error)
                          : FiguresOfAllTime(db, summary.overall, error);
    if (!ok) return std::nullopt;
    const Millis weekStart = std::max(now - 7 * kDayMillis, since.value_or(now - 7 * kDayMillis));
    if (!FiguresFrom(db, weekStart, summary.lastWeek, error)) return std::nullopt;

    // Of all time, from their running count; since a date, from the sessions of the period.
    const bool counted = !since && HasSessionCounts(db);
    Statement kinds(
        db, counted ? "SELECT kind, n FROM session_totals ORDER BY kind"
                    : "SELECT kind, count(*) FROM sessions WHERE started_ms >= ? GROUP BY kind "
                      "ORDER BY kind");
    if (!kinds.ok()) return Fail(kinds, error), std::nullopt;
    if (!counted) kinds.Bind(1, since.value_or(INT64_MIN));
    while (kinds.Step()) summary.sessionsByKind.emplace_back(kinds.Text(0), kinds.Int(1));
    if (kinds.failed()) return Fail(kinds, error), std::nullopt;

    // Days in a row: back from today, or from yesterday while today has no answer yet.
    Statement day(db, "SELECT EXISTS (SELECT 1 FROM answers WHERE asked_ms >= ? AND asked_ms < ?)");
    if (!day.ok()) return Fail(day, error), std::nullopt;
    // The player's days: local days of the time zone.
    // Walking back a day at a time, a day's end is the start of the day after it, found the
    // step before. Finding a local midnight takes a few dozen conversions; most days are 24
    // hours long, so the day after's midnight less a day is tried first, and taken when it
    // is the first second of the day.
    int64_t knownDay = INT64_MIN;
    Millis knownStart = 0;
    auto start = [&](int64_t d) {
        if (d == knownDay) return knownStart;
        const Millis guess = knownStart - kDayMillis;
        const bool fits = knownDay == d + 1 && LocalDay(guess) == d && LocalDay(guess - 1000) < d;
        knownStart = fits ? guess : LocalDayStart(d);
        knownDay = d;
        return knownStart;
    };
    auto practised = [&](int64_t d) {
        day.Reset();
        const Millis end = start(d + 1);
        day.Bind(1, start(d)).Bind(2, end);
        return day.Step() && day.Int(0) != 0;
    };
    const int64_t today = LocalDay(now);
    int64_t d = practised(today) ? today : today - 1;
    while ((!since || LocalDayStart(d + 1) > *since) && practised(d)) {
        ++summary.daysInARow;
        --d;
    }
    if (day.failed()) return Fail(day, error), std::nullopt;
    return summary;
}

// The basic facts' figures from their running totals and counted times.
std::optional<FactTable> FactsCounted(sqlite3* db, int32_t operationId, std::string* error) {
    Statement totals(db,
                     "SELECT left_operand, right_operand, answered, right_answers FROM fact_totals "
                     "WHERE operation = ?");
    Statement times(db,
                    "SELECT left_operand, right_operand, cs, n FROM fact_times WHERE operation = ? "
                    "ORDER BY left_operand, right_operand, cs");
    if (!totals.ok()) return Fail(totals, error), std::nullopt;
    if (!times.ok()) return Fail(times, error), std::nullopt;
    FactTable table{};
    totals.Bind(1, operationId);
    while (totals.Step()) {
        const auto fact = FactOf(operationId, static_cast<int32_t>(totals.Int(0)),
                                 static_cast<int32_t>(totals.Int(1)));
        if (!fact) continue;
        FactFigures& f =
            table[static_cast<size_t>(fact->first - 1)][static_cast<size_t>(fact->second - 1)];
        f.answered = static_cast<int32_t>(totals.Int(2));
        f.right = static_cast<int32_t>(totals.Int(3));
    }
    if (totals.failed()) return Fail(totals, error), std::nullopt;
    std::array<std::array<CountedTimes, 10>, 10> counted;
    times.Bind(1, operationId);
    while (times.Step()) {
        const auto fact = FactOf(operationId, static_cast<int32_t>(times.Int(0)),
                                 static_cast<int32_t>(times.Int(1)));
        if (fact)
            counted[static_cast<size_t>(fact->first - 1)][static_cast<size_t>(fact->second - 1)]
                .Add(times.Int(2), times.Int(3));
    }
    if (times.failed()) return Fail(times, error), std::nullopt;
    for (size_t x = 0; x < 10; ++x)
        for (size_t y = 0; y < 10; ++y)
            if (counted[x][y].total > 0) table[x][y].medianSeconds = counted[x][y].Median();
    return table;
}

std::optional<FactTable> Facts(sqlite3* db, int32_t operationId, std::string* error) {
    if (HasCounts(db)) return FactsCounted(db, operationId, error);
    Statement s(
        db,
        "SELECT left_operand, right_operand, correct, given IS NOT NULL, seconds FROM answers "
        "WHERE operation = ? AND left_operand BETWEEN ? AND ? AND right_operand BETWEEN 1 AND 10");
    if (!s.ok()) return Fail(s, error), std::nullopt;
    // The left operands its facts ask, (x + y) - y from 2 to 20 and the like.
    int32_t low = INT32_MAX, high = INT32_MIN;
    for (int32_t x = 1; x <= 10; ++x)
        for (int32_t y = 1; y <= 10; ++y) {
            const int32_t left = FactOperands(operationId, x, y).first;
            low = std::min(low, left);
            high = std::max(high, left);
        }
    s.Bind(1, operationId).Bind(2, low).Bind(3, high);
    FactTable table{};
    std::array<std::array<std::vector<double>, 10>, 10> times;
    while (s.Step()) {
        const auto fact =
            FactOf(operationId, static_cast<int32_t>(s.Int(0)), static_cast<int32_t>(s.Int(1)));
        if (!fact) continue;
        const size_t x = static_cast<size_t>(fact->first - 1),
                     y = static_cast<size_t>(fact->second - 1);
        FactFigures& f = table[x][y];
        ++f.answered;
        f.right += s.Int(2) != 0;
        if (s.Int(3)) times[x][y].push_back(s.Real(4));
    }
    if (s.failed()) return Fail(s, error), std::nullopt;
    for (size_t x = 0; x < 10; ++x)
        for (size_t y = 0; y < 10; ++y)
            if (!times[x][y].empty()) table[x][y].medianSeconds = Median(times[x][y]);
    return table;
}

bool ForEachAnswer(sqlite3* db, std::optional<Millis> since,
                   const std::function<void(const ExportRow&)>& row, std::string* error) {
    Statement s(
        db,
        "SELECT a.session_id, s.kind, s.started_ms, a.asked_ms, a.operation, a.left_operand, "
        "a.right_operand, a.result, a.given, a.correct, a.seconds, a.typed "
        "FROM answers a JOIN sessions s ON s.id = a.session_id WHERE a.asked_ms >= ? "
        "ORDER BY a.asked_ms, a.id");
    if (!s.ok()) return Fail(s, error);
    s.Bind(1, since.value_or(INT64_MIN));
    ExportRow r;
    while (s.Step()) {
        r.session = s.Int(0);
        r.kind = s.Text(1);
        r.sessionStart = s.Int(2);
        r.asked = s.Int(3);
        r.operationId = static_cast<int32_t>(s.Int(4));
        r.left = s.Int(5);
        r.right = s.Int(6);
        r.result = s.Int(7);
        r.given = s.IsNull(8) ? std::nullopt : std::optional<int64_t>(s.Int(8));
        r.correct = s.Int(9) != 0;
        r.seconds = s.Real(10);
        r.typed = s.IsNull(11) ? std::nullopt : std::optional<bool>(s.Int(11) != 0);
        row(r);
    }
    if (s.failed()) return Fail(s, error);
    return true;
}

const char* OperationName(int32_t operationId) {
    return core::IsOperation(operationId) ? core::Operation(operationId).word : "";
}

}  // namespace numerate::history
