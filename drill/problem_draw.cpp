// The problem draw: operands by drill kind and operation, the wrong options beside the
// answer, and the refusal of problems already asked.
#include "drill/problem_draw.h"

#include <algorithm>

#include "core/operation_id.h"
#include "platform/log.h"
#include "platform/number_format.h"

namespace numerate::drill {

namespace {

constexpr int kMaxRejected = 100;
// Random tries of the learn pair draw before it turns to the list of the range's pairs. The
// rule admits few draws at a large bound (division at 1000: about one in 140), so the cap is
// high enough that only a range whose pairs are all used reaches the list.
constexpr int kPairDrawAttempts = 4096;

// Uniform over lo .. hi, both included; an empty range yields lo.
int DrawInclusive(platform::Random& random, int lo, int hi) {
    return random.Range(lo, hi + 1);
}

// An index into a list of `count`, inside it whatever a substituted source answers.
size_t DrawIndex(platform::Random& random, int count) {
    const int index = random.Range(0, count);
    return index < 0 || index >= count ? 0 : static_cast<size_t>(index);
}

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool WasAsked(const ProblemRules& rules, const std::string& key) {
    return std::find(rules.asked.begin(), rules.asked.end(), key) != rules.asked.end();
}

struct Pair {
    int32_t left = 0;   // factor, or dividend
    int32_t right = 0;  // factor, or divisor
    int32_t result = 0;
    bool repeat = false;  // every pair of the range has been asked: this one is a used pair
};

// A learn drill's multiplication or division pair: random tries first, then the range's list.
Pair DrawLearnPair(const ProblemRules& rules, int32_t operationId, platform::Random& random) {
    int32_t bound = 20;
    if (rules.rangeLevel == 1) {
        bound = 60;
    } else if (rules.rangeLevel >= 2 && !rules.ranges.empty()) {
        bound = rules
                    .ranges[static_cast<size_t>(std::min<int32_t>(
                        rules.rangeLevel, static_cast<int32_t>(rules.ranges.size()) - 1))]
                    .max;
    }
    const bool multiplication = operationId == core::kMultiplication;
    // Below these bounds no pair with both numbers from 2 (and unequal factors) exists.
    const bool admissibleExists = multiplication ? bound >= 6 : bound >= 4;
    if (admissibleExists) {
        for (int attempt = 0; attempt < kPairDrawAttempts; ++attempt) {
            const int32_t p = DrawInclusive(random, 2, bound);
            const int32_t right = DrawInclusive(random, 2, bound);
            const int32_t left = multiplication ? p / right : p * right;
            if (left < 2 || left > bound || left == right) continue;
            if (WasAsked(rules, ProblemKey(left, operationId, right))) continue;
            return {left, right, multiplication ? left * right : p, false};
        }
    }
    // The draws kept missing, every pair has been used, or the range has none: choose from
    // the list of the range's pairs, a new one while any is left.
    PairLists local;
    PairLists& lists = rules.pairLists ? *rules.pairLists : local;
    const PairLists::List& pairs = lists.For(operationId, bound);
    std::vector<size_t> unused;
    for (size_t i = 0; i < pairs.size(); ++i)
        if (!WasAsked(rules, ProblemKey(pairs[i].first, operationId, pairs[i].second)))
            unused.push_back(i);
    Pair pair;
    size_t chosen = 0;
    if (!unused.empty()) {
        chosen = unused[DrawIndex(random, static_cast<int>(unused.size()))];
    } else {
        chosen = DrawIndex(random, static_cast<int>(pairs.size()));
        pair.repeat = true;
    }
    pair.left = pairs[chosen].first;
    pair.right = pairs[chosen].second;
    pair.result = multiplication ? pair.left * pair.right : pair.left / pair.right;
    return pair;
}

}  // namespace

std::string ProblemKey(int32_t left, int32_t operationId, int32_t right) {
    std::string key = platform::FormatInt(left);
    key += '_';
    key += platform::FormatInt(operationId);
    key += '_';
    key += platform::FormatInt(right);
    return key;
}

const PairLists::List& PairLists::For(int32_t operationId, int32_t bound) {
    auto found = lists_.find({operationId, bound});
    if (found != lists_.end()) return found->second;
    List pairs;
    const bool multiplication = operationId == core::kMultiplication;
    // Multiplication pairs are (factor, factor); division pairs (dividend, divisor).
    for (int32_t right = 2; right <= bound; ++right)
        for (int32_t other = 2; other * right <= bound; ++other) {
            if (multiplication && other == right) continue;
            pairs.push_back({multiplication ? other : other * right, right});
        }
    if (pairs.empty()) {
        // A range too small for the rule: numbers from 1, equal factors allowed, still
        // within the bound (at least 1 x 1).
        platform::Log::Info(
            "[MyLog] The range has no pair of numbers from 2; numbers from 1 are asked");
        const int32_t top = std::max<int32_t>(bound, 1);
        for (int32_t right = 1; right <= top; ++right)
            for (int32_t other = 1; other * right <= top; ++other)
                pairs.push_back({multiplication ? other : other * right, right});
    }
    return lists_.emplace(std::make_pair(operationId, bound), std::move(pairs)).first->second;
}

Problem Draw(const ProblemRules& rules, platform::Random& random) {
    Problem problem;
    if (rules.operations.empty()) return problem;
    const bool game = rules.kind == core::DrillKind::TimedGame;
    const bool table = rules.kind == core::DrillKind::TableDrill;
    RangeSet range{1, 10};
    if (!rules.ranges.empty())
        range = rules.ranges[static_cast<size_t>(std::clamp<int32_t>(
            rules.rangeLevel, 0, static_cast<int32_t>(rules.ranges.size()) - 1))];
    const int32_t level = rules.level;

    int rejected = 0;
    int32_t a = 0, b = 0, r = 0;
    std::vector<int32_t>& options = problem.options;
    // Operations whose learn pairs have all been asked in this drill. While another operation
    // is left, the draw turns to it; a used pair comes again only when none is left.
    std::vector<int32_t> drawFrom = rules.operations;
    for (;;) {
        options.clear();
        const size_t index = DrawIndex(random, static_cast<int>(drawFrom.size()));
        problem.operationId = drawFrom[index];

        a = game ? DrawInclusive(random, 5 * level, 5 * level + 4)
                 : DrawInclusive(random, range.min, range.max - 1);
        if (table) a = DrawInclusive(random, 1, 10);
        b = 0;
        bool acceptRepeat = false;

        switch (problem.operationId) {
            case core::kAddition: {
                b = game ? DrawInclusive(random, 1, 5 * level + 4)
                         : DrawInclusive(random, range.min, range.max - 1);
                r = a + b;
                int32_t w1 = a - b;
                if (a < b) w1 = (b - a == r) ? 2 * r : b - a;
                options.push_back(w1);
                options.push_back(Contains(options, r + 1) ? r + 2 : r + 1);
                options.push_back(r - 1);
                break;
            }
            case core::kSubtraction: {
                if (game)
                    b = DrawInclusive(random, 1, a);
                else
                    b = DrawInclusive(random, range.min, rules.rangeLevel == 0 ? a : a - 1);
                r = a - b;
                options.push_back(r + 1);
                options.push_back(a == b ? a : r - 1);
                options.push_back(a + b);
                break;
            }
            case core::kMultiplication: {
                if (game) {
                    b = DrawInclusive(random, 1, 2 * level);
                } else if (table) {
                    b = DrawInclusive(random, 1, 10);
                } else {
                    const Pair pair = DrawLearnPair(rules, core::kMultiplication, random);
                    a = pair.left;
                    b = pair.right;
                    acceptRepeat = pair.repeat;
                }
                r = a * b;
                options.push_back(r + b);
                options.push_back(r - 1);
                options.push_back(a == 1 || b == 1 ? r + 2 : r + 1);
                break;
            }
            case core::kDivision: {
                int32_t q = 0;
                if (game) {
                    const int32_t bound = std::min(4 * level, 12);
                    q = DrawInclusive(random, 1, bound - 1);
                    b = DrawInclusive(random, 1, bound - 1);
                    a = q * b;
                } else if (table) {
                    q = DrawInclusive(random, 1, 10);
                    b = DrawInclusive(random, 1, 10);
                    a = q * b;
                } else {
                    const Pair pair = DrawLearnPair(rules, core::kDivision, random);
                    a = pair.left;
                    b = pair.right;
                    q = pair.result;
                    acceptRepeat = pair.repeat;
                }
                r = q;
                if (game) {
                    options.push_back(a - b == r ? r + 1 : a - b);
                    options.push_back(a + b);
                    if (a * b == r)
                        options.push_back(2 * r);
                    else
                        options.push_back(Contains(options, a * b) ? r + 2 : a * b);
                } else {
                    options.push_back(r + 1);
                    options.push_back(r + 2);
                    options.push_back(r - 1 < 1 ? r + 3 : r - 1);
                }
                break;
            }
            default:
                // Ids come from the operation switches; anything else asks a + 0.
                r = a;
                options = {r + 1, r + 2, r - 1};
                break;
        }
        problem.key = ProblemKey(a, problem.operationId, b);
        if (rejected >= kMaxRejected) {
            problem.repeat = Problem::Repeat::CapReached;
            break;
        }
        if (acceptRepeat) {
            // The pair draw ran out of new pairs: try the other operations first.
            drawFrom.erase(drawFrom.begin() + static_cast<std::ptrdiff_t>(index));
            if (drawFrom.empty()) {
                problem.repeat = Problem::Repeat::RangeUsedUp;
                break;
            }
            ++rejected;
            continue;
        }
        if (!WasAsked(rules, problem.key)) break;
        ++rejected;
    }
    problem.left = a;
    problem.right = b;
    problem.result = r;
    options.push_back(r);
    return problem;
}

}  // namespace numerate::drill
