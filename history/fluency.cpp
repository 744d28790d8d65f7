// Fact fluency, the Leitner schedule and the practice drill's choice.
#include "history/fluency.h"

#include <sqlite3.h>

#include <algorithm>
#include <limits>
#include <tuple>

#include "history/reports.h"

namespace numerate::history {

// Judges how well each fact is known from its latest answers, loads those answers from SQLite and
// picks what a practice drill asks next. ReadFluency turns stored rows into short oldest-first
// windows and has Evaluate derive a status from each. PracticeChooser takes over that result and
// from then on works in memory: Next numbers the problems and picks a fact, and Answered updates
// the fact's window, runs Evaluate again and may book a comeback. Comebacks are counted from the
// problem number Next last reached, so each answer should be handed in before the next pick.
bool IsGood(const FactAnswer& a, double fluencySeconds) {
    return a.correct && a.seconds && *a.seconds <= fluencySeconds;
}

FactStatus Evaluate(std::span<const FactAnswer> recent, double fluencySeconds) {
    FactStatus status;
    const size_t n = recent.size();
    // The default status has box -1, which is how Next recognises a new fact.
    if (n == 0) return status;
    auto good = [&](size_t i) { return IsGood(recent[i], fluencySeconds); };
    int32_t run = 0;
    // Counts back from the newest answer and stops at the first bad one: good, bad, good, good
    // gives a run of 2, whatever came before.
    for (size_t i = n; i > 0 && good(i - 1); --i) ++run;
    status.box = std::min(run, kTopBox);
    status.lastAsked = recent[n - 1].asked;
    // Box 2 is due 86,400,000 ms, one day, after the last answer; box 0 adds nothing, so a missed
    // fact is due at once.
    status.due = status.lastAsked + kBoxIntervals[static_cast<size_t>(status.box)];
    if (run >= 3) {
        // Testing n >= 4 first keeps the unsigned n - 4 from wrapping. Good, good, good, bad is
        // Slipping; one more good answer makes the run 1 and the state Learning.
        status.state = FactState::Fluent;
    } else if (n >= 4 && run == 0 && good(n - 2) && good(n - 3) && good(n - 4)) {
        status.state = FactState::Slipping;
    } else {
        status.state = FactState::Learning;
    }
    // With one or two answers the mean covers just those. A single time-out makes it infinite, but
    // a fluent fact has three timed answers here, and Next compares this mean only between fluent
    // facts.
    const size_t from = n >= 3 ? n - 3 : 0;
    for (size_t i = from; i < n; ++i)
        status.recentSeconds += recent[i].seconds.value_or(std::numeric_limits<double>::infinity());
    status.recentSeconds /= static_cast<double>(n - from);
    return status;
}

int32_t OperationFluency::Score() const {
    return static_cast<int32_t>(std::count_if(facts.begin(), facts.end(), [](const FactStatus& f) {
        return f.state == FactState::Fluent;
    }));
}

std::optional<OperationFluency> ReadFluency(sqlite3* db, int32_t operationId, double fluencySeconds,
                                            std::string* error) {
    sqlite3_stmt* s = nullptr;
    // One statement serves all 100 facts. Descending order is needed for LIMIT to keep the newest
    // answers, and id settles answers with the same time.
    if (sqlite3_prepare_v2(
            db,
            "SELECT asked_ms, correct, given IS NOT NULL, seconds FROM answers WHERE operation = ? "
            "AND left_operand = ? AND right_operand = ? ORDER BY asked_ms DESC, id DESC LIMIT ?",
            -1, &s, nullptr) != SQLITE_OK) {
        if (error) *error = sqlite3_errmsg(db);
        return std::nullopt;
    }
    OperationFluency out;
    out.operationId = operationId;
    bool ok = true;
    for (int32_t x = 1; x <= 10 && ok; ++x)
        for (int32_t y = 1; y <= 10 && ok; ++y) {
            const auto [left, right] = FactOperands(operationId, x, y);
            // SQLite refuses new bindings on a statement that has been stepped and not reset, so
            // this must come before the binds.
            sqlite3_reset(s);
            sqlite3_bind_int(s, 1, operationId);
            sqlite3_bind_int(s, 2, left);
            sqlite3_bind_int(s, 3, right);
            sqlite3_bind_int(s, 4, static_cast<int>(kRecentAnswers));
            std::vector<FactAnswer>& recent = out.recent[static_cast<size_t>(FactIndex(x, y))];
            int rc;
            while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
                FactAnswer a;
                a.asked = sqlite3_column_int64(s, 0);
                a.correct = sqlite3_column_int(s, 1) != 0;
                // Without a given answer seconds stays empty, and IsGood then counts the answer as
                // bad.
                if (sqlite3_column_int(s, 2)) a.seconds = sqlite3_column_double(s, 3);
                recent.push_back(a);
            }
            if (rc != SQLITE_DONE) {
                // Ends both loops. The status worked out below from a partial window is dropped
                // with the whole result, so callers never get a half-read operation.
                ok = false;
                if (error) *error = sqlite3_errmsg(db);
            }
            // Rows arrive newest first, while Evaluate takes the newest from the end and Answered
            // drops the oldest from the front.
            std::reverse(recent.begin(), recent.end());
            out.facts[static_cast<size_t>(FactIndex(x, y))] = Evaluate(recent, fluencySeconds);
        }
    sqlite3_finalize(s);
    if (!ok) return std::nullopt;
    return out;
}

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
        // Time-outs count in answered but add no time, so they lower the accuracy without touching
        // the median.
        if (sqlite3_column_int(s, 1)) times.push_back(sqlite3_column_double(s, 2));
        // The query has no ORDER BY, so the latest time has to be searched for.
        d.lastAsked = std::max<Millis>(d.lastAsked, sqlite3_column_int64(s, 3));
    }
    // The message is read before sqlite3_finalize, while it still belongs to the failed step.
    if (rc != SQLITE_DONE && error) *error = sqlite3_errmsg(db);
    sqlite3_finalize(s);
    if (rc != SQLITE_DONE) return std::nullopt;
    // When every answer timed out, or there are none, medianSeconds stays empty.
    if (!times.empty()) d.medianSeconds = Median(times);
    return d;
}

