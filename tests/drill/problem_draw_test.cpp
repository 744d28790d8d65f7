// The problem draw on its own, without a scene: over many seeded draws, the operands stay in
// the ranges of each drill kind, level and range, the answer is right and comes once among
// the options, and a drill's asked problems come again only when the range has no other.
#include "drill/problem_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/operation_id.h"
#include "core/operations.h"
#include "platform/log.h"

using numerate::core::DrillKind;
using numerate::drill::Draw;
using numerate::drill::PairLists;
using numerate::drill::Problem;
using numerate::drill::ProblemKey;
using numerate::drill::ProblemRules;
using numerate::drill::RangeSet;
using numerate::platform::Random;
namespace core = numerate::core;

namespace {

// The learn menu's ranges as the scene sets them.
const std::vector<RangeSet> kRanges = {{1, 10}, {1, 21}, {10, 100}, {100, 1000}};
constexpr int kDraws = 400;

ProblemRules Rules(DrillKind kind, std::vector<int32_t> operations) {
    ProblemRules rules;
    rules.kind = kind;
    rules.operations = std::move(operations);
    return rules;
}

int32_t Apply(int32_t op, int32_t left, int32_t right) {
    switch (op) {
        case core::kAddition:
            return left + right;
        case core::kSubtraction:
            return left - right;
        case core::kMultiplication:
            return left * right;
        default:
            return left / right;
    }
}

// What holds for every problem: four options, the answer last and nowhere else among them,
// the result the operation's, a division exact, and the key the one of its operands.
void ExpectWellFormed(const Problem& p) {
    ASSERT_EQ(p.options.size(), 4u);
    EXPECT_EQ(p.options.back(), p.result);
    EXPECT_EQ(std::count(p.options.begin(), p.options.end(), p.result), 1)
        << p.left << " op" << p.operationId << " " << p.right;
    ASSERT_TRUE(core::IsOperation(p.operationId));
    if (p.operationId == core::kDivision) {
        ASSERT_NE(p.right, 0);
        EXPECT_EQ(p.left % p.right, 0) << p.left << " / " << p.right;
    }
    EXPECT_EQ(p.result, Apply(p.operationId, p.left, p.right));
    EXPECT_EQ(p.key, ProblemKey(p.left, p.operationId, p.right));
}

struct Bounds {
    int32_t leftMin, leftMax, rightMin, rightMax;
};

// The operands a timed game of this level draws: they grow with the level; a division's
// quotient and divisor stay below 12.
Bounds GameBounds(int32_t op, int32_t level) {
    switch (op) {
        case core::kAddition:
            return {5 * level, 5 * level + 4, 1, 5 * level + 4};
        case core::kSubtraction:
            return {5 * level, 5 * level + 4, 1, 5 * level + 4};
        case core::kMultiplication:
            return {5 * level, 5 * level + 4, 1, 2 * level};
        default: {
            const int32_t top = std::min(4 * level, 12) - 1;
            return {1, top * top, 1, top};
        }
    }
}

TEST(ProblemDraw, TimedGameOperandsGrowWithTheLevel) {
    for (int32_t op = 1; op <= core::kOperationCount; ++op)
        for (int32_t level : {1, 2, 3, 5, 8, 12}) {
            SCOPED_TRACE("operation " + std::to_string(op) + " level " + std::to_string(level));
            ProblemRules rules = Rules(DrillKind::TimedGame, {op});
            rules.level = level;
            Random random(static_cast<uint64_t>(op * 100 + level));
            const Bounds bounds = GameBounds(op, level);
            for (int i = 0; i < kDraws; ++i) {
                const Problem p = Draw(rules, random);
                ExpectWellFormed(p);
                EXPECT_GE(p.left, bounds.leftMin);
                EXPECT_LE(p.left, bounds.leftMax);
                EXPECT_GE(p.right, bounds.rightMin);
                EXPECT_LE(p.right, bounds.rightMax);
                if (op == core::kSubtraction) {
                    EXPECT_GE(p.result, 0);
                }
                if (op == core::kDivision) {
                    EXPECT_LE(p.result, bounds.rightMax);
                }
            }
        }
}

TEST(ProblemDraw, LearnDrillStaysInTheChosenRange) {
    for (int32_t op = 1; op <= core::kOperationCount; ++op)
        for (int32_t level = 0; level < static_cast<int32_t>(kRanges.size()); ++level) {
            SCOPED_TRACE("operation " + std::to_string(op) + " range " + std::to_string(level));
            ProblemRules rules = Rules(DrillKind::LearnDrill, {op});
            rules.rangeLevel = level;
            rules.ranges = kRanges;
            PairLists pairs;
            rules.pairLists = &pairs;
            Random random(static_cast<uint64_t>(op * 10 + level));
            const RangeSet range = kRanges[static_cast<size_t>(level)];
            // The pairs of multiplication and division are bounded by the product or the
            // dividend: 20 and 60 for the two small ranges, the range's top above them.
            const int32_t bound = level == 0 ? 20 : level == 1 ? 60 : range.max;
            for (int i = 0; i < kDraws; ++i) {
                const Problem p = Draw(rules, random);
                ExpectWellFormed(p);
                switch (op) {
                    case core::kAddition:
                        EXPECT_GE(std::min(p.left, p.right), range.min);
                        EXPECT_LT(std::max(p.left, p.right), range.max);
                        break;
                    case core::kSubtraction:
                        EXPECT_GE(p.left, range.min);
                        EXPECT_LT(p.left, range.max);
                        EXPECT_GE(p.right, range.min);
                        EXPECT_GE(p.result, 0);
                        break;
                    case core::kMultiplication:
                        EXPECT_GE(std::min(p.left, p.right), 2);
                        EXPECT_NE(p.left, p.right);
                        EXPECT_LE(p.result, bound);
                        break;
                    default:
                        EXPECT_GE(p.right, 2);
                        EXPECT_GE(p.result, 2);
                        EXPECT_LE(p.left, bound);
                        break;
                }
            }
        }
}

TEST(ProblemDraw, TableDrillAsksTheTablesUpToTen) {
    const ProblemRules rules =
        Rules(DrillKind::TableDrill, {core::kMultiplication, core::kDivision});
    Random random(3);
    std::set<int32_t> operations;
    for (int i = 0; i < kDraws; ++i) {
        const Problem p = Draw(rules, random);
        ExpectWellFormed(p);
        operations.insert(p.operationId);
        const int32_t x = p.operationId == core::kMultiplication ? p.left : p.result;
        EXPECT_GE(std::min(x, p.right), 1);
        EXPECT_LE(std::max(x, p.right), 10);
    }
    EXPECT_EQ(operations, (std::set<int32_t>{core::kMultiplication, core::kDivision}));
}

// A learn drill that keeps what it asked: every pair of the range once before any comes
// again, and the repeat said as such.
TEST(ProblemDraw, EveryPairOfTheRangeBeforeARepeat) {
    for (int32_t op : {core::kMultiplication, core::kDivision}) {
        SCOPED_TRACE("operation " + std::to_string(op));
        PairLists pairs;
        const size_t available = pairs.For(op, 20).size();
        std::vector<std::string> asked;
        ProblemRules rules = Rules(DrillKind::LearnDrill, {op});
        rules.rangeLevel = 0;
        rules.ranges = kRanges;
        rules.pairLists = &pairs;
        Random random(11);
        for (size_t i = 0; i < available + 5; ++i) {
            rules.asked = asked;
            const Problem p = Draw(rules, random);
            const bool seen = std::find(asked.begin(), asked.end(), p.key) != asked.end();
            if (i < available) {
                EXPECT_FALSE(seen) << "problem " << i << ": " << p.key;
                EXPECT_EQ(p.repeat, Problem::Repeat::No);
            } else {
                EXPECT_TRUE(seen);
                EXPECT_EQ(p.repeat, Problem::Repeat::RangeUsedUp);
            }
            asked.push_back(p.key);
        }
    }
}

TEST(ProblemDraw, ATimedGameWithEveryCandidateAskedStopsAtTheCap) {
    std::vector<std::string> asked;
    for (int32_t a = 5; a <= 9; ++a)
        for (int32_t b = 1; b <= 9; ++b) asked.push_back(ProblemKey(a, core::kAddition, b));
    ProblemRules rules = Rules(DrillKind::TimedGame, {core::kAddition});
    rules.asked = asked;
    Random random(5);
    const Problem p = Draw(rules, random);
    EXPECT_EQ(p.repeat, Problem::Repeat::CapReached);
    ExpectWellFormed(p);
}

TEST(ProblemDraw, WithoutAnOperationNothingIsDrawn) {
    Random random(9), untouched(9);
    const Problem p = Draw(Rules(DrillKind::TimedGame, {}), random);
    EXPECT_EQ(p.operationId, 0);
    EXPECT_TRUE(p.options.empty());
    EXPECT_EQ(random.Range(0, 1000000), untouched.Range(0, 1000000));
}

// The memo gives the lists a fresh one makes, and a range too small for numbers from 2
// relaxes to numbers from 1 (said once, when its list is made).
TEST(ProblemDraw, PairListsOfASmallRangeRelaxOnce) {
    numerate::platform::LogCapture log;
    PairLists memo;
    const PairLists::List& relaxed = memo.For(core::kMultiplication, 3);
    EXPECT_FALSE(relaxed.empty());
    for (const auto& [left, right] : relaxed) {
        EXPECT_GE(std::min(left, right), 1);
        EXPECT_LE(left * right, 3);
    }
    memo.For(core::kMultiplication, 3);
    EXPECT_EQ(
        log.Count("[MyLog] The range has no pair of numbers from 2; numbers from 1 are asked"), 1u);
    EXPECT_EQ(PairLists().For(core::kDivision, 60), memo.For(core::kDivision, 60));
}

}  // namespace
