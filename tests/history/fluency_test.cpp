// Fact fluency, the Leitner boxes and the practice drill's choice, on a clock the test sets
// and on histories written through the store.
#include "history/fluency.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "core/operation_id.h"
#include "history/reports.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

using history::FactAnswer;
using history::FactState;
using history::Millis;

constexpr Millis kT0 = 1798113600000;  // 2026-12-24T12:00:00Z
constexpr Millis kMinute = 60'000;
constexpr Millis kDay = 86'400'000;

// A history of answers one minute apart from kT0, written as letters: G good (right in 1 s),
// E right in exactly the fluency time, S right but slow (4 s), W wrong, T timed out.
std::vector<FactAnswer> History(const std::string& letters) {
    std::vector<FactAnswer> out;
    Millis t = kT0;
    for (char c : letters) {
        FactAnswer a;
        a.asked = t;
        t += kMinute;
        a.correct = c == 'G' || c == 'E' || c == 'S';
        if (c == 'G') a.seconds = 1.0;
        if (c == 'E') a.seconds = 3.0;
        if (c == 'S') a.seconds = 4.0;
        if (c == 'W') a.seconds = 1.5;
        out.push_back(a);
    }
    return out;
}

TEST(Fluency, StatesAndBoxesOfAFactsRecentAnswers) {
    struct Case {
        const char* answers;
        FactState state;
        int box;
    };
    const Case cases[] = {
        {"", FactState::New, -1},          {"G", FactState::Learning, 1},
        {"GG", FactState::Learning, 2},    {"GGG", FactState::Fluent, 3},
        {"EEE", FactState::Fluent, 3},     {"GGS", FactState::Learning, 0},
        {"GGGW", FactState::Slipping, 0},  {"GGGS", FactState::Slipping, 0},
        {"GGGT", FactState::Slipping, 0},  {"GGGWW", FactState::Learning, 0},
        {"GGGWG", FactState::Learning, 1}, {"WGGG", FactState::Fluent, 3},
        {"GGGGG", FactState::Fluent, 5},   {"W", FactState::Learning, 0},
        {"T", FactState::Learning, 0},     {"SSS", FactState::Learning, 0},
        {"GGWGGG", FactState::Fluent, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answers);
        const auto h = History(c.answers);
        const history::FactStatus s = history::Evaluate(h, history::kDefaultFluencySeconds);
        EXPECT_EQ(s.state, c.state);
        EXPECT_EQ(s.box, c.box);
    }
    // The fluency time is a setting: 4 s answers are fluent with 5 s, and 3 s ones not with 2 s.
    EXPECT_EQ(history::Evaluate(History("SSS"), 5.0).state, FactState::Fluent);
    EXPECT_EQ(history::Evaluate(History("EEE"), 2.0).state, FactState::Learning);
    // Six good answers stay in the top box: only the last five are ever read.
    EXPECT_EQ(history::Evaluate(History("GGGGGG"), 3.0).box, 5);
}

TEST(Fluency, EachBoxIsDueItsIntervalAfterTheLastAnswer) {
    const Millis intervals[] = {0, 10 * kMinute, kDay, 3 * kDay, 7 * kDay, 21 * kDay};
    for (int box = 0; box <= 5; ++box) {
        SCOPED_TRACE(box);
        const std::string letters = "W" + std::string(static_cast<size_t>(box), 'G');
        const auto h = History(letters);
        const history::FactStatus s = history::Evaluate(h, 3.0);
        EXPECT_EQ(s.box, box);
        EXPECT_EQ(s.lastAsked, h.back().asked);
        EXPECT_EQ(s.due, h.back().asked + intervals[box]);
    }
    // A wrong answer from the top box drops to box 0, due at once.
    const auto h = History("GGGGGW");
    EXPECT_EQ(history::Evaluate(h, 3.0).box, 0);
    EXPECT_EQ(history::Evaluate(h, 3.0).due, h.back().asked);
}

