// The seam through which the practice drill gets its problems: the drill asks, the practice
// history answers. It lives here so the drill never depends on the history.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace numerate::core {

class PracticeSource {
public:
    virtual ~PracticeSource() = default;
    // A practice drill of an operation's basic facts begins; its first problem follows.
    virtual void BeginPractice(int32_t operationId) = 0;
    // The next problem, as its operands shown (left, right).
    virtual std::pair<int32_t, int32_t> NextPracticeProblem() = 0;
    // The facts (x, y) that became fluent, and that slipped, in the drill so far.
    virtual std::pair<std::vector<std::pair<int32_t, int32_t>>,
                      std::vector<std::pair<int32_t, int32_t>>>
    PracticeChanges() const = 0;
};

}  // namespace numerate::core
