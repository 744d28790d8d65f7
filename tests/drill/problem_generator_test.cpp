// The problem generator on the scene's controller, with its draws pinned: options before the
// shuffle, operand ranges, the repeat cap, the records, font sizes, shuffle and colours.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/glyphs.h"
#include "drill/shuffle.h"
#include "engine/tweens.h"
#include "tests/drill/drill_fixture.h"

using numerate::drill::GameController;
using numerate::drill::Shuffle;
using numerate::testing::DrillFixture;

namespace {

enum class Mode { Game, Learn, Table };

struct OptionCase {
    const char* name;
    Mode mode;
    int operation;                 // the one operation drawn from
    std::vector<int> draws;        // integer draws of the candidate, in order
    std::vector<int32_t> options;  // before the shuffle, correct answer last
    const char* question;
};

class GeneratorOptions : public DrillFixture, public ::testing::WithParamInterface<OptionCase> {};

// Sets the controller up as a drill start would, without drawing a first problem.
void Prepare(GameController& gc, Mode mode, int operation) {
    gc.isPlaying = true;
    using numerate::core::DrillKind;
    gc.SetKind(mode == Mode::Game    ? DrillKind::TimedGame
               : mode == Mode::Table ? DrillKind::TableDrill
                                     : DrillKind::LearnDrill);
    gc.currentLevel = 1;
    gc.currentRangeLevel = 2;
    gc.inputMode = GameController::InputMode::Test;
    gc.previousExpressions.clear();
    gc.available_operations =
        mode == Mode::Table ? std::vector<int32_t>{3, 4} : std::vector<int32_t>{operation};
}

TEST_P(GeneratorOptions, OptionsComeInOrderWithTheCorrectAnswerLast) {
    const OptionCase& c = GetParam();
    Prepare(gc(), c.mode, c.operation);
    for (int d : c.draws) random->PushInts({d});
    if (c.mode == Mode::Table) random->PushFloats({0.0f});  // answered by buttons
    random->PushInts({0, 1, 2});                            // a shuffle that swaps nothing
    gc().Generate();
    EXPECT_EQ(gc().options, c.options);
    EXPECT_EQ(gc().result_value, c.options.back());
    EXPECT_EQ(gc().question->text(), c.question);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(gc().answers[static_cast<size_t>(i)]->text(),
                  std::to_string(c.options[static_cast<size_t>(i)]));
}

const std::string kTimes =
    std::string(" <voffset=0.1em><size=50%>") + numerate::core::kGlyphCross + "</size></voffset> ";
const std::string kDiv = std::string(" <voffset=0.1em><size=50%>") +
                         numerate::core::kGlyphDivision + "</size></voffset> ";
const std::string q7x2 = "7" + kTimes + "2 = ";
const std::string q8x1 = "8" + kTimes + "1 = ";
const std::string q6d3 = "6" + kDiv + "3 = ";
const std::string q1d1 = "1" + kDiv + "1 = ";
const std::string q12d4 = "12" + kDiv + "4 = ";
const std::string q5d5 = "5" + kDiv + "5 = ";

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorOptions,
    ::testing::Values(
        // operation index, left, right (division: default left, quotient, divisor; learn:
        // default left, then the pair draw p, b; table: default left, table left, q, b)
        OptionCase{"add_7_5", Mode::Game, 1, {0, 7, 5}, {2, 13, 11, 12}, "7+5 = "},
        OptionCase{"add_5_9", Mode::Game, 1, {0, 5, 9}, {4, 15, 13, 14}, "5+9 = "},
        OptionCase{"sub_9_4", Mode::Game, 2, {0, 9, 4}, {6, 4, 13, 5}, "9-4 = "},
        OptionCase{"sub_6_6", Mode::Game, 2, {0, 6, 6}, {1, 6, 12, 0}, "6-6 = "},
        OptionCase{"mult_7_2", Mode::Game, 3, {0, 7, 2}, {16, 13, 15, 14}, q7x2.c_str()},
        OptionCase{"mult_8_1", Mode::Game, 3, {0, 8, 1}, {9, 7, 10, 8}, q8x1.c_str()},
        OptionCase{"game_div_6_3", Mode::Game, 4, {0, 5, 2, 3}, {3, 9, 18, 2}, q6d3.c_str()},
        OptionCase{"game_div_1_1", Mode::Game, 4, {0, 5, 1, 1}, {0, 2, 2, 1}, q1d1.c_str()},
        OptionCase{"learn_div_12_4", Mode::Learn, 4, {0, 50, 3, 4}, {4, 5, 2, 3}, q12d4.c_str()},
        OptionCase{"table_div_5_5", Mode::Table, 4, {1, 50, 5, 1, 5}, {2, 3, 4, 1}, q5d5.c_str()}),
    [](const auto& tp) { return std::string(tp.param.name); });

