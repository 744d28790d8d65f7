// The view over time in the real scene: a game played through the scene shows in its
// figures and charts; a fixture history lays out points inside their plots in date order,
// lines that never bridge a gap, scales and grid lines that hold every point; the empty
// state; days and sessions; dates in the language in use.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "engine/stroke.h"
#include "engine/time.h"
#include "history/history_recorder.h"
#include "history/history_store.h"
#include "i18n/language.h"
#include "scene/over_time_charts.h"
#include "tests/drill/drill_fixture.h"
#include "tests/history/history_db.h"

namespace numerate::testing {
namespace {

using core::View;
using history::Millis;
using scene::OverTimeCharts;

// Writes answer histories into the store of a running scene, or plays a game there, then opens the
// view over time and compares what is drawn with the data the charts say they show. The fixture
// pins the time zone and the history's clock before the scene starts, so that days and dates do
// not depend on the machine. Tests that need data fill the history first and open the view
// afterwards. Expected values come from shown(), drawn ones from the discs, line segments, grid
// lines and labels.
constexpr Millis kDay = 86'400'000;
constexpr Millis kNow = 1798113600000;  // 2026-12-24T12:00:00Z

class OverTimeScene : public DrillFixture {
protected:
    void SetUp() override {
        // Sessions are grouped by local calendar day, so the zone must be fixed before the scene
        // exists; tzset makes the C library take up the changed variable.
        setenv("TZ", "UTC0", 1);
        tzset();
        // The history's clock starts at kNow and advances with engine time: 40 seconds into the
        // scene it reads kNow + 40000. Played games therefore get dates near those the tests write
        // by hand.
        history::SetClock(
            [] { return kNow + static_cast<Millis>(platform::Time::timeAsDouble() * 1000.0); });
        DrillFixture::SetUp();
    }
    void TearDown() override {
        history::SetClock({});
        unsetenv("TZ");
        tzset();
    }

    history::HistoryStore& Store() {
        auto* recorder = scene().FindComponent<history::HistoryRecorder>();
        EXPECT_TRUE(recorder && recorder->store());
        return *recorder->store();
    }
    OverTimeCharts& Charts() { return Get<OverTimeCharts>("Canvas/Views/OverTime/Charts"); }

    // A session at `at` of `n` answers per operation in `ops`, `right` of each right, a
    // second per answer; a timed game when it has a score.
    void Session(Millis at, std::initializer_list<int> ops, int n, int right,
                 std::optional<int> score = {}) {
        std::string error;
        core::DrillStarted started;
        // The presence of a score decides the kind, not its value: a score of 0 still makes a
        // timed game.
        started.kind = score ? core::DrillKind::TimedGame : core::DrillKind::LearnDrill;
        const int64_t id = Store().BeginSession(started, at, &error);
        // A failed ASSERT in this helper leaves only the helper; the calling test goes on with the
        // history as far as it was written.
        ASSERT_GT(id, 0) << error;
        // One running time for all operations keeps the answers in order: two operations of 6
        // answers end at `at` + 12 s, and the session at `at` + 13 s.
        Millis t = at;
        for (int op : ops)
            for (int i = 0; i < n; ++i) {
                core::AnswerChecked a;
                a.operationId = op;
                a.left = 3;
                a.right = 2;
                // Results for the operands 3 and 2: 5, 1 and 6 for operations 1 to 3, and 1, the
                // whole quotient, for operation 4.
                a.result = op == 1 ? 5 : op == 2 ? 1 : op == 3 ? 6 : 1;
                // The first `right` answers of each operation are the right ones; the wrong ones
                // follow, each off by one.
                a.correct = i < right;
                a.given = a.correct ? a.result : a.result + 1;
                // The seconds grow with the index, from 1.0 to 2.25 for six answers, and are
                // independent of the one-second spacing of the timestamps.
                a.seconds = 1.0f + 0.25f * static_cast<float>(i);
                ASSERT_TRUE(Store().AddAnswer(id, a, t += 1000, &error)) << error;
            }
        core::DrillEnded ended;
        ended.kind = started.kind;
        ended.completed = true;
        ended.score = score.value_or(0);
        // Whole-number division: a score of 95 gives level 5, no score gives level 1.
        ended.level = 1 + score.value_or(0) / 20;
        ASSERT_TRUE(Store().EndSession(id, ended, t + 1000, &error)) << error;
    }

