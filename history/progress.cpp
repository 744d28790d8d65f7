// The series over time and the queries that feed them. Practice days are found by seeking
// back through the index of answer times one day at a time, so the cost follows the days
// shown, not the answers kept.
#include "history/progress.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <unordered_map>

#include "core/operation_id.h"
#include "history/reports.h"
#include "history/statement.h"

namespace numerate::history {

namespace {

// The local day of t, remembering the bounds of the last day asked: answers come in time
// order, so most fall in the day before them.
class DayOf {
public:
    int64_t operator()(Millis t) {
        // Both bounds start at 0, so the range is empty and the first call takes this branch
        // whatever t is.
        if (t < start_ || t >= end_) {
            day_ = LocalDay(t);
            start_ = LocalDayStart(day_);
            // The end is the next day's own start, not start plus 24 hours, since a clock change
            // can make a local day 23 or 25 hours long.
            end_ = LocalDayStart(day_ + 1);
            if (t < start_ || t >= end_) start_ = end_ = 0;  // a zone the bounds do not describe
        }
        return day_;
    }

private:
    int64_t day_ = 0;
    Millis start_ = 0, end_ = 0;
};

// Returns false so that callers can write `return Fail(s, error), std::nullopt`: the comma drops
// the false, and the message is copied before the statement goes out of scope.
bool Fail(const Statement& s, std::string* error) {
    if (error) *error = s.error();
    return false;
}

}  // namespace

// Groups the answers in one pass, then turns the counts into percentages and medians, sorts, and
// trims. Grouped by days, the answers must come in time order; grouped by sessions, they may be
// interleaved.
std::vector<SeriesPoint> BuildSeries(std::span<const TimedAnswer> answers, Grouping grouping,
                                     size_t length) {
    std::vector<SeriesPoint> points;
    // Runs parallel to `points`: times[i][op] holds the seconds behind points[i], so the two must
    // grow together.
    std::vector<std::array<std::vector<double>, core::kOperationCount>> times;
    std::unordered_map<int64_t, size_t> bySession;
    DayOf dayOf;
    for (const TimedAnswer& a : answers) {
        // Skipped before a point is made, so a day or session holding nothing but unknown
        // operations gets no point, and the array index below stays in range.
        if (!core::IsOperation(a.operationId)) continue;
        const int64_t key = grouping == Grouping::Days ? dayOf(a.asked) : a.session;
        size_t index;
        if (grouping == Grouping::Days) {
            // Compares with the last point alone. Days out of order would open a second point for
            // the same day.
            if (points.empty() || points.back().key != key) {
                points.push_back({});
                points.back().key = key;
                points.back().start = a.asked;
                times.emplace_back();
            }
            index = points.size() - 1;
        } else {
            // The size before the push is the index the new point will get; for a session already
            // seen, try_emplace leaves the stored index as it was.
            auto [it, added] = bySession.try_emplace(key, points.size());
            if (added) {
                points.push_back({});
                points.back().key = key;
                points.back().start = a.asked;
                times.emplace_back();
            }
            index = it->second;
            points[index].start = std::min(points[index].start, a.asked);
        }
        const size_t op = static_cast<size_t>(a.operationId - 1);
        SeriesPoint& p = points[index];
        ++p.answered[op];
        // The accuracy's running count of right answers lives in the optional until the end.
        p.accuracy[op] = p.accuracy[op].value_or(0) + (a.correct ? 1 : 0);
        // An answer without a given value still counts against the accuracy, but its seconds stay
        // out of the median.
        if (a.given) times[index][op].push_back(a.seconds);
    }
    // Must run before the sort below, which reorders `points` but not `times`.
    for (size_t i = 0; i < points.size(); ++i) {
        SeriesPoint& p = points[i];
        for (size_t op = 0; op < static_cast<size_t>(core::kOperationCount); ++op) {
            // With too few answers the optional is cleared, as it still holds a raw count that
            // would otherwise be read as a percentage.
            if (p.answered[op] < kMinAnswers) {
                p.accuracy[op].reset();
            } else {
                // For example, 18 right of 20 answered becomes 90.
                p.accuracy[op] = 100.0 * *p.accuracy[op] / p.answered[op];
            }
            // The median has its own threshold over given answers, so a point can have an accuracy
            // and no median.
            if (static_cast<int32_t>(times[i][op].size()) >= kMinAnswers)
                p.medianSeconds[op] = Median(times[i][op]);
        }
    }
    // Days arrive in order already; sessions in the order of their first answers.
    std::stable_sort(points.begin(), points.end(), [&](const SeriesPoint& a, const SeriesPoint& b) {
        return grouping == Grouping::Days ? a.key < b.key : a.start < b.start;
    });
    // The points are in ascending order by now, so the oldest are dropped: 35 points with a length
    // of 30 lose the first 5.
    if (points.size() > length)
        points.erase(points.begin(), points.end() - static_cast<std::ptrdiff_t>(length));
    return points;
}

// The comparison is strict, so among equal scores the game that comes first in the span wins; an
// empty span gives nullopt.
std::optional<size_t> BestGame(std::span<const GameScore> games) {
    std::optional<size_t> best;
    for (size_t i = 0; i < games.size(); ++i)
        if (!best || games[i].score > games[*best].score) best = i;
    return best;
}

// Expects distinct days, latest first; a repeated day would end the run. With today 100, the days
// 99, 98, 96 give 2.
int32_t DaysInARow(std::span<const int64_t> days, int64_t today) {
    if (days.empty()) return 0;
    size_t i = 0;
    while (i < days.size() && days[i] > today) ++i;  // answers stamped after today
    if (i == days.size()) return 0;
    // A day not yet practised does not break the run: it may end yesterday. If the latest day is
    // older still, the loop below counts 0.
    int64_t expected = days[i] == today ? today : today - 1;
    int32_t count = 0;
    for (; i < days.size() && days[i] == expected; ++i, --expected) ++count;
    return count;
}

std::optional<Progress> ReadProgress(sqlite3* db, Millis now, std::string* error, size_t dayCount) {
    Progress progress;
    const int64_t today = LocalDay(now);
    // The exclusive upper bound of the day queries and the week's count, which keeps answers
    // stamped after today out of them.
    const Millis tomorrow = LocalDayStart(today + 1);

    // The practice days, latest first: at least the series' length, and as far back as the
    // run of days in a row goes.
    std::vector<int64_t> days;
    {
        Statement latest(db, "SELECT max(asked_ms) FROM answers WHERE asked_ms < ?");
        if (!latest.ok()) return Fail(latest, error), std::nullopt;
        Millis before = tomorrow;
        bool streakGoesOn = true;
        for (;;) {
            latest.Reset();
            latest.Bind(1, before);
            if (!latest.Step()) {
                if (latest.failed()) return Fail(latest, error), std::nullopt;
                break;
            }
            // max() without GROUP BY yields one row even when nothing matches, so a NULL, not a
            // missing row, marks the end of the history.
            if (latest.IsNull(0)) break;
            const int64_t day = LocalDay(latest.Int(0));
            // Once false it stays false. The latest day must be today or yesterday, and a later
            // one found must be exactly one day before its predecessor.
            streakGoesOn =
                streakGoesOn && (days.empty() ? day >= today - 1 : day == days.back() - 1);
            days.push_back(day);
            // Stops when there are enough days and the run has broken. With dayCount 14 and a run
            // of 40 days, it reads on to the first day beyond the gap.
            if (days.size() >= std::max<size_t>(dayCount, 1) && !streakGoesOn) break;
            // Jumps to the start of the day just found, skipping its other answers. The `before -
            // 1` makes the bound shrink on each round, so the loop ends even if that start is not
            // earlier.
            before = std::min(before - 1, LocalDayStart(day));
        }
    }
    progress.figures.daysInARow = DaysInARow(days, today);

    // The column order is what readAnswers reads by index; change both together.
    const char* kAnswerColumns =
        "SELECT asked_ms, session_id, operation, correct, given IS NOT NULL, seconds FROM answers ";
    // Appends to `out` without clearing it, which the sessions below rely on to gather several of
    // them in one list.
    auto readAnswers = [&](Statement& s, std::vector<TimedAnswer>& out) {
        while (s.Step())
            out.push_back({s.Int(0), s.Int(1), static_cast<int32_t>(s.Int(2)), s.Int(3) != 0,
                           s.Int(4) != 0, s.Real(5)});
        // Step returns false at the end of the rows and on an error alike; failed() tells them
        // apart.
        return !s.failed();
    };

    if (!days.empty()) {
        // `days` may be longer than the series because of the run, so the range starts at the last
        // day the series shows, not the last one found.
        const size_t oldest = std::min(days.size(), std::max<size_t>(dayCount, 1)) - 1;
        Statement range(db, (std::string(kAnswerColumns) +
                             "WHERE asked_ms >= ? AND asked_ms < ? ORDER BY asked_ms, id")
                                .c_str());
        if (!range.ok()) return Fail(range, error), std::nullopt;
        range.Bind(1, LocalDayStart(days[oldest])).Bind(2, tomorrow);
        std::vector<TimedAnswer> answers;
        if (!readAnswers(range, answers)) return Fail(range, error), std::nullopt;
        progress.days = BuildSeries(answers, Grouping::Days, std::max<size_t>(dayCount, 1));
    }

    {
        // Sessions without answers are filtered out here, so they do not use up places in the
        // limit.
        Statement recent(db,
                         "SELECT s.id FROM sessions s WHERE EXISTS (SELECT 1 FROM answers a WHERE "
                         "a.session_id = s.id) "
                         "ORDER BY s.started_ms DESC, s.id DESC LIMIT ?");
        Statement ofSession(
            db,
            (std::string(kAnswerColumns) + "WHERE session_id = ? ORDER BY asked_ms, id").c_str());
        if (!recent.ok()) return Fail(recent, error), std::nullopt;
        if (!ofSession.ok()) return Fail(ofSession, error), std::nullopt;
        recent.Bind(1, static_cast<int64_t>(kSeriesLength));
        std::vector<int64_t> ids;
        while (recent.Step()) ids.push_back(recent.Int(0));
        if (recent.failed()) return Fail(recent, error), std::nullopt;
        std::vector<TimedAnswer> answers;
        // The ids are latest first; walking them backwards adds the oldest session first, and the
        // stable sort keeps that order where first answers tie.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it) {
            ofSession.Reset();
            ofSession.Bind(1, *it);
            if (!readAnswers(ofSession, answers)) return Fail(ofSession, error), std::nullopt;
        }
        progress.sessions = BuildSeries(answers, Grouping::Sessions);
    }