// ---- Histories in the database --------------------------------------------------------------

class FluencyDb : public ::testing::Test {
protected:
    void SetUp() override {
        store =
            history::HistoryStore::Open(dir.File("history.sqlite3"), history::OpenMode::Game).store;
        ASSERT_TRUE(store);
    }
    // Writes answers to one fact in a session of the given kind.
    void Answers(core::DrillKind kind, int op, int x, int y, const std::string& letters,
                 bool typed) {
        std::string e;
        const int64_t id = store->BeginSession({kind, 1u << (op - 1), 0}, kT0, &e);
        const auto [left, right] = history::FactOperands(op, x, y);
        for (const FactAnswer& a : History(letters)) {
            core::AnswerChecked c;
            c.operationId = op;
            c.left = left;
            c.right = right;
            c.result = op == 1   ? left + right
                       : op == 2 ? left - right
                       : op == 3 ? left * right
                                 : left / right;
            c.correct = a.correct;
            if (a.seconds) c.given = a.correct ? c.result : c.result + 1;
            c.seconds = static_cast<float>(a.seconds.value_or(10.0));
            c.typed = typed;
            ASSERT_TRUE(store->AddAnswer(id, c, a.asked + offset, &e)) << e;
        }
        offset += 100 * kMinute;
    }
    TempDir dir;
    std::unique_ptr<history::HistoryStore> store;
    Millis offset = 0;
};

TEST_F(FluencyDb, EveryAnswerToAFactCountsWhateverTheDrillOrInput) {
    // 7 x 8 only ever answered in timed games, by answer buttons.
    Answers(core::DrillKind::TimedGame, core::kMultiplication, 7, 8, "GGG", false);
    // 6 x 6 fluent in a learn drill, then missed in a game: slipping.
    Answers(core::DrillKind::LearnDrill, core::kMultiplication, 6, 6, "GGG", true);
    Answers(core::DrillKind::TimedGame, core::kMultiplication, 6, 6, "W", false);
    // 3 x 9 right but slow, typed.
    Answers(core::DrillKind::TableDrill, core::kMultiplication, 3, 9, "SSGG", true);
    // Not a basic fact, and a fact of another operation: neither counts here.
    Answers(core::DrillKind::LearnDrill, core::kAddition, 7, 8, "GGG", true);
    // (4 x 5) / 5 is the division fact 4, 5.
    Answers(core::DrillKind::LearnDrill, core::kDivision, 4, 5, "GGG", true);

    std::string error;
    auto mult = history::ReadFluency(store->db(), core::kMultiplication, 3.0, &error);
    ASSERT_TRUE(mult) << error;
    auto state = [&](const history::OperationFluency& f, int x, int y) {
        return f.facts[static_cast<size_t>(history::FactIndex(x, y))].state;
    };
    EXPECT_EQ(state(*mult, 7, 8), FactState::Fluent);
    EXPECT_EQ(state(*mult, 8, 7), FactState::New);  // 8 x 7 is a fact of its own
    EXPECT_EQ(state(*mult, 6, 6), FactState::Slipping);
    EXPECT_EQ(state(*mult, 3, 9), FactState::Learning);
    EXPECT_EQ(mult->Score(), 1);
    EXPECT_EQ(mult->facts[static_cast<size_t>(history::FactIndex(3, 9))].box, 2);
    auto div = history::ReadFluency(store->db(), core::kDivision, 3.0, &error);
    EXPECT_EQ(state(*div, 4, 5), FactState::Fluent);
    EXPECT_EQ(div->Score(), 1);
    auto add = history::ReadFluency(store->db(), core::kAddition, 3.0, &error);
    EXPECT_EQ(add->Score(), 1);
    // With a 5 s fluency time the slow answers count too.
    EXPECT_EQ(state(*history::ReadFluency(store->db(), core::kMultiplication, 5.0, &error), 3, 9),
              FactState::Fluent);

    auto detail = history::ReadFactDetail(store->db(), core::kMultiplication, 6, 6, &error);
    ASSERT_TRUE(detail) << error;
    EXPECT_EQ(detail->answered, 4);
    EXPECT_EQ(detail->right, 3);
    EXPECT_EQ(detail->medianSeconds, 1.0);
    EXPECT_EQ(detail->lastAsked, kT0 + 200 * kMinute);  // the game's answer, the third session
}