// ---- Choice ---------------------------------------------------------------------------------

const std::array<int, kFacts>& NewFactOrder() {
    static const std::array<int, kFacts> order = [] {
        std::array<int, kFacts> o{};
        for (int i = 0; i < kFacts; ++i) o[static_cast<size_t>(i)] = i;
        auto key = [](int i) {
            const int x = i / 10 + 1, y = i % 10 + 1;
            auto easy = [](int v) { return v == 1 || v == 2 || v == 5 || v == 10; };
            // Tuples compare left to right: 10 x 10 has key (0, 10, 20, 10, 10) and so comes
            // before 3 x 3 with (1, 3, 6, 3, 3). Ending in x and y makes every key unique.
            return std::make_tuple(easy(x) || easy(y) ? 0 : 1, std::max(x, y), x + y, x, y);
        };
        std::stable_sort(o.begin(), o.end(), [&](int a, int b) { return key(a) < key(b); });
        return o;
    }();
    return order;
}

PracticeChooser::PracticeChooser(OperationFluency fluency, double fluencySeconds,
                                 std::function<int()> comebackGap)
    : fluency_(std::move(fluency)),
      fluencySeconds_(fluencySeconds),
      comebackGap_(std::move(comebackGap)) {
    // Keeps the states from before the first answer; BecameFluent and Slipped compare against
    // them. It reads fluency_ because the parameter has been moved from.
    for (int i = 0; i < kFacts; ++i)
        startState_[static_cast<size_t>(i)] = fluency_.facts[static_cast<size_t>(i)].state;
}