// Every integer draw of a problem with its bounds (lower, exclusive upper), in the order made.
struct DrawCase {
    const char* name;
    Mode mode;
    int operation;                            // the one operation drawn from (table: 3, 4)
    int level;                                // game level
    int rangeLevel;                           // learn range level
    std::vector<int> values;                  // what the draws give, in order
    std::vector<std::pair<int, int>> bounds;  // the draws asked for, in order
};

// Answers the queued values (then each draw's lower bound) and notes the bounds of each draw.
class RecordingRandom : public numerate::platform::Random {
public:
    explicit RecordingRandom(std::vector<int> values) : values_(std::move(values)) {}
    int Range(int a, int b) override {
        bounds.push_back({a, b});
        if (next_ < values_.size()) return values_[next_++];
        return a;
    }
    using Random::Range;
    float Value() override { return 0; }
    std::vector<std::pair<int, int>> bounds;

private:
    std::vector<int> values_;
    size_t next_ = 0;
};

class GeneratorDraws : public DrillFixture, public ::testing::WithParamInterface<DrawCase> {};

TEST_P(GeneratorDraws, EachDrawTakesItsRangeInOrder) {
    const DrawCase& c = GetParam();
    Prepare(gc(), c.mode, c.operation);
    gc().currentLevel = c.level;
    gc().currentRangeLevel = c.rangeLevel;
    auto recording = std::make_unique<RecordingRandom>(c.values);
    RecordingRandom& draws = *recording;
    scene().SetRandom(std::move(recording));
    random = nullptr;
    gc().Generate();
    ASSERT_GE(draws.bounds.size(), c.bounds.size());
    const std::vector<std::pair<int, int>> made(
        draws.bounds.begin(), draws.bounds.begin() + static_cast<long>(c.bounds.size()));
    EXPECT_EQ(made, c.bounds);
}

// Range levels of the scene: 0 {1, 10}, 2 {10, 100}, 3 {100, 1000}. Upper bounds are
// exclusive: a game's left operand at level 1 is 5 .. 9, drawn as (5, 10).
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorDraws,
    ::testing::Values(
        // Operation, left, right; then the shuffle (three swaps) and the four colours.
        DrawCase{
            "game_add_level1",
            Mode::Game,
            1,
            1,
            2,
            {0, 7, 5},
            {{0, 1}, {5, 10}, {1, 10}, {0, 4}, {1, 4}, {2, 4}, {0, 4}, {0, 3}, {0, 2}, {0, 1}}},
        DrawCase{"game_add_level3", Mode::Game, 1, 3, 2, {0, 17, 5}, {{0, 1}, {15, 20}, {1, 20}}},
        DrawCase{"game_sub_level1", Mode::Game, 2, 1, 2, {0, 7, 3}, {{0, 1}, {5, 10}, {1, 8}}},
        DrawCase{"game_mult_level3", Mode::Game, 3, 3, 2, {0, 16, 4}, {{0, 1}, {15, 20}, {1, 7}}},
        // Division: quotient, then divisor, both below 4 x level but at most 11.
        DrawCase{"game_div_level1",
                 Mode::Game,
                 4,
                 1,
                 2,
                 {0, 5, 2, 3},
                 {{0, 1}, {5, 10}, {1, 4}, {1, 4}}},
        DrawCase{"game_div_level2",
                 Mode::Game,
                 4,
                 2,
                 2,
                 {0, 10, 2, 3},
                 {{0, 1}, {10, 15}, {1, 8}, {1, 8}}},
        DrawCase{"game_div_level4",
                 Mode::Game,
                 4,
                 4,
                 2,
                 {0, 20, 2, 3},
                 {{0, 1}, {20, 25}, {1, 12}, {1, 12}}},
        DrawCase{
            "learn_add_level2", Mode::Learn, 1, 1, 2, {0, 40, 30}, {{0, 1}, {10, 100}, {10, 100}}},
        DrawCase{
            "learn_sub_level2", Mode::Learn, 2, 1, 2, {0, 50, 20}, {{0, 1}, {10, 100}, {10, 50}}},
        DrawCase{"learn_sub_level0", Mode::Learn, 2, 1, 0, {0, 5, 2}, {{0, 1}, {1, 10}, {1, 6}}},
        // Learn pairs: the default left, then p and b from 2 up to the bound.
        DrawCase{"learn_mult_level0",
                 Mode::Learn,
                 3,
                 1,
                 0,
                 {0, 5, 10, 2},
                 {{0, 1}, {1, 10}, {2, 21}, {2, 21}}},
        DrawCase{"learn_mult_level1",
                 Mode::Learn,
                 3,
                 1,
                 1,
                 {0, 5, 10, 2},
                 {{0, 1}, {1, 21}, {2, 61}, {2, 61}}},
        DrawCase{"learn_div_level2",
                 Mode::Learn,
                 4,
                 1,
                 2,
                 {0, 50, 3, 4},
                 {{0, 1}, {10, 100}, {2, 101}, {2, 101}}},
        DrawCase{"learn_mult_level3",
                 Mode::Learn,
                 3,
                 1,
                 3,
                 {0, 500, 30, 4},
                 {{0, 1}, {100, 1000}, {2, 1001}, {2, 1001}}},
        // Table: the default left, the table's left 1 .. 10, then b (or q and b) 1 .. 10.
        DrawCase{"table_mult",
                 Mode::Table,
                 3,
                 1,
                 2,
                 {0, 50, 3, 4},
                 {{0, 2}, {10, 100}, {1, 11}, {1, 11}}},
        DrawCase{"table_div",
                 Mode::Table,
                 4,
                 1,
                 2,
                 {1, 50, 5, 2, 3},
                 {{0, 2}, {10, 100}, {1, 11}, {1, 11}, {1, 11}}}),
    [](const auto& tp) { return std::string(tp.param.name); });

