// Fact fluency: the map's four states from the memory model.
#include "history/fluency.h"

#include <sqlite3.h>

#include <algorithm>

#include "history/progress.h"
#include "history/reports.h"

namespace numerate::history {

namespace {

// Turns stored answers into a state for each fact of an operation. ReadFluency loads the latest
// answers of a 10 by 10 grid from SQLite, oldest first, and JudgeAll fits one scale to them and
// replays each fact through the memory model in EvaluateOnDay. Rejudge repeats the replay for a
// later time from the answers and scale already held, without the database. The remaining queries
// stand alone; the readers that take an error pointer return nullopt on failure and fill in the
// text if the pointer is set.
bool IsRecall(Grade g) {
    return g == Grade::Good || g == Grade::Easy;
}

// Fluent at `at`, with the memory after some answers and whether right typed answers
// within the time stand on two different days among them.
bool FluentAt(const Memory& m, bool twoDays, bool missPending, Millis at) {
    // Recall is tested kNextSessionMillis after `at`, not at `at` itself, so a fact that would
    // fade below the threshold by then already fails.
    return m.answers > 0 && IsSuccess(m.lastGrade) && twoDays && !missPending &&
           Retrievability(m, at + kNextSessionMillis) >= kFluentRecall;
}

}  // namespace

FactStatus Evaluate(std::span<const FactAnswer> answers, double fluencySeconds, Millis now,
                    double scale) {
    return EvaluateOnDay(answers, fluencySeconds, now, scale, LocalDayStart(LocalDay(now)));
}

// Expects answers oldest first, since the memory is built by replaying them in order. todayStart
// must be the start of now's local day; batch callers pass it in to avoid converting it per fact.
FactStatus EvaluateOnDay(std::span<const FactAnswer> answers, double fluencySeconds, Millis now,
                         double scale, Millis todayStart) {
    FactStatus status;
    const size_t n = answers.size();
    if (n == 0) return status;
    Memory before, after;
    after.scale = scale;
    Millis firstGood = 0, lastGood = 0;              // right typed answers within the time
    Millis firstGoodBefore = 0, lastGoodBefore = 0;  // the same, without the last answer
    Millis lastMiss = 0, lastSuccess = 0;
    // A miss stays pending until a success on a later local day follows it.
    auto pending = [](Millis miss, Millis success) {
        // A miss at 17:00 put right at 17:05 the same day is still pending; a success the next day
        // clears it. Zero means no miss so far.
        return miss != 0 && !(success > miss && LocalDay(success) > LocalDay(miss));
    };
    bool pendingBefore = false;
    for (size_t i = 0; i < n; ++i) {
        // Keeps the state as it stood before the last answer, so that the judgement below can tell
        // whether that answer is what cost the fluency. With a single answer this is just the
        // starting memory.
        if (i + 1 == n) {
            before = after;
            firstGoodBefore = firstGood;
            lastGoodBefore = lastGood;
            pendingBefore = pending(lastMiss, lastSuccess);
        }
        after = Update(after, answers[i], fluencySeconds);
        if (after.lastGrade == Grade::Again) lastMiss = after.last;
        if (IsSuccess(after.lastGrade)) lastSuccess = after.last;
        if (IsRecall(after.lastGrade)) {
            // Zero marks none so far, so the first stays put while the last moves on. Because
            // answers are in time order, comparing these two is enough: Monday, Monday, Wednesday
            // gives Monday and Wednesday, hence two days.
            if (firstGood == 0) firstGood = after.last;
            lastGood = after.last;
        }
    }
    auto twoDays = [](Millis first, Millis last) {
        return first != 0 && LocalDay(first) != LocalDay(last);
    };
    const bool daysNow = twoDays(firstGood, lastGood);
    status.memory = after;
    status.due = DueAt(after);
    status.lastAsked = after.last;
    status.firstAsked = answers[0].asked;
    status.answers = static_cast<int32_t>(n);
    status.lastLapse = !IsSuccess(after.lastGrade);
    status.recalled = firstGood != 0;
    const bool pendingNow = pending(lastMiss, lastSuccess);
    if (pendingNow) status.pendingMiss = lastMiss;
    // Counts only within the answers passed in, so after ReadFluency it cannot exceed
    // kModelAnswers.
    status.asksToday = static_cast<int32_t>(
        std::count_if(answers.begin(), answers.end(),
                      [&](const FactAnswer& a) { return a.asked >= todayStart; }));
    // The order of the tests matters: a fact that is fluent now would also pass the looser test
    // for Slipping.
    if (FluentAt(after, daysNow, pendingNow, now)) {
        status.state = FactState::Fluent;
    } else if (FluentAt(after, daysNow, pendingNow, after.last) ||
               FluentAt(before, twoDays(firstGoodBefore, lastGoodBefore), pendingBefore,
                        after.last)) {
        // Reached in two ways: the fact was fluent right after its last answer and time has worn
        // it down, or it was fluent until that answer broke it. One miss on a fluent fact
        // therefore gives Slipping; a second miss in a row gives Learning, because the first is
        // then already pending in the earlier state.
        status.state = FactState::Slipping;
    } else {
        status.state = FactState::Learning;
    }
    return status;
}

// Slipping facts do not count, so the score can drop through the passing of time alone, after a
// Rejudge.
int32_t OperationFluency::Score() const {
    return static_cast<int32_t>(std::count_if(facts.begin(), facts.end(), [](const FactStatus& f) {
        return f.state == FactState::Fluent;
    }));
}

std::optional<OperationFluency> ReadFluency(sqlite3* db, int32_t operationId, double fluencySeconds,
                                            Millis now, std::string* error) {
    sqlite3_stmt* s = nullptr;
    // The fact index walks each fact's answers latest first; `typed` comes from the row.
    if (sqlite3_prepare_v2(db,
                           "SELECT asked_ms, correct, given IS NOT NULL, seconds, typed IS NOT 0 "
                           "FROM answers WHERE operation = ? AND left_operand = ? AND "
                           "right_operand = ? ORDER BY asked_ms DESC, id DESC LIMIT ?",
                           -1, &s, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    OperationFluency out;
    out.operationId = operationId;
    out.judgedAt = now;
    bool ok = true;
    for (int32_t x = 1; x <= 10 && ok; ++x)
        for (int32_t y = 1; y <= 10 && ok; ++y) {
            const auto [left, right] = FactOperands(operationId, x, y);
            // One statement serves the whole grid; SQLite refuses new bindings on a statement that
            // has been stepped and not reset.
            sqlite3_reset(s);
            sqlite3_bind_int(s, 1, operationId);
            sqlite3_bind_int(s, 2, left);
            sqlite3_bind_int(s, 3, right);
            sqlite3_bind_int(s, 4, static_cast<int>(kModelAnswers));
            std::vector<FactAnswer>& answers = out.answers[static_cast<size_t>(FactIndex(x, y))];
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                FactAnswer a;
                a.asked = sqlite3_column_int64(s, 0);
                a.correct = sqlite3_column_int(s, 1) != 0;
                // An answer that was never given keeps the default seconds instead of a stored
                // time.
                if (sqlite3_column_int(s, 2)) a.seconds = sqlite3_column_double(s, 3);
                // A NULL in `typed` counts as typed, as the query uses IS NOT 0; only a stored 0
                // makes it false.
                a.typed = sqlite3_column_int(s, 4) != 0;
                answers.push_back(a);
            }
            // Clearing ok ends both loops but still passes through the finalize below, and the
            // message is fetched before another SQLite call can replace it.
            if (rc != SQLITE_DONE) {
                ok = false;
                if (error) *error = sqlite3_errmsg(db);
            }
            // The query runs latest first so that LIMIT keeps the newest answers; the replay needs
            // them oldest first.
            std::reverse(answers.begin(), answers.end());
        }
    sqlite3_finalize(s);
    if (!ok) return std::nullopt;
    JudgeAll(out, fluencySeconds);
    return out;
}

void JudgeAll(OperationFluency& f, double fluencySeconds) {
    // Fitted before any fact is judged, because every replay starts from this scale.
    f.scale = FitScale(f.answers, fluencySeconds);
    // The local-time conversion is the dearest step of a fact's judgement: once for all.
    const Millis todayStart = LocalDayStart(LocalDay(f.judgedAt));
    for (size_t i = 0; i < f.facts.size(); ++i)
        f.facts[i] = EvaluateOnDay(f.answers[i], fluencySeconds, f.judgedAt, f.scale, todayStart);
}

// Leaves f.scale as it was fitted, so changed answers or a changed time limit affect the scale
// only through JudgeAll.
void Rejudge(OperationFluency& f, double fluencySeconds, Millis now) {
    f.judgedAt = now;
    const Millis todayStart = LocalDayStart(LocalDay(now));
    for (size_t i = 0; i < f.facts.size(); ++i)
        f.facts[i] = EvaluateOnDay(f.answers[i], fluencySeconds, now, f.scale, todayStart);
}

// The pair covers both sources of change: data_version moves when another connection commits,
// total_changes when this one writes rows. Compare marks only if they come from the same
// connection.
std::optional<std::pair<int64_t, int64_t>> ChangeMark(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA data_version", -1, &s, nullptr) != SQLITE_OK)
        return std::nullopt;
    std::optional<std::pair<int64_t, int64_t>> out;
    if (sqlite3_step(s) == SQLITE_ROW)
        out = std::make_pair(sqlite3_column_int64(s, 0), sqlite3_total_changes64(db));
    sqlite3_finalize(s);
    return out;
}

std::optional<bool> PractisedBefore(sqlite3* db, int32_t operationId, std::string* error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db,
                           "SELECT EXISTS (SELECT 1 FROM sessions WHERE kind = 'practice' AND "
                           "(operations & ?) != 0)",
                           -1, &s, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    // Operations are stored as a bit set with id 1 in the lowest bit: id 3 gives 1 << 2 = 4. Ids
    // must start at 1.
    sqlite3_bind_int(s, 1, 1 << (operationId - 1));
    std::optional<bool> out;
    // EXISTS yields one row whether or not it finds a session, so getting no row here means an
    // error, not a no.
    if (sqlite3_step(s) == SQLITE_ROW) {
        out = sqlite3_column_int(s, 0) != 0;
    } else if (error) {
        *error = sqlite3_errmsg(db);
    }
    sqlite3_finalize(s);
    return out;
}

// Reads every stored answer to the fact, without the kModelAnswers limit, so its counts can exceed
// those in FactStatus.
std::optional<FactDetail> ReadFactDetail(sqlite3* db, int32_t operationId, int32_t x, int32_t y,
                                         std::string* error) {
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(
            db,
            "SELECT correct, given IS NOT NULL, seconds, asked_ms FROM answers WHERE operation = ? "
            "AND left_operand = ? AND right_operand = ?",
            -1, &s, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    const auto [left, right] = FactOperands(operationId, x, y);
    sqlite3_bind_int(s, 1, operationId);
    sqlite3_bind_int(s, 2, left);
    sqlite3_bind_int(s, 3, right);
    FactDetail d;
    std::vector<double> times;
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        ++d.answered;
        d.right += sqlite3_column_int(s, 0) != 0;
        // Only given answers supply a time: five rows with one not given count as five answered,
        // with the median taken over four.
        if (sqlite3_column_int(s, 1)) times.push_back(sqlite3_column_double(s, 2));
        // The query sets no order, so the latest time has to be found by comparison.
        d.lastAsked = std::max<Millis>(d.lastAsked, sqlite3_column_int64(s, 3));
    }
    if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    // A read that broke off midway is discarded, since its counts would cover only some of the
    // rows.
    if (rc != SQLITE_DONE) return std::nullopt;
    if (!times.empty()) d.medianSeconds = Median(times);
    return d;
}

}  // namespace numerate::history