    // 40 practice days, every other calendar day, with a few short days that leave gaps.
    void FixtureHistory() {
        for (int d = 0; d < 40; ++d) {
            // Oldest first, at 09:00 UTC: d = 0 lies 79 days before kNow's date and d = 39 one day
            // before it, on 23 December, the last date the language test expects.
            const Millis at = kNow - (79 - 2 * d) * kDay - 3 * 3'600'000;
            const int n = d % 7 == 3 ? 4 : 6;  // too few answers on every seventh day
            Session(at, {1, 2}, n, n - d % 3);
            // Operations 3 and 4 run short on other days than 1 and 2, so the gaps of the four
            // series do not all coincide.
            const int m = d % 5 == 1 ? 3 : 6;
            // The number right falls by d % 4 and can reach none: d = 11 has m = 3 and 3 wrong.
            // Odd days carry a score of 10 + (7 * d) % 90, which makes 20 timed games; even days
            // are drills without one.
            Session(at + 3'600'000, {3, 4}, m, m - d % 4 > 0 ? m - d % 4 : 0,
                    d % 2 ? std::optional<int>(10 + 7 * d % 90) : std::nullopt);
        }
    }

    // Discs without a point are inactive. The order of the series is kept, so the k-th active disc
    // can be matched with the k-th value present.
    std::vector<platform::GameObject*> ActiveDiscs(const OverTimeCharts::Series& s) {
        std::vector<platform::GameObject*> out;
        for (platform::Image* disc : s.discs)
            if (disc->gameObject().activeSelf()) out.push_back(&disc->gameObject());
        return out;
    }
};

TEST_F(OverTimeScene, AnEmptyHistorySaysWhatToDo) {
    // Reached from the fluency view's corner; back leads there again, then home.
    Open(View::Progress);
    Click("Canvas/Views/Progress/OverTime");
    Settle();
    ASSERT_EQ(ui::MenuController::Instance()->currentView, View::OverTime);
    EXPECT_FALSE(Object("Canvas/Views/OverTime/Charts").activeSelf());
    auto& note = Get<platform::TextLabel>("Canvas/Views/OverTime/Empty");
    EXPECT_TRUE(note.gameObject().activeInHierarchy());
    EXPECT_EQ(note.text(), "Play a game to see your progress here");
    for (View expected : {View::Progress, View::MenuMain}) {
        // The first Escape must lead to the fluency view and the second to the menu, so the loop's
        // order is the way back.
        drive.Key(platform::Key::Escape);
        Seconds(0.5f);
        EXPECT_EQ(ui::MenuController::Instance()->currentView, expected);
    }
}

TEST_F(OverTimeScene, AHistoryThatCannotBeReadIsLoggedAndShowsAsEmpty) {
    Session(kNow - 3'600'000, {1}, 6, 6);
    {
        // A second connection drops the table behind the running game; the block closes it before
        // the view reads.
        Db raw(dataDir.File("history.sqlite3"));
        raw.Exec("DROP TABLE answer_totals");
    }
    Open(View::OverTime);
    EXPECT_TRUE(Object("Canvas/Views/OverTime/Empty").activeInHierarchy());
    // Counted before the view is opened again, so exactly one line is expected from the first
    // opening.
    size_t lines = 0;
    for (const std::string& line : log.texts())
        lines += line.find("Over time: the history cannot be read") != std::string::npos;
    EXPECT_EQ(lines, 1u);
    // Back and there again: the view stays usable.
    Open(View::MenuMain);
    Open(View::OverTime);
    EXPECT_EQ(ui::MenuController::Instance()->currentView, View::OverTime);
}

TEST_F(OverTimeScene, AGamePlayedShowsInTheFiguresAndCharts) {
    StartGameFromMenu();
    int answered = 0;
    for (bool right : {true, true, false, true, true, true}) {
        Seconds(0.4f);
        PressAnswer(right ? RightButton() : WrongButton());
        ++answered;
    }
    Seconds(40);  // the bar runs out; the statistics follow
    ASSERT_EQ(ui::MenuController::Instance()->currentView, View::Statistics);
    // Taken while the statistics are showing, before the next view opens, to compare with the
    // figure and the best label.
    const int score = gc().score;
    Open(View::OverTime);
    ASSERT_TRUE(Object("Canvas/Views/OverTime/Charts").activeSelf());
    OverTimeCharts& charts = Charts();
    // The history counts every judged problem, the time-out at the end included.
    const int64_t judged = charts.shown().figures.inAll;
    EXPECT_GE(judged, answered);
    EXPECT_EQ(charts.figures[0]->text(), "1");
    EXPECT_EQ(charts.figures[1]->text(), std::to_string(judged));
    EXPECT_EQ(charts.figures[2]->text(), std::to_string(judged));
    EXPECT_EQ(charts.figures[3]->text(), std::to_string(score));
    ASSERT_EQ(ActiveDiscs(charts.scores.series[0]).size(), 1u);
    EXPECT_TRUE(charts.bestRing->gameObject().activeSelf());
    EXPECT_EQ(charts.bestLabel->text(), std::to_string(score));
}

TEST_F(OverTimeScene, PointsInsideThePlotInDateOrderAndLinesOnlyBetweenNeighbours) {
    FixtureHistory();
    Open(View::OverTime);
    OverTimeCharts& charts = Charts();
    for (history::Grouping grouping : {history::Grouping::Days, history::Grouping::Sessions}) {
        charts.SetGrouping(grouping);
        const auto& points =
            grouping == history::Grouping::Days ? charts.shown().days : charts.shown().sessions;
        // The fixture has 40 days and 80 sessions; both groupings are cut to 30 points.
        ASSERT_EQ(points.size(), 30u);
        for (OverTimeCharts::Chart* chart : {&charts.accuracy, &charts.speed}) {
            const bool time = chart == &charts.speed;
            const platform::Rect plot = chart->plot->rect().CanvasRect();
            for (size_t op = 0; op < 4; ++op) {
                SCOPED_TRACE(::testing::Message()
                             << (time ? "speed" : "accuracy") << " op " << op + 1);
                std::vector<double> values;
                size_t neighbours = 0;
                for (size_t i = 0; i < points.size(); ++i) {
                    const auto v = time ? points[i].medianSeconds[op] : points[i].accuracy[op];
                    if (v) values.push_back(*v);
                    const auto prev =
                        i ? (time ? points[i - 1].medianSeconds[op] : points[i - 1].accuracy[op])
                          : std::optional<double>();
                    // Counts adjacent points that both have a value: value, value, gap, value
                    // makes one segment. By session, operations 1 and 2 alternate with 3 and 4, so
                    // no two neighbours share an operation and no line is expected.
                    neighbours += v && prev;
                }
                const auto discs = ActiveDiscs(chart->series[op]);
                // Must hold before the loop below, which uses one index for both lists.
                ASSERT_EQ(discs.size(), values.size());
                ASSERT_LT(values.size(), points.size());  // the short days leave gaps
                EXPECT_EQ(chart->series[op].line->segments.size(), neighbours);
                float lastX = -1e9f;
                for (size_t k = 0; k < discs.size(); ++k) {
                    const platform::Rect r = discs[k]->rect().CanvasRect();
                    EXPECT_TRUE(Inside(r, plot)) << k;
                    EXPECT_GT(r.x, lastX) << k;  // date order, left to right
                    lastX = r.x;
                    // The scale holds the value: the disc's height is its value on the axis.
                    const float y = scene::PlotY(chart->frame, chart->axis, values[k]);
                    EXPECT_NEAR(discs[k]->rect().anchoredPosition.y, y, 0.01f);
                }
                for (const auto& [a, b] : chart->series[op].line->segments) {
                    EXPECT_LT(a.x, b.x);
                    EXPECT_TRUE(chart->frame.rect.Contains(a) && chart->frame.rect.Contains(b));
                }
                EXPECT_LE(chart->axis.min, *std::min_element(values.begin(), values.end()));
                EXPECT_GE(chart->axis.max, *std::max_element(values.begin(), values.end()));
            }
            // Grid lines at round values, inside the plot, with their values beside them.
            int shown = 0;
            for (size_t i = 0; i < chart->grid.size(); ++i) {
                // Unused lines are skipped before the tick is read, since grid lines, labels and
                // ticks share the index i.
                if (!chart->grid[i]->gameObject().activeSelf()) continue;
                ++shown;
                const double tick = chart->axis.ticks[i];
                // remainder measures to the nearest multiple, so a tick just below one passes: 0.3
                // against a step of 0.1 gives about 0, where fmod would give almost 0.1.
                EXPECT_NEAR(std::remainder(tick, chart->axis.step), 0, 1e-9);
                EXPECT_TRUE(Inside(chart->grid[i]->rect().CanvasRect(), plot));
                EXPECT_EQ(chart->values[i]->text(), scene::AxisNumber(tick, time));
            }
            EXPECT_GE(shown, 3);
            EXPECT_LE(shown, 7);
        }
    }
    // The scores: the last 30 games in order, the best one ringed.
    const auto& games = charts.shown().games;
    ASSERT_EQ(games.size(), 20u);
    const auto discs = ActiveDiscs(charts.scores.series[0]);
    ASSERT_EQ(discs.size(), games.size());
    // The fixture's highest score is 95, from d = 25, and no other game equals it, so the choice
    // does not hang on how ties are broken.
    const size_t best = *history::BestGame(games);
    EXPECT_EQ(charts.bestRing->rect().anchoredPosition.x, discs[best]->rect().anchoredPosition.x);
    EXPECT_EQ(charts.bestRing->rect().anchoredPosition.y, discs[best]->rect().anchoredPosition.y);
    EXPECT_EQ(charts.bestLabel->text(), std::to_string(games[best].score));
    EXPECT_TRUE(
        Inside(charts.bestLabel->rect().CanvasRect(), charts.scores.plot->rect().CanvasRect()));
}

TEST_F(OverTimeScene, TheChoiceOfSessionsIsAToggleAndNeedsNoNewRead) {
    // 10:00 and 11:00 UTC on the same date: one point by day, two by session. Both have operation
    // 1, so the two sessions are joined by one segment.
    Session(kNow - 2 * 3'600'000, {1}, 6, 6);
    Session(kNow - 3'600'000, {1}, 6, 3);
    Open(View::OverTime);
    OverTimeCharts& charts = Charts();
    EXPECT_EQ(ActiveDiscs(charts.accuracy.series[0]).size(), 1u);  // one day
    Click("Canvas/Views/OverTime/Charts/Choice/Sessions");
    Frames(1);
    EXPECT_EQ(charts.grouping(), history::Grouping::Sessions);
    EXPECT_EQ(ActiveDiscs(charts.accuracy.series[0]).size(), 2u);
    EXPECT_EQ(charts.accuracy.series[0].line->segments.size(), 1u);
    Click("Canvas/Views/OverTime/Charts/Choice/Days");
    Frames(1);
    EXPECT_EQ(ActiveDiscs(charts.accuracy.series[0]).size(), 1u);
}

TEST_F(OverTimeScene, DatesAndNumbersInTheLanguageInUse) {
    FixtureHistory();
    struct Case {
        core::LanguageCode language;
        const char* lastDate;  // the latest practice day, 2026-12-23 (local)
        const char* half;      // 1.5 s
    } cases[] = {
        {core::LanguageCode::English, "23 Dec", "1.5"},
        {core::LanguageCode::German, "23. Dez.", "1,5"},
        {core::LanguageCode::French, "23\u00A0déc.", "1,5"},
        {core::LanguageCode::Russian, "23 дек.", "1,5"},
        {core::LanguageCode::Japanese, "12/23", "1.5"},
        {core::LanguageCode::Chinese, "12/23", "1.5"},
    };
    for (const Case& c : cases) {
        i18n::Language::instance->SetLanguage(c.language);
        Frames(1);
        // The view is left and opened again after each change of language, so its labels are
        // checked as a fresh opening writes them.
        Open(View::MenuMain);
        Open(View::OverTime);
        OverTimeCharts& charts = Charts();
        const platform::TextLabel* last = nullptr;
        // Keeps the last active label, which belongs to the latest date shown; inactive ones
        // further on are passed over.
        for (platform::TextLabel* date : charts.accuracy.dates)
            if (date->gameObject().activeSelf()) last = date;
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->text(), c.lastDate);
        EXPECT_EQ(scene::AxisNumber(1.5, true), c.half);
        // A whole number carries no decimals, whatever separator the language uses.
        EXPECT_EQ(scene::AxisNumber(2, true), "2");
    }
}

}  // namespace
}  // namespace numerate::testing
