// The series over time: days with gaps, the five-answer rule, sessions in place of days,
// local days in zones far from UTC and across clock changes, the figures and an empty
// history, from answers handed in and from a real database.
#include "history/progress.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "history/history_store.h"
#include "history/local_day.h"
#include "history/reports.h"
#include "tests/history/history_db.h"
#include "tests/history/zones.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

using history::Grouping;
using history::Millis;
using history::TimedAnswer;

constexpr Millis kHour = 3'600'000;
constexpr Millis kDay = history::kDayMillis;
constexpr Millis kNoon = 1798113600000;  // 2026-12-24T12:00:00Z

// n answers of one operation, a minute apart from `at`; the first `right` right; the last
// `timeouts` of them ran out of time.
void Add(std::vector<TimedAnswer>& out, Millis at, int op, int n, int right, int timeouts = 0,
         int64_t session = 1, double seconds = 2.0) {
    for (int i = 0; i < n; ++i)
        out.push_back({at + i * 60'000, session, op, i < right, i < n - timeouts, seconds + i});
}

TEST(LocalDayTest, DaysFollowTheZoneNotUtc) {
    // 09:30 and 10:30 UTC: one day in UTC, two days at UTC+14, the day before at UTC-11.
    const Millis early = kNoon - 2 * kHour - kHour / 2, late = kNoon - kHour - kHour / 2;
    const int64_t utcDay = kNoon / kDay;
    struct Case {
        const char* zone;
        int64_t earlyDay, lateDay;
    } cases[] = {
        {"UTC0", utcDay, utcDay},
        {"LINT-14", utcDay, utcDay + 1},
        {"SST11", utcDay - 1, utcDay - 1},
    };
    for (const Case& c : cases) {
        ZoneGuard zone(c.zone);
        EXPECT_EQ(history::LocalDay(early), c.earlyDay) << c.zone;
        EXPECT_EQ(history::LocalDay(late), c.lateDay) << c.zone;
        // A day's start is its own local midnight and the day before ends just ahead of it.
        const Millis start = history::LocalDayStart(c.lateDay);
        EXPECT_EQ(history::LocalDay(start), c.lateDay) << c.zone;
        EXPECT_EQ(history::LocalDay(start - 1), c.lateDay - 1) << c.zone;
    }
}

TEST(LocalDayTest, ClockChangesMakeDaysOf23And25Hours) {
    ZoneGuard zone("EST5EDT,M3.2.0,M11.1.0");
    const int64_t springDay = 20520;  // 2026-03-08, the clocks go forward
    const int64_t autumnDay = 20758;  // 2026-11-01, the clocks go back
    EXPECT_EQ(history::DateOfDay(springDay).month, 3);
    EXPECT_EQ(history::DateOfDay(autumnDay).day, 1);
    EXPECT_EQ(history::LocalDayStart(springDay + 1) - history::LocalDayStart(springDay),
              23 * kHour);
    EXPECT_EQ(history::LocalDayStart(autumnDay + 1) - history::LocalDayStart(autumnDay),
              25 * kHour);
    // Answers all through the long day fall into it, and the series sees one day.
    std::vector<TimedAnswer> answers;
    Add(answers, history::LocalDayStart(autumnDay), 1, 5, 5);
    Add(answers, history::LocalDayStart(autumnDay) + 24 * kHour + 10 * 60'000, 1, 5, 5);
    const auto series = history::BuildSeries(answers, Grouping::Days);
    ASSERT_EQ(series.size(), 1u);
    EXPECT_EQ(series[0].answered[0], 10);
}

TEST(LocalDayTest, EveryDayStartsAtItsFirstMidnightInZonesWithOddClocks) {
    const int64_t first = history::DayOfDate(2026, 1, 1), last = history::DayOfDate(2026, 12, 31);
    for (const OddZone& z : kOddZones) {
        SCOPED_TRACE(z.name);
        ZoneGuard zone(z.rule);
        for (int64_t day = first; day <= last; ++day) {
            const Millis start = history::LocalDayStart(day);
            ASSERT_EQ(history::LocalDay(start), day) << day;
            ASSERT_EQ(history::LocalDay(start - 1), day - 1) << day;
            // The clock shows midnight then, or the first time after a midnight it skipped.
            const std::time_t t = static_cast<std::time_t>(start / 1000);
            std::tm local{};
            localtime_r(&t, &local);
            ASSERT_LE(local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec, 3600) << day;
            const Millis next = history::LocalDayStart(day + 1);
            ASSERT_GE(next - start, 23 * kHour) << day;
            ASSERT_LE(next - start, 25 * kHour) << day;
        }
    }
}

TEST(LocalDayTest, AMidnightThatHappensTwiceBeginsTheDayAtTheFirstWhateverCameBefore) {
    ZoneGuard zone(kOddZones[0].rule);
    const int64_t day = history::DayOfDate(2026, 11, 1);
    const Millis firstMidnight = day * kDay + 4 * kHour;  // 00:00 summer time, UTC-4
    // The answer to the same question must not follow the question asked just before it.
    for (int64_t before : {day - 1, day + 1, day, day + 30, day - 200}) {
        history::LocalDayStart(before);
        EXPECT_EQ(history::LocalDayStart(day), firstMidnight) << before;
    }
    // Practice on 30 and 31 October, on 1 November at 00:30 before the clocks go back, and on
    // 2 November: four days in a row.
    TempDir dir;
    auto store = history::HistoryStore::Open(dir.File("h.sqlite3"), history::OpenMode::Game).store;
    ASSERT_TRUE(store);
    const Millis times[] = {history::DayOfDate(2026, 10, 30) * kDay + 16 * kHour,
                            history::DayOfDate(2026, 10, 31) * kDay + 16 * kHour,
                            firstMidnight + 30 * 60'000,
                            history::DayOfDate(2026, 11, 2) * kDay + 17 * kHour};
    std::string error;
    for (Millis at : times) {
        const int64_t id = store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, at, &error);
        core::AnswerChecked a;
        a.operationId = 1;
        a.left = 2;
        a.right = 3;
        a.result = 5;
        a.given = 5;
        a.correct = true;
        a.seconds = 2;
        ASSERT_TRUE(store->AddAnswer(id, a, at, &error)) << error;
    }
    const auto summary = history::Summarize(store->db(), std::nullopt, times[3] + kHour, &error);
    ASSERT_TRUE(summary) << error;
    EXPECT_EQ(summary->daysInARow, 4);
}

TEST(LocalDayTest, AYearPractisedDailyIsAYearInARowInZonesWithOddClocks) {
    // Practice at 00:30 and 23:30 local (the edges of the day) every day of 2026 and after.
    const int64_t first = history::DayOfDate(2026, 1, 1);
    constexpr int kDays = 400;
    for (const OddZone& z : kOddZones) {
        SCOPED_TRACE(z.name);
        ZoneGuard zone(z.rule);
        TempDir dir;
        auto store =
            history::HistoryStore::Open(dir.File("h.sqlite3"), history::OpenMode::Game).store;
        ASSERT_TRUE(store);
        std::string error;
        ASSERT_TRUE(store->Begin(&error)) << error;
        const int64_t id =
            store->BeginSession({core::DrillKind::LearnDrill, 1, 0}, first * kDay, &error);
        for (int64_t day = first; day < first + kDays; ++day) {
            const Millis start = history::LocalDayStart(day), end = history::LocalDayStart(day + 1);
            for (Millis at : {start + 30 * 60'000, end - 30 * 60'000}) {
                core::AnswerChecked a;
                a.operationId = 1;
                a.left = 2;
                a.right = 3;
                a.result = 5;
                a.given = 5;
                a.correct = true;
                a.seconds = 2;
                ASSERT_TRUE(store->AddAnswer(id, a, at, &error)) << error;
            }
        }
        ASSERT_TRUE(store->Commit(&error)) << error;
        const Millis now = history::LocalDayStart(first + kDays - 1) + 12 * kHour;
        const auto summary = history::Summarize(store->db(), std::nullopt, now, &error);
        ASSERT_TRUE(summary) << error;
        EXPECT_EQ(summary->daysInARow, kDays);
    }
}

TEST(SeriesTest, EmptyHistoryHasNoPoints) {
    EXPECT_TRUE(history::BuildSeries({}, Grouping::Days).empty());
    EXPECT_TRUE(history::BuildSeries({}, Grouping::Sessions).empty());
    EXPECT_FALSE(history::BestGame({}).has_value());
}

TEST(SeriesTest, OnePointPerPractisedDayWithTheFiveAnswerRule) {
    ZoneGuard zone("UTC0");
    const Millis day0 = (kNoon / kDay - 10) * kDay + 9 * kHour;
    std::vector<TimedAnswer> answers;
    Add(answers, day0, 1, 5, 4);                // addition: 5 answers, 80 %
    Add(answers, day0 + kHour, 3, 4, 4);        // multiplication: 4 answers, a gap
    Add(answers, day0 + 3 * kDay, 1, 6, 3, 1);  // three days later; one time-out among six
    Add(answers, day0 + 3 * kDay + kHour, 3, 10, 10);
    Add(answers, day0 + 7 * kDay, 2, 5, 0, 1);  // subtraction: 5 answered, only 4 given
    const auto series = history::BuildSeries(answers, Grouping::Days);
    ASSERT_EQ(series.size(), 3u);  // days without practice are no points at all
    EXPECT_EQ(series[0].key, day0 / kDay);
    EXPECT_EQ(series[1].key, day0 / kDay + 3);
    EXPECT_EQ(series[2].key, day0 / kDay + 7);

    EXPECT_DOUBLE_EQ(*series[0].accuracy[0], 80.0);
    EXPECT_DOUBLE_EQ(*series[0].medianSeconds[0], 4.0);  // 2, 3, 4, 5, 6 s
    EXPECT_FALSE(series[0].accuracy[2].has_value());
    EXPECT_FALSE(series[0].medianSeconds[2].has_value());
    EXPECT_EQ(series[0].answered[2], 4);
    EXPECT_FALSE(series[0].accuracy[1].has_value());  // no subtraction that day

    EXPECT_DOUBLE_EQ(*series[1].accuracy[0], 50.0);      // the time-out counts as wrong
    EXPECT_DOUBLE_EQ(*series[1].medianSeconds[0], 4.0);  // over the five given: 2 .. 6 s
    EXPECT_DOUBLE_EQ(*series[1].accuracy[2], 100.0);
    EXPECT_DOUBLE_EQ(*series[1].medianSeconds[2], 6.5);

    EXPECT_DOUBLE_EQ(*series[2].accuracy[1], 0.0);
    EXPECT_FALSE(series[2].medianSeconds[1].has_value());  // four answers given: too few
}

TEST(SeriesTest, KeepsTheLastThirtyPointsOldestFirst) {
    ZoneGuard zone("UTC0");
    std::vector<TimedAnswer> answers;
    for (int d = 0; d < 45; ++d)
        Add(answers, (kNoon / kDay - 60 + d) * kDay + kHour, 4, 5, 5, 0, d + 1);
    for (Grouping g : {Grouping::Days, Grouping::Sessions}) {
        const auto series = history::BuildSeries(answers, g);
        ASSERT_EQ(series.size(), 30u);
        EXPECT_EQ(series.front().start, answers[15 * 5].asked);
        EXPECT_EQ(series.back().start, answers.back().asked - 4 * 60'000);
        for (size_t i = 1; i < series.size(); ++i) EXPECT_LT(series[i - 1].start, series[i].start);
    }
}

TEST(SeriesTest, SessionsSplitADayAndJoinAcrossMidnight) {
    ZoneGuard zone("UTC0");
    const Millis morning = (kNoon / kDay) * kDay + 8 * kHour;
    std::vector<TimedAnswer> answers;
    Add(answers, morning, 1, 5, 5, 0, 7);  // two sessions on one day
    Add(answers, morning + kHour, 1, 5, 0, 0, 8);
    Add(answers, morning + 15 * kHour + 57 * 60'000, 2, 6, 6, 0, 9);  // 23:57 to 00:02
    const auto days = history::BuildSeries(answers, Grouping::Days);
    const auto sessions = history::BuildSeries(answers, Grouping::Sessions);
    ASSERT_EQ(days.size(), 2u);
    EXPECT_DOUBLE_EQ(*days[0].accuracy[0], 50.0);
    EXPECT_FALSE(days[0].accuracy[1].has_value());  // three of the six on each day
    ASSERT_EQ(sessions.size(), 3u);
    EXPECT_EQ(sessions[0].key, 7);
    EXPECT_DOUBLE_EQ(*sessions[0].accuracy[0], 100.0);
    EXPECT_DOUBLE_EQ(*sessions[1].accuracy[0], 0.0);
    EXPECT_DOUBLE_EQ(*sessions[2].accuracy[1], 100.0);
}

TEST(SeriesTest, DaysInARowAndTheBestGame) {
    const int64_t t = 20811;
    struct Case {
        std::vector<int64_t> days;
        int32_t expected;
    } cases[] = {
        {{}, 0},
        {{t}, 1},
        {{t - 1, t - 2}, 2},  // today not played yet: the run up to yesterday stands
        {{t - 2, t - 3}, 0},  // a day missed
        {{t, t - 1, t - 3}, 2},
        {{t + 1, t, t - 1}, 2},  // a day after today (a clock set back) does not count
    };
    for (const Case& c : cases)
        EXPECT_EQ(history::DaysInARow(c.days, t), c.expected) << c.days.size();

    const history::GameScore games[] = {{1, 0, 40, 2}, {2, 1, 75, 3}, {3, 2, 75, 4}, {4, 3, 10, 1}};
    EXPECT_EQ(history::BestGame(games), 1u);
}

// A database written through the store, with the clock set for every row.
class ProgressDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto opened =
            history::HistoryStore::Open(dir.File("history.sqlite3"), history::OpenMode::Game);
        ASSERT_TRUE(opened.store) << opened.message;
        store = std::move(opened.store);
    }
    void TearDown() override { history::SetClock({}); }

    // A session of `n` additions at `at`, `right` of them right; a game when score is given.
    void Session(Millis at, int n, int right, std::optional<int> score = {}, bool completed = true,
                 int level = 1) {
        std::string error;
        core::DrillStarted started;
        started.kind = score ? core::DrillKind::TimedGame : core::DrillKind::LearnDrill;
        started.operations = 1;
        const int64_t id = store->BeginSession(started, at, &error);
        ASSERT_GT(id, 0) << error;
        for (int i = 0; i < n; ++i) {
            core::AnswerChecked a;
            a.operationId = 1;
            a.left = 2;
            a.right = 3;
            a.result = 5;
            a.correct = i < right;
            a.given = a.correct ? 5 : 6;
            a.seconds = 1.5f;
            ASSERT_TRUE(store->AddAnswer(id, a, at + i * 1000, &error)) << error;
        }
        core::DrillEnded ended;
        ended.kind = started.kind;
        ended.completed = completed;
        ended.problems = n;
        ended.rightAnswers = right;
        ended.score = score.value_or(0);
        ended.level = level;
        ASSERT_TRUE(store->EndSession(id, ended, at + n * 1000, &error)) << error;
    }

    TempDir dir;
    std::unique_ptr<history::HistoryStore> store;
};

TEST_F(ProgressDbTest, EmptyHistoryReadsAsEmpty) {
    std::string error;
    const auto progress = history::ReadProgress(store->db(), kNoon, &error);
    ASSERT_TRUE(progress) << error;
    EXPECT_TRUE(progress->empty());
    EXPECT_TRUE(progress->sessions.empty());
    EXPECT_EQ(progress->figures.daysInARow, 0);
    EXPECT_EQ(progress->figures.inAll, 0);
    EXPECT_FALSE(progress->figures.bestScore.has_value());
}

TEST_F(ProgressDbTest, FiguresAndSeriesInTheLocalZone) {
    // At UTC+14 the evening sessions at 10:30 UTC are the next local day, today.
    ZoneGuard zone("LINT-14");
    const Millis morning = kNoon - 3 * kHour;                  // 09:00 UTC = 23:00 local, yesterday
    Session(morning - 9 * kDay, 10, 10);                       // an old day, outside the week
    Session(morning - kDay, 5, 4, 30, true, 2);                // the day before yesterday
    Session(morning, 5, 5, 50, true, 3);                       // yesterday
    Session(morning + kHour + kHour / 2, 6, 3, 90, false, 5);  // today, a game left early
    Session(morning + 2 * kHour, 4, 4);  // today, too few for a point of its own

    std::string error;
    const auto progress = history::ReadProgress(store->db(), kNoon, &error);
    ASSERT_TRUE(progress) << error;
    const history::ProgressFigures& f = progress->figures;
    EXPECT_EQ(f.daysInARow, 3);
    EXPECT_EQ(f.thisWeek, 20);
    EXPECT_EQ(f.inAll, 30);
    EXPECT_EQ(f.bestScore, 50);  // the game left early is no record
    EXPECT_EQ(f.bestLevel, 3);

    ASSERT_EQ(progress->days.size(), 4u);
    EXPECT_EQ(progress->days.back().key, history::LocalDay(kNoon));
    EXPECT_EQ(progress->days.back().answered[0], 10);
    EXPECT_DOUBLE_EQ(*progress->days.back().accuracy[0], 70.0);
    ASSERT_EQ(progress->sessions.size(), 5u);
    EXPECT_FALSE(progress->sessions.back().accuracy[0].has_value());
    ASSERT_EQ(progress->games.size(), 2u);
    EXPECT_EQ(progress->games[0].score, 30);
    EXPECT_EQ(progress->games[1].score, 50);
}

TEST_F(ProgressDbTest, ThirtyPractiseDaysOutOfManyAndALongRun) {
    ZoneGuard zone("SST11");
    for (int d = 0; d < 50; ++d)
        Session(kNoon - d * kDay, 5, 5, d < 35 ? std::optional<int>(d) : std::nullopt);
    std::string error;
    const auto progress = history::ReadProgress(store->db(), kNoon, &error);
    ASSERT_TRUE(progress) << error;
    EXPECT_EQ(progress->figures.daysInARow, 50);
    ASSERT_EQ(progress->days.size(), 30u);
    EXPECT_EQ(progress->days.front().key, history::LocalDay(kNoon) - 29);
    ASSERT_EQ(progress->games.size(), 30u);
    EXPECT_EQ(progress->games.front().score, 29);  // the latest 30 games, oldest first
    EXPECT_EQ(progress->games.back().score, 0);
}

TEST_F(ProgressDbTest, ABrokenDatabaseIsAnError) {
    testing::Db raw(store->path());
    raw.Exec("DROP TABLE answer_totals");
    std::string error;
    EXPECT_FALSE(history::ReadProgress(store->db(), kNoon, &error));
    EXPECT_NE(error.find("answer_totals"), std::string::npos) << error;
}

}  // namespace
}  // namespace numerate::testing