class Generator : public DrillFixture {};

TEST_F(Generator, HundredRejectedRepeatsThenTheHundredAndFirstIsAcceptedAndLogged) {
    Prepare(gc(), Mode::Game, 1);
    gc().previousExpressions = {"7_1_5"};
    for (int i = 0; i < 101; ++i) random->PushInts({0, 7, 5});
    const float before = gc().TotalSums.add;
    gc().Generate();
    EXPECT_EQ(log.Count("Maximum reached!"), 1u);
    EXPECT_EQ(gc().TotalSums.add, before + 1);  // only the problem shown counts
    EXPECT_EQ(gc().previousExpressions, (std::vector<std::string>{"7_1_5", "7_1_5"}));
    EXPECT_EQ(gc().result_value, 12);
}

// The cap applies to every hundred-and-first candidate, also one whose pair draw has run out
// of new pairs: the line is still written.
TEST_F(Generator, CapIsLoggedWhenTheAcceptedCandidateIsARepeatedPair) {
    Prepare(gc(), Mode::Learn, 1);
    gc().available_operations = {1, 3};
    gc().currentRangeLevel = 0;  // multiplication bound 20: its 24 pairs are all asked
    for (int a = 2; a <= 20; ++a)
        for (int b = 2; a * b <= 20; ++b)
            if (a != b)
                gc().previousExpressions.push_back(std::to_string(a) + "_3_" + std::to_string(b));
    ASSERT_EQ(gc().previousExpressions.size(), 24u);
    gc().previousExpressions.push_back("5_1_7");
    for (int i = 0; i < 100; ++i) random->PushInts({0, 5, 7});  // 100 rejected additions
    random->PushInts({1, 5});                                   // then a multiplication
    gc().Generate();
    EXPECT_EQ(gc().currentOperationID, 3);
    EXPECT_EQ(log.Count("Maximum reached!"), 1u);
    EXPECT_EQ(gc().previousExpressions.size(), 26u);
}

TEST_F(Generator, ARejectedRepeatIsNotCountedInTotalSums) {
    Prepare(gc(), Mode::Game, 2);
    gc().previousExpressions = {"9_2_4"};
    random->PushInts({0, 9, 4, 0, 8, 3});
    const float before = gc().TotalSums.sub;
    gc().Generate();
    EXPECT_EQ(gc().TotalSums.sub, before + 1);
    EXPECT_EQ(gc().previousExpressions.back(), "8_2_3");
    EXPECT_FALSE(log.Contains("Maximum reached!"));
}

// Every pair of an operation used: its candidate is rejected and the draw turns to the other
// operations; a used pair comes again only when none of them has a new pair left.
struct ExhaustedCase {
    const char* name;
    std::vector<int32_t> operations;
    std::vector<int32_t> used;       // operations whose every pair at range level 0 was asked
    std::vector<int32_t> drawnFrom;  // operations the accepted problem may have
    bool repeat;                     // the accepted problem was asked before
};

class GeneratorExhausted : public DrillFixture,
                           public ::testing::WithParamInterface<ExhaustedCase> {};