// ---- The choice -------------------------------------------------------------------------------

history::OperationFluency Fluency(const std::vector<std::pair<int, std::string>>& facts) {
    history::OperationFluency f;
    f.operationId = core::kMultiplication;
    for (const auto& [index, letters] : facts) {
        f.recent[static_cast<size_t>(index)] = History(letters);
        f.facts[static_cast<size_t>(index)] =
            history::Evaluate(f.recent[static_cast<size_t>(index)], 3.0);
    }
    return f;
}

FactAnswer At(Millis t, bool good) {
    return FactAnswer{t, good, good ? 1.0 : 2.0};
}

TEST(PracticeChoice, DueFactsComeFirstLowestBoxThenLongestOverdue) {
    const int a = history::FactIndex(7, 8), b = history::FactIndex(6, 7),
              c = history::FactIndex(9, 4);
    // a: box 1 (due ten minutes after its answer); b and c: box 0, c missed earlier than b.
    history::PracticeChooser chooser(Fluency({{a, "WG"}, {b, "GGGGW"}, {c, "W"}}), 3.0,
                                     [] { return 4; });
    const Millis now = kT0 + kDay;
    EXPECT_EQ(chooser.Next(now), c);  // box 0, overdue since kT0
    chooser.Answered(c, At(now, true));
    EXPECT_EQ(chooser.Next(now), b);  // box 0, overdue since kT0 + 4 min
    chooser.Answered(b, At(now, true));
    EXPECT_EQ(chooser.Next(now), a);  // box 1
    chooser.Answered(a, At(now, true));
    // Nothing is due now: the new facts follow, the easiest first.
    EXPECT_EQ(chooser.Next(now), history::NewFactOrder()[0]);
}

TEST(PracticeChoice, NewFactsInOrderOfDifficultyAndNeverTheSameTwiceInARow) {
    const auto& order = history::NewFactOrder();
    std::set<int> seen(order.begin(), order.end());
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(order[0], history::FactIndex(1, 1));
    // Every fact with an operand of 1, 2, 5 or 10 comes before every other one, smaller first.
    auto easy = [](int i) {
        const int x = i / 10 + 1, y = i % 10 + 1;
        for (int v : {1, 2, 5, 10})
            if (x == v || y == v) return true;
        return false;
    };
    const auto firstHard =
        std::find_if(order.begin(), order.end(), [&](int i) { return !easy(i); });
    EXPECT_EQ(firstHard - order.begin(), 64);
    EXPECT_EQ(*firstHard, history::FactIndex(3, 3));
    EXPECT_TRUE(std::all_of(firstHard, order.end(), [&](int i) { return !easy(i); }));

    // A drill from nothing asks the new facts in that order, each answered right.
    history::PracticeChooser chooser(Fluency({}), 3.0, [] { return 4; });
    Millis now = kT0;
    for (int k = 0; k < 20; ++k) {
        const int fact = chooser.Next(now);
        EXPECT_EQ(fact, order[static_cast<size_t>(k)]) << k;
        chooser.Answered(fact, At(now, true));
        now += 5000;
    }
    // One fact left to ask, due over and over: it still never comes twice in a row.
    history::OperationFluency allFluent;
    for (int i = 0; i < 100; ++i) {
        allFluent.recent[static_cast<size_t>(i)] = History("GGGGG");
        allFluent.facts[static_cast<size_t>(i)] =
            history::Evaluate(allFluent.recent[static_cast<size_t>(i)], 3.0);
    }
    const int weak = history::FactIndex(4, 4);
    allFluent.recent[static_cast<size_t>(weak)] = History("W");
    allFluent.facts[static_cast<size_t>(weak)] =
        history::Evaluate(allFluent.recent[static_cast<size_t>(weak)], 3.0);
    history::PracticeChooser one(allFluent, 3.0, [] { return 3; });
    int previous = -1;
    for (int k = 0; k < 30; ++k) {
        const int fact = one.Next(kT0 + kDay);
        EXPECT_NE(fact, previous) << k;
        one.Answered(fact, At(kT0 + kDay, fact != weak));  // the weak one is always missed
        previous = fact;
    }
}

