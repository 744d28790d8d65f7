// What the drill tells its listeners: the start of a drill, each judged answer and the end.
// Only reads the drill's state; a drill with no listener behaves the same.
#include <algorithm>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "engine/time.h"
#include "ui/game_controller.h"

namespace numerate::drill {

void GameController::NoteProblemShown(int32_t left, int32_t right) {
    shownLeft_ = left;
    shownRight_ = right;
    shownAt_ = platform::Time::timeAsDouble();
    shownFrame_ = platform::Time::frameCount();
    shownPresentedAt_ = -1;
    pausedAtShown_ = pausedFor_;
}

double GameController::ShownPresentedAt() {
    if (shownPresentedAt_ < 0) shownPresentedAt_ = platform::Time::PresentedAt(shownFrame_);
    return shownPresentedAt_;
}

// From the problem's presentation to the event of the answer, on the backend's clock, so
// neither the wait for the next frame nor the frame's own work counts. Where either end is
// not known (the frame is too far back to look up), the frame clock's measure stands in.
float GameController::AnswerSeconds(double actedAt) {
    const double presented = ShownPresentedAt();
    if (presented < 0 || actedAt < 0)
        return static_cast<float>(platform::Time::timeAsDouble() - shownAt_);
    // An answer given in the frame that set its problem, before that frame was drawn, came
    // before the problem could be seen: no time at all.
    if (platform::Time::frameCount() == shownFrame_) return 0.0f;
    return static_cast<float>(std::max(0.0, actedAt - presented - (pausedFor_ - pausedAtShown_)));
}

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