TEST_P(GeneratorExhausted, AUsedPairComesAgainOnlyWhenNoOperationHasANewOne) {
    const ExhaustedCase& c = GetParam();
    Prepare(gc(), Mode::Learn, 1);
    gc().available_operations = c.operations;
    gc().currentRangeLevel = 0;  // bound 20: 24 multiplication and 27 division pairs
    for (int32_t op : c.used)
        for (int right = 2; right <= 20; ++right)
            for (int other = 2; other * right <= 20; ++other) {
                if (op == 3 && other == right) continue;
                const int left = op == 3 ? other : other * right;
                gc().previousExpressions.push_back(std::to_string(left) + "_" + std::to_string(op) +
                                                   "_" + std::to_string(right));
            }
    random->PushInts({0});  // the first candidate takes the first operation, a used one
    const size_t asked = gc().previousExpressions.size();
    const float before = gc().TotalSums.add + gc().TotalSums.mult + gc().TotalSums.div;
    gc().Generate();
    const std::string key = gc().previousExpressions.back();
    EXPECT_EQ(gc().previousExpressions.size(), asked + 1);
    EXPECT_NE(std::find(c.drawnFrom.begin(), c.drawnFrom.end(), gc().currentOperationID),
              c.drawnFrom.end())
        << gc().currentOperationID;
    const bool repeat =
        std::find(gc().previousExpressions.begin(), gc().previousExpressions.end() - 1, key) !=
        gc().previousExpressions.end() - 1;
    EXPECT_EQ(repeat, c.repeat) << key;
    EXPECT_EQ(log.Contains("[MyLog] Every pair of the range has been asked; one is asked again"),
              c.repeat);
    EXPECT_FALSE(log.Contains("Maximum reached!"));
    EXPECT_EQ(gc().TotalSums.add + gc().TotalSums.mult + gc().TotalSums.div, before + 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GeneratorExhausted,
    ::testing::Values(ExhaustedCase{"multiplication_used_division_left", {3, 4}, {3}, {4}, false},
                      ExhaustedCase{"division_used_addition_left", {4, 1}, {4}, {1}, false},
                      ExhaustedCase{"both_used", {3, 4}, {3, 4}, {3, 4}, true},
                      ExhaustedCase{"only_multiplication_used", {3}, {3}, {3}, true}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST_F(Generator, NothingHappensWhileNoDrillRuns) {
    Prepare(gc(), Mode::Game, 1);
    gc().isPlaying = false;
    gc().Generate();
    EXPECT_TRUE(gc().previousExpressions.empty());
    EXPECT_EQ(random->PendingInts(), 0u);
}

TEST_F(Generator, NoOperationToDrawFromLeavesTheProblemAsItWas) {
    Prepare(gc(), Mode::Game, 1);
    gc().available_operations.clear();
    gc().Generate();
    EXPECT_TRUE(gc().previousExpressions.empty());
    EXPECT_TRUE(log.Contains("[MyLog] No operation to draw a problem from"));
}

TEST_F(Generator, GameOperandsStayInTheLevelsRanges) {
    for (int op = 1; op <= 4; ++op) {
        Prepare(gc(), Mode::Game, op);
        for (int i = 0; i < 200; ++i) {
            gc().Generate();
            const std::string& key = gc().previousExpressions.back();
            const int a = std::stoi(key.substr(0, key.find('_')));
            const int b = std::stoi(key.substr(key.rfind('_') + 1));
            switch (op) {
                case 1:
                    EXPECT_TRUE(a >= 5 && a <= 9 && b >= 1 && b <= 9) << key;
                    break;
                case 2:
                    EXPECT_TRUE(a >= 5 && a <= 9 && b >= 1 && b <= a) << key;
                    break;
                case 3:
                    EXPECT_TRUE(a >= 5 && a <= 9 && b >= 1 && b <= 2) << key;
                    break;
                case 4:
                    EXPECT_TRUE(b >= 1 && b <= 3 && gc().result_value >= 1 &&
                                gc().result_value <= 3 && a == b * gc().result_value)
                        << key;
                    break;
            }
        }
    }
}

TEST_F(Generator, LearnPairsFollowTheRule) {
    for (int op : {3, 4}) {
        Prepare(gc(), Mode::Learn, op);
        gc().currentRangeLevel = 1;  // bound 60
        for (int i = 0; i < 100; ++i) {
            gc().Generate();
            const std::string& key = gc().previousExpressions.back();
            const int a = std::stoi(key.substr(0, key.find('_')));
            const int b = std::stoi(key.substr(key.rfind('_') + 1));
            if (op == 3) {
                EXPECT_TRUE(a >= 2 && b >= 2 && a != b && a * b <= 60) << key;
            } else {
                EXPECT_TRUE(gc().result_value >= 2 && b >= 2 && a <= 60 &&
                            a == b * gc().result_value)
                    << key;
            }
        }
        // 136 multiplication and 142 division pairs: the first hundred are all new.
        std::set<std::string> distinct(gc().previousExpressions.begin(),
                                       gc().previousExpressions.end());
        EXPECT_EQ(distinct.size(), 100u);
    }
}

TEST_F(Generator, LearnSubtractionAboveLevelZeroIsZeroOnlyAtTheRangesMinimum) {
    Prepare(gc(), Mode::Learn, 2);
    random->PushInts({0, 10, 10, 0, 1, 2});  // a = min: the draw of b is empty and gives min
    gc().Generate();
    EXPECT_EQ(gc().result_value, 0);
    for (int i = 0; i < 300; ++i) {
        gc().previousExpressions.clear();
        gc().Generate();
        const std::string& key = gc().previousExpressions.back();
        const int a = std::stoi(key.substr(0, key.find('_')));
        if (a != 10) {
            EXPECT_GT(gc().result_value, 0) << key;
        }
    }
}

TEST_F(Generator, LearnProblemAppendsItsPendingLine) {
    Prepare(gc(), Mode::Learn, 1);
    gc().LearnResults.clear();
    random->PushInts({0, 12, 7});
    gc().Generate();
    EXPECT_EQ(gc().LearnResults, (std::vector<std::string>{"<space=1.6em>12 + 7 = ?"}));
    EXPECT_EQ(gc().question->text(), "12+7 = ");
}

TEST(GetFontSize, ByNumberOfCharacters) {
    const std::pair<const char*, int> cases[] = {
        {"7", 250}, {"42", 200}, {"-1", 200}, {"144", 140}, {"1000", 100}, {"12345", 75}, {"", 75}};
    for (const auto& [text, size] : cases)
        EXPECT_EQ(GameController::GetFontSize(text), size) << text;
}

TEST(Shuffle, SwapsEachEntryWithADrawnLaterOne) {
    numerate::platform::ScriptedRandom random;
    std::vector<int> list{1, 2, 3, 4};
    random.PushInts({3, 3, 3});
    Shuffle(list, random);
    EXPECT_EQ(list, (std::vector<int>{4, 1, 2, 3}));
    std::vector<std::string> one{"a"};
    random.PushInts({5});
    Shuffle(one, random);
    EXPECT_EQ(random.PendingInts(), 1u);  // nothing drawn for a single entry
    std::vector<int> bad{1, 2};
    random.Range(0, 1);
    random.PushInts({9});  // out of range from a substituted source: no swap, no fault
    Shuffle(bad, random);
    EXPECT_EQ(bad, (std::vector<int>{1, 2}));
}

TEST_F(Generator, ChangeBackgroundGivesTheFirstFourColoursInADrawnOrder) {
    Prepare(gc(), Mode::Game, 1);
    random->PushInts({3, 0, 1, 0});
    gc().ChangeBackground();
    Seconds(0.4f);
    auto background = [&](int i) {
        return gc()
            .answers[static_cast<size_t>(i)]
            ->gameObject()
            .parent()
            ->GetComponent<numerate::platform::Image>()
            ->color;
    };
    // Drawn order: button 3, 0, 2, 1.
    EXPECT_EQ(background(3), gc().randomColors[0]);
    EXPECT_EQ(background(0), gc().randomColors[1]);
    EXPECT_EQ(background(2), gc().randomColors[2]);
    EXPECT_EQ(background(1), gc().randomColors[3]);
}

}  // namespace

namespace {

TEST(ResultText, PendingLinesByOperation) {
    using numerate::drill::GameController;
    const std::string cross = numerate::core::kGlyphCross;
    const std::string division = numerate::core::kGlyphDivision;
    const std::pair<std::string, std::string> cases[] = {
        {GameController::ResultText("7", "8", 3),
         "<space=1.6em>7 <size=50%><voffset=0.3em>" + cross + "</voffset></size> 8 = ?"},
        {GameController::ResultText("12", "5", 2), "<space=1.6em>12 - 5 = ?"},
        {GameController::ResultText("3", "4", 1), "<space=1.6em>3 + 4 = ?"},
        {GameController::ResultText("12", "4", 4),
         "<space=1.6em>12 <size=70%>" + division + "</size> 4 = ?"},
        {GameController::ResultText("1", "2", 9), "<space=1.6em>12 = ?"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
    // The answer check cuts the 13-character prefix and the 4-character suffix.
    EXPECT_EQ(std::string("<space=1.6em>").size(), 13u);
}

}  // namespace