int PracticeChooser::Next(Millis now) {
    // Counting before choosing numbers the first problem 1, which leaves 0 free to mean no
    // comeback in comebackAt_.
    ++asked_;
    auto pick = [this](int fact) {
        last_ = fact;
        return fact;
    };
    // 1. A missed fact whose comeback is now (or overdue, when the one before it also was).
    int comeback = -1;
    for (int i = 0; i < kFacts; ++i) {
        const int at = comebackAt_[static_cast<size_t>(i)];
        if (at != 0 && at <= asked_ && i != last_ &&
            (comeback < 0 || at < comebackAt_[static_cast<size_t>(comeback)]))
            comeback = i;
    }
    if (comeback >= 0) {
        // Clearing the slot also ends the fact's waiting, so the later steps may choose it again.
        comebackAt_[static_cast<size_t>(comeback)] = 0;
        return pick(comeback);
    }
    // A missed fact falls to box 0 and is due at once, so without this test step 2 could ask it
    // again before its comeback.
    auto waiting = [this](int i) { return comebackAt_[static_cast<size_t>(i)] != 0; };
    // 2. Due facts: lowest box, then longest overdue.
    int due = -1;
    for (int i = 0; i < kFacts; ++i) {
        const FactStatus& f = fluency_.facts[static_cast<size_t>(i)];
        // New facts have due 0 and would look long overdue, so the box test must exclude them
        // here.
        if (f.box < 0 || f.due > now || i == last_ || waiting(i)) continue;
        if (due < 0) {
            due = i;
            continue;
        }
        const FactStatus& best = fluency_.facts[static_cast<size_t>(due)];
        if (f.box < best.box || (f.box == best.box && f.due < best.due)) due = i;
    }
    if (due >= 0) return pick(due);
    // 3. New facts, the easier first.
    for (int i : NewFactOrder())
        if (fluency_.facts[static_cast<size_t>(i)].box < 0 && i != last_ && !waiting(i))
            return pick(i);
    // 4. The slowest fluent facts, then the rest by when they are due.
    int other = -1;
    // Says whether a should be asked before b. Fluent facts go first, slowest mean first; the
    // others go by earliest due time.
    auto before = [this](int a, int b) {
        const FactStatus& fa = fluency_.facts[static_cast<size_t>(a)];
        const FactStatus& fb = fluency_.facts[static_cast<size_t>(b)];
        const bool fluentA = fa.state == FactState::Fluent, fluentB = fb.state == FactState::Fluent;
        if (fluentA != fluentB) return fluentA;
        if (fluentA) return fa.recentSeconds > fb.recentSeconds;
        return fa.due < fb.due;
    };
    for (int i = 0; i < kFacts; ++i) {
        if (i == last_ || waiting(i)) continue;
        if (other < 0 || before(i, other)) other = i;
    }
    if (other < 0) other = last_ >= 0 ? last_ : 0;  // every other fact waits for its comeback
    return pick(other);
}

void PracticeChooser::Answered(int fact, const FactAnswer& answer) {
    if (fact < 0 || fact >= kFacts) return;
    const size_t i = static_cast<size_t>(fact);
    std::vector<FactAnswer>& recent = fluency_.recent[i];
    recent.push_back(answer);
    // Five answers are enough because the box stops at 5: a longer good run would change nothing.
    if (recent.size() > kRecentAnswers) recent.erase(recent.begin());
    fluency_.facts[i] = Evaluate(recent, fluencySeconds_);
    // cameBack_ is never cleared, so a second miss in the same drill books no further comeback and
    // leaves the fact to its box 0 schedule.
    if (!IsGood(answer, fluencySeconds_) && !cameBack_[i]) {
        cameBack_[i] = true;
        // Three to five problems later, in a slot no other missed fact holds.
        const int drawn = std::clamp(comebackGap_ ? comebackGap_() : 4, 3, 5);
        int slot = asked_ + drawn;
        // Tries the drawn gap first, then the others: at problem 10 with a draw of 4, if 14 is
        // taken, 13 is tried and then 15. With one answer per problem, earlier misses reach at
        // most asked_ + 4, so asked_ + 5 is still free.
        for (int gap : {drawn, 3, 4, 5}) {
            const int at = asked_ + gap;
            if (std::none_of(comebackAt_.begin(), comebackAt_.end(),
                             [at](int c) { return c == at; })) {
                slot = at;
                break;
            }
        }
        comebackAt_[i] = slot;
    }
}

// Compares only the start with now, so a fact that was fluent, slipped and recovered within the
// drill is in neither list.
std::vector<int> PracticeChooser::BecameFluent() const {
    std::vector<int> out;
    for (int i = 0; i < kFacts; ++i)
        if (fluency_.facts[static_cast<size_t>(i)].state == FactState::Fluent &&
            startState_[static_cast<size_t>(i)] != FactState::Fluent)
            out.push_back(i);
    return out;
}

// Lists a fact that has lost fluency whether it is now Slipping or already Learning.
std::vector<int> PracticeChooser::Slipped() const {
    std::vector<int> out;
    for (int i = 0; i < kFacts; ++i)
        if (fluency_.facts[static_cast<size_t>(i)].state != FactState::Fluent &&
            startState_[static_cast<size_t>(i)] == FactState::Fluent)
            out.push_back(i);
    return out;
}

}  // namespace numerate::history
