// The seam through which the practice drill gets its problems: the drill asks, the practice
// history answers. It lives here so the drill never depends on the history.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace numerate::core {

// A set of an operation's 100 basic facts, by fact number (x - 1) * 10 + (y - 1).
using PracticeFacts = std::bitset<100>;

class PracticeSource {
public:
    virtual ~PracticeSource() = default;
    // A practice drill of an operation's basic facts begins (of `facts` only; none: all);
    // its first problem follows. A review asks facts already met, when nothing is due. The
    // first practice of an operation begins with a check of what is known already.
    virtual void BeginPractice(int32_t operationId, const PracticeFacts& facts, bool review) = 0;
    // The next problem, as its operands shown (left, right); nullopt when nothing useful is
    // left to practise today.
    virtual std::optional<std::pair<int32_t, int32_t>> NextPracticeProblem() = 0;
    // The facts (x, y) that became fluent, and that slipped, in the drill so far.
    virtual std::pair<std::vector<std::pair<int32_t, int32_t>>,
                      std::vector<std::pair<int32_t, int32_t>>>
    PracticeChanges() const = 0;
    // The fluency time in seconds: a right answer after it is slow.
    virtual double PracticeFluencySeconds() const = 0;
    // The drill begun is the first-time check of what the player knows already (the first
    // practice of an operation), and the tables (1 .. 10) it has found known so far.
    virtual bool PracticeIsCheck() const = 0;
    virtual std::vector<int32_t> PracticeKnownTables() const = 0;
};

}  // namespace numerate::core