    {
        Statement games(db,
                        "SELECT id, started_ms, score, coalesce(level, 0) FROM sessions "
                        "WHERE kind = 'game' AND completed = 1 AND score IS NOT NULL "
                        "ORDER BY started_ms DESC, id DESC LIMIT ?");
        if (!games.ok()) return Fail(games, error), std::nullopt;
        games.Bind(1, static_cast<int64_t>(kSeriesLength));
        while (games.Step())
            progress.games.push_back({games.Int(0), games.Int(1),
                                      static_cast<int32_t>(games.Int(2)),
                                      static_cast<int32_t>(games.Int(3))});
        if (games.failed()) return Fail(games, error), std::nullopt;
        // The query takes the latest games by sorting downwards; reversing puts them oldest first,
        // as in the other series.
        std::reverse(progress.games.begin(), progress.games.end());
    }

    {
        Statement week(db, "SELECT count(*) FROM answers WHERE asked_ms >= ? AND asked_ms < ?");
        if (!week.ok()) return Fail(week, error), std::nullopt;
        // Today and the six days before it: seven local days, not a calendar week.
        week.Bind(1, LocalDayStart(today - 6)).Bind(2, tomorrow);
        if (week.Step()) progress.figures.thisWeek = week.Int(0);
        if (week.failed()) return Fail(week, error), std::nullopt;

        // sum() over no rows is NULL, hence the coalesce to 0.
        Statement all(db, "SELECT coalesce(sum(answered), 0) FROM answer_totals");
        if (!all.ok()) return Fail(all, error), std::nullopt;
        if (all.Step()) progress.figures.inAll = all.Int(0);
        if (all.failed()) return Fail(all, error), std::nullopt;

        // Looks at all completed games, not just the listed ones. The two maxima are independent
        // and may come from different games; with no game both are NULL and the figures keep their
        // initial values.
        Statement best(db,
                       "SELECT max(score), max(level) FROM sessions "
                       "WHERE kind = 'game' AND completed = 1 AND score IS NOT NULL");
        if (!best.ok()) return Fail(best, error), std::nullopt;
        if (best.Step()) {
            if (!best.IsNull(0)) progress.figures.bestScore = static_cast<int32_t>(best.Int(0));
            if (!best.IsNull(1)) progress.figures.bestLevel = static_cast<int32_t>(best.Int(1));
        }
        if (best.failed()) return Fail(best, error), std::nullopt;
    }
    return progress;
}

}  // namespace numerate::history
