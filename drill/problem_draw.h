// The problem draw of the timed game, the learn drill and the times-table drill: one problem
// from the drill's rules and a random source, with its answer and the three wrong options
// of the answer buttons. It knows no widget and keeps no state; the same rules and the same
// draws give the same problem.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "core/drill_record.h"
#include "engine/random.h"

namespace numerate::drill {

// One number range of the learn menu; draws take min .. max - 1.
struct RangeSet {
    int32_t min = 0;
    int32_t max = 0;
    bool operator==(const RangeSet&) const = default;
};

// The pairs a learn drill's multiplication or division asks within a bound: (factor, factor)
// or (dividend, divisor), both numbers from 2 and unequal factors; a bound too small for
// that relaxes to numbers from 1. A memo: each list is made once, the first time asked for.
class PairLists {
public:
    using List = std::vector<std::pair<int32_t, int32_t>>;
    const List& For(int32_t operationId, int32_t bound);

private:
    std::map<std::pair<int32_t, int32_t>, List> lists_;
};

struct ProblemRules {
    // TimedGame, LearnDrill or TableDrill (a practice drill's facts come from its schedule).
    core::DrillKind kind = core::DrillKind::LearnDrill;
    std::vector<int32_t> operations;   // the operation ids drawn from, each as likely
    int32_t level = 1;                 // a timed game's level: its numbers grow with it
    int32_t rangeLevel = 2;            // the learn menu's range, an index into ranges
    std::span<const RangeSet> ranges;  // the learn menu's ranges (none: 1 .. 9)
    // Keys ("left_id_right", ProblemKey) of the problems the drill has asked: none is drawn
    // again while the draw can find another.
    std::span<const std::string> asked;
    // The memo of the learn pairs; null: a list is made for each draw that needs one.
    PairLists* pairLists = nullptr;
};

struct Problem {
    int32_t operationId = 0;
    int32_t left = 0;  // as shown: the dividend of a division
    int32_t right = 0;
    int32_t result = 0;
    // The options of the answer buttons before their shuffle: three wrong ones, then the
    // answer.
    std::vector<int32_t> options;
    std::string key;  // ProblemKey of the problem
    // How the draw ended: a problem not asked before, or one asked again because a hundred
    // candidates were all asked, or because every learn pair of the range was used.
    enum class Repeat { No, CapReached, RangeUsedUp };
    Repeat repeat = Repeat::No;
};

// The key a drill keeps of each problem it asked: "7_3_8" for 7 × 8.
std::string ProblemKey(int32_t left, int32_t operationId, int32_t right);

// One problem of the rules. Without an operation it draws nothing and yields operation 0.
Problem Draw(const ProblemRules& rules, platform::Random& random);

}  // namespace numerate::drill
