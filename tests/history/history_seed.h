// Writing a history in tests: the wall clock the history reads, and a typed answer to a fact.
#pragma once

#include <cstdint>
#include <tuple>

#include "core/drill_record.h"
#include "engine/time.h"
#include "history/history_store.h"
#include "history/reports.h"

namespace numerate::testing {

// The wall clock of the history follows the headless game clock from `base`, so times are
// exact. Tests reset it with history::SetClock({}).
inline void FollowGameClock(history::Millis base) {
    history::SetClock([base] {
        return base + static_cast<history::Millis>(platform::Time::timeAsDouble() * 1000.0 + 0.5);
    });
}

// A typed answer to fact (x, y) of operation `op`: the right result or one off it.
inline core::AnswerChecked FactAnswer(int32_t op, int32_t x, int32_t y, bool correct,
                                      float seconds) {
    core::AnswerChecked a;
    a.operationId = op;
    std::tie(a.left, a.right) = history::FactOperands(op, x, y);
    a.result = op == 1 ? x + y : op == 3 ? x * y : x;
    a.correct = correct;
    a.given = correct ? a.result : a.result + 1;
    a.seconds = seconds;
    a.typed = true;
    return a;
}

}  // namespace numerate::testing
