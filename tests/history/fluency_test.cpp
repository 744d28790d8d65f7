// The memory model of a fact, the map's states built on it, and histories read back from the
// store; times on a clock the test sets.
#include "history/fluency.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/operation_id.h"
#include "history/memory_model.h"
#include "history/reports.h"
#include "tests/support/temp_dir.h"

namespace numerate::testing {
namespace {

using history::FactAnswer;
using history::FactState;
using history::Grade;
using history::Millis;

constexpr Millis kT0 = 1798113600000;  // 2026-12-24T12:00:00Z
constexpr Millis kMinute = 60'000;
constexpr Millis kDay = 86'400'000;

// Answers one minute apart from kT0, written as letters; '|' moves on to the same time the
// next day. F typed right in 1 s, G typed right in 2 s, E typed right in exactly 3 s, S right
// but slow (4 s), P an answer button picked right in 2 s, W wrong, T timed out.
std::vector<FactAnswer> History(const std::string& letters, Millis start = kT0) {
    std::vector<FactAnswer> out;
    Millis day = start, t = start;
    for (char c : letters) {
        if (c == '|') {
            day += kDay;
            t = day;
            continue;
        }
        FactAnswer a;
        a.asked = t;
        t += kMinute;
        a.correct = c != 'W' && c != 'T';
        a.typed = c != 'P';
        if (c == 'F') a.seconds = 1.0;
        if (c == 'G' || c == 'P') a.seconds = 2.0;
        if (c == 'E') a.seconds = 3.0;
        if (c == 'S') a.seconds = 4.0;
        if (c == 'W') a.seconds = 1.5;
        out.push_back(a);
    }
    return out;
}

// The time of the last answer of a history, plus `after`.
Millis After(const std::vector<FactAnswer>& h, Millis after) {
    return h.back().asked + after;
}

// ---- The model --------------------------------------------------------------------------------

TEST(MemoryModel, GradesFromCorrectnessTimeAndInput) {
    struct Case {
        char letter;
        double fluency;
        Grade grade;
    };
    const Case cases[] = {
        {'F', 3, Grade::Easy},  {'G', 3, Grade::Good},  {'E', 3, Grade::Good},
        {'S', 3, Grade::Slow},  {'S', 5, Grade::Good},  {'P', 3, Grade::Picked},
        {'W', 3, Grade::Again}, {'T', 3, Grade::Again}, {'G', 2, Grade::Good},
        {'E', 2, Grade::Slow},  {'P', 1, Grade::Slow},
    };
    for (const Case& c : cases)
        EXPECT_EQ(history::GradeOf(History(std::string(1, c.letter))[0], c.fluency), c.grade)
            << c.letter << " at " << c.fluency << " s";
}

TEST(MemoryModel, HandWorkedHistories) {
    // One good answer: the first stability and difficulty, and a 90 % chance after it.
    const auto one = history::Fold(History("G"), 3.0);
    EXPECT_NEAR(one.stability, 3.7145, 1e-9);
    EXPECT_NEAR(one.difficulty, 5.1618, 1e-9);
    EXPECT_NEAR(history::Retrievability(one, kT0), 1.0, 1e-12);
    EXPECT_NEAR(history::Retrievability(one, kT0 + static_cast<Millis>(3.7145 * kDay)), 0.9, 1e-6);
    EXPECT_NEAR(static_cast<double>(history::DueAt(one) - kT0) / kDay, 3.7145, 1e-6);

    // A second good answer four days on: worked by hand from the formulas.
    std::vector<FactAnswer> spaced = History("G");
    spaced.push_back(History("G", kT0 + 4 * kDay)[0]);
    const auto two = history::Fold(spaced, 3.0);
    EXPECT_NEAR(two.stability, 14.8081005, 1e-5);
    EXPECT_NEAR(two.difficulty, 5.1618, 1e-9);

    // Then a miss ten days later falls back to about three days.
    std::vector<FactAnswer> missed = spaced;
    missed.push_back(History("W", kT0 + 14 * kDay)[0]);
    EXPECT_NEAR(history::Fold(missed, 3.0).stability, 3.0018396, 1e-5);
}

TEST(MemoryModel, CrammedAnswersCountOnceAndSpacedOnesGrow) {
    const double once = history::Fold(History("G"), 3.0).stability;
    const double crammed = history::Fold(History("GGGGG"), 3.0).stability;
    const double spaced = history::Fold(History("G|G|G"), 3.0).stability;
    EXPECT_LT(crammed, once * 1.01);
    EXPECT_GT(spaced, 2 * once);
    // Recognition grows it less than recall; a slow answer and a miss never grow it.
    EXPECT_LT(history::Fold(History("G|P"), 3.0).stability,
              history::Fold(History("G|G"), 3.0).stability);
    for (const char* lapse : {"G|G|S", "G|G|W", "G|G|T"})
        EXPECT_LT(history::Fold(History(lapse), 3.0).stability,
                  history::Fold(History("G|G"), 3.0).stability)
            << lapse;
    // A slow answer keeps more than a wrong one.
    EXPECT_GT(history::Fold(History("G|G|S"), 3.0).stability,
              history::Fold(History("G|G|W"), 3.0).stability - 1e-12);
}

TEST(MemoryModel, TheChanceFallsWithTime) {
    const auto m = history::Fold(History("G|G"), 3.0);
    double before = 1.0;
    for (Millis t = 0; t <= 120 * kDay; t += 5 * kDay) {
        const double r = history::Retrievability(m, m.last + t);
        EXPECT_LE(r, before);
        EXPECT_GT(r, 0.0);
        before = r;
    }
    EXPECT_EQ(history::Retrievability(history::Memory{}, kT0), 0.0);
}

// ---- The map's states -------------------------------------------------------------------------

TEST(Fluency, StatesOfAFactsAnswers) {
    struct Case {
        const char* answers;
        Millis judgedAfter;  // after the last answer
        FactState state;
    };
    const Case cases[] = {
        {"", 0, FactState::New},
        // Three good answers in one sitting are not enough: one day of evidence.
        {"GGG", 0, FactState::Learning},
        {"FFFFF", 0, FactState::Learning},
        // Good on two days, the chance a day on still high: fluent.
        {"F|F", 0, FactState::Fluent},
        {"G|G|G", 0, FactState::Fluent},
        // Then a miss, a time-out or a slow answer: slipping.
        {"F|F|W", 0, FactState::Slipping},
        {"F|F|T", 0, FactState::Slipping},
        {"F|F|S", 0, FactState::Slipping},
        // A fluent fact left for months slips without being asked.
        {"F|F", 90 * kDay, FactState::Slipping},
        // Never fluent (right twice, but in one sitting), then a miss: learning, not slipping.
        {"W|GG|W", 0, FactState::Learning},
        // Slow answers never make a fact fluent at 3 s.
        {"S|S|S|S", 0, FactState::Learning},
        // Answer buttons alone are recognition: never fluent.
        {"P|P|P|P", 0, FactState::Learning},
        // Slipped, then relearned over two days: fluent again.
        {"F|F|W|F|F", 0, FactState::Fluent},
    };
    for (const Case& c : cases) {
        const auto h = History(c.answers);
        const Millis now = h.empty() ? kT0 : After(h, c.judgedAfter);
        EXPECT_EQ(history::Evaluate(h, 3.0, now).state, c.state)
            << c.answers << " judged " << c.judgedAfter / kDay << " days on";
    }
    // With a 5 s fluency time the slow answers are good ones.
    const auto slow = History("S|S");
    EXPECT_EQ(history::Evaluate(slow, 5.0, After(slow, 0)).state, FactState::Fluent);
}

TEST(Fluency, AMissStaysPendingUntilALaterDayAnswersItWell) {
    const auto sameDay = History("GWG");
    EXPECT_EQ(history::Evaluate(sameDay, 3.0, After(sameDay, 0)).pendingMiss, kT0 + kMinute);
    const auto nextDay = History("GW|G");
    EXPECT_EQ(history::Evaluate(nextDay, 3.0, After(nextDay, 0)).pendingMiss, 0);
    const auto missedAgain = History("GW|GW");
    EXPECT_EQ(history::Evaluate(missedAgain, 3.0, After(missedAgain, 0)).pendingMiss,
              kT0 + kDay + kMinute);
    // The answers of the day it is judged on.
    const auto h = History("GG|GGG");
    EXPECT_EQ(history::Evaluate(h, 3.0, After(h, kMinute)).asksToday, 3);
    EXPECT_EQ(history::Evaluate(h, 3.0, After(h, kDay)).asksToday, 0);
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
    void Answers(core::DrillKind kind, int op, int x, int y, const std::string& letters, bool typed,
                 Millis start = kT0) {
        std::string e;
        const int64_t id = store->BeginSession({kind, 1u << (op - 1), 0}, start, &e);
        const auto [left, right] = history::FactOperands(op, x, y);
        for (const FactAnswer& a : History(letters, start)) {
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
            c.typed = typed && a.typed;
            ASSERT_TRUE(store->AddAnswer(id, c, a.asked, &e)) << e;
        }
    }
    TempDir dir;
    std::unique_ptr<history::HistoryStore> store;
};

TEST_F(FluencyDb, EveryAnswerToAFactCountsWhateverTheDrillAndButtonsCountLess) {
    // 7 x 8 typed in learn drills on two days: fluent.
    Answers(core::DrillKind::LearnDrill, core::kMultiplication, 7, 8, "F|F", true);
    // 7 x 9 only ever answered in timed games, by answer buttons: never fluent.
    Answers(core::DrillKind::TimedGame, core::kMultiplication, 7, 9, "G|G|G", false);
    // 6 x 6 fluent in a learn drill, then missed in a game: slipping.
    Answers(core::DrillKind::LearnDrill, core::kMultiplication, 6, 6, "F|F", true);
    Answers(core::DrillKind::TimedGame, core::kMultiplication, 6, 6, "W", false, kT0 + 2 * kDay);
    // 3 x 9 right but slow, typed, on three days.
    Answers(core::DrillKind::TableDrill, core::kMultiplication, 3, 9, "S|S|S", true);
    // Another operation and its facts: (4 x 5) / 5 is the division fact 4, 5.
    Answers(core::DrillKind::LearnDrill, core::kAddition, 7, 8, "F|F", true);
    Answers(core::DrillKind::LearnDrill, core::kDivision, 4, 5, "F|F", true);

    const Millis now = kT0 + 2 * kDay + kMinute;
    std::string error;
    auto mult = history::ReadFluency(store->db(), core::kMultiplication, 3.0, now, &error);
    ASSERT_TRUE(mult) << error;
    auto state = [&](const history::OperationFluency& f, int x, int y) {
        return f.facts[static_cast<size_t>(history::FactIndex(x, y))].state;
    };
    EXPECT_EQ(state(*mult, 7, 8), FactState::Fluent);
    EXPECT_EQ(state(*mult, 8, 7), FactState::New);  // 8 x 7 is a fact of its own
    EXPECT_EQ(state(*mult, 7, 9), FactState::Learning);
    EXPECT_EQ(state(*mult, 6, 6), FactState::Slipping);
    EXPECT_EQ(state(*mult, 3, 9), FactState::Learning);
    EXPECT_EQ(mult->Score(), 1);
    EXPECT_EQ(mult->facts[static_cast<size_t>(history::FactIndex(6, 6))].answers, 3);
    auto div = history::ReadFluency(store->db(), core::kDivision, 3.0, now, &error);
    EXPECT_EQ(state(*div, 4, 5), FactState::Fluent);
    EXPECT_EQ(div->Score(), 1);
    auto add = history::ReadFluency(store->db(), core::kAddition, 3.0, now, &error);
    EXPECT_EQ(add->Score(), 1);
    // With a 5 s fluency time the slow answers count too.
    EXPECT_EQ(
        state(*history::ReadFluency(store->db(), core::kMultiplication, 5.0, now, &error), 3, 9),
        FactState::Fluent);
    // A month later, unasked, the fluent facts have slipped.
    auto later =
        history::ReadFluency(store->db(), core::kMultiplication, 3.0, now + 120 * kDay, &error);
    EXPECT_EQ(state(*later, 7, 8), FactState::Slipping);

    auto detail = history::ReadFactDetail(store->db(), core::kMultiplication, 6, 6, &error);
    ASSERT_TRUE(detail) << error;
    EXPECT_EQ(detail->answered, 3);
    EXPECT_EQ(detail->right, 2);
    EXPECT_EQ(detail->medianSeconds, 1.0);
    EXPECT_EQ(detail->lastAsked, kT0 + 2 * kDay);
}

TEST_F(FluencyDb, TheModelReadsTheLatestAnswersOfALongHistory) {
    // Seventy misses long ago, then good answers on two days: the latest decide.
    std::string letters(70, 'W');
    Answers(core::DrillKind::LearnDrill, core::kMultiplication, 2, 3, letters, true,
            kT0 - 400 * kDay);
    Answers(core::DrillKind::LearnDrill, core::kMultiplication, 2, 3, "F|F", true);
    std::string error;
    auto f = history::ReadFluency(store->db(), core::kMultiplication, 3.0, kT0 + kDay, &error);
    ASSERT_TRUE(f) << error;
    const auto& fact = f->facts[static_cast<size_t>(history::FactIndex(2, 3))];
    EXPECT_EQ(fact.answers, static_cast<int32_t>(history::kModelAnswers));
    EXPECT_EQ(f->answers[static_cast<size_t>(history::FactIndex(2, 3))].back().asked, kT0 + kDay);
}

}  // namespace
}  // namespace numerate::testing