TEST(PracticeChoice, AMissedFactComesBackThreeToFiveProblemsLaterOnce) {
    for (int gap : {3, 4, 5}) {
        SCOPED_TRACE(gap);
        history::PracticeChooser chooser(Fluency({}), 3.0, [gap] { return gap; });
        std::vector<int> asked;
        for (int k = 1; k <= 12; ++k) {
            const int fact = chooser.Next(kT0);
            asked.push_back(fact);
            // The first problem is missed, and missed again when it comes back.
            chooser.Answered(fact, At(kT0, fact != asked[0]));
        }
        const int missed = asked[0];
        std::vector<int> at;
        for (size_t k = 0; k < asked.size(); ++k)
            if (asked[k] == missed) at.push_back(static_cast<int>(k) + 1);
        ASSERT_GE(at.size(), 2u);
        EXPECT_EQ(at[1], 1 + gap);
        // Missed again, it has had its comeback: it is back as a due fact of box 0 at once
        // (after one other problem), not held for another three to five.
        ASSERT_GE(at.size(), 3u);
        EXPECT_EQ(at[2], at[1] + 2);
    }
}

TEST(PracticeChoice, WithNothingDueOrNewTheSlowestFluentFactsComeFirst) {
    history::OperationFluency f;
    for (int i = 0; i < 100; ++i) {
        // All fluent, answered an hour ago in box 3 (due in three days); i-th fact a bit slower.
        std::vector<FactAnswer> h = History("WGGG");
        for (FactAnswer& a : h) a.seconds = a.correct ? 1.0 + i * 0.01 : 2.0;
        f.recent[static_cast<size_t>(i)] = h;
        f.facts[static_cast<size_t>(i)] = history::Evaluate(h, 3.0);
    }
    history::PracticeChooser chooser(f, 3.0, [] { return 4; });
    const Millis now = kT0 + 60 * kMinute;
    for (int k = 0; k < 5; ++k) {
        const int fact = chooser.Next(now);
        EXPECT_EQ(fact, 99 - k);
        // Answered faster now, it is no longer among the slowest.
        chooser.Answered(fact, FactAnswer{now, true, 0.5});
    }
    EXPECT_TRUE(chooser.BecameFluent().empty());
    EXPECT_TRUE(chooser.Slipped().empty());
}

TEST(PracticeChoice, TheDrillsSummaryNamesFactsThatBecameFluentAndThatSlipped) {
    const int a = history::FactIndex(2, 3), b = history::FactIndex(8, 8);
    history::PracticeChooser chooser(Fluency({{a, "GG"}, {b, "GGG"}}), 3.0, [] { return 4; });
    chooser.Answered(a, At(kT0 + kDay, true));
    chooser.Answered(b, At(kT0 + kDay, false));
    EXPECT_EQ(chooser.BecameFluent(), std::vector<int>{a});
    EXPECT_EQ(chooser.Slipped(), std::vector<int>{b});
    EXPECT_EQ(chooser.fluency().facts[static_cast<size_t>(b)].state, FactState::Slipping);
    EXPECT_EQ(chooser.fluency().facts[static_cast<size_t>(a)].box, 3);
}

}  // namespace
}  // namespace numerate::testing
