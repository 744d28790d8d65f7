// What the drill tells its listeners: the start of a drill, each judged answer and the end.
// Only reads the drill's state; a drill with no listener behaves the same.
#include <algorithm>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "engine/time.h"
#include "ui/game_controller.h"

namespace numerate::drill {

void GameController::RaiseStarted() {
    core::DrillStarted started;
    started.kind = kind();
    kind_->Describe(*this, started);
    drillOpen_ = true;
    onDrillStarted.Invoke(started);
}

void GameController::RaiseAnswer(int32_t answer_value, bool right, float seconds, bool typed,
                                 int32_t left, int32_t right_operand) {
    if (!drillOpen_) return;
    core::AnswerChecked answer;
    answer.operationId = currentOperationID;
    answer.left = left;
    answer.right = right_operand;
    answer.result = result_value;
    if (answer_value != core::kMissingAnswer) answer.given = answer_value;
    answer.correct = right;
    answer.seconds = seconds;
    answer.typed = typed;
    answer.age = static_cast<float>(platform::Time::timeAsDouble() - shownAt_);
    onAnswerChecked.Invoke(answer);
}

void GameController::RaiseEnded(bool completed) {
    if (!drillOpen_) return;
    drillOpen_ = false;
    core::DrillEnded ended;
    ended.kind = kind();
    ended.completed = completed;
    kind_->Describe(*this, ended);
    onDrillEnded.Invoke(ended);
}

}  // namespace numerate::drill
