#include "drill/learn_drill.h"

#include <algorithm>
#include <limits>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "drill/drill_model.h"
#include "drill/mark_scale.h"

namespace numerate::drill {

void LearnDrill::Begin(DrillModel& gc) const {
    gc.SetInputActive(true);
    gc.ClearResults();
    gc.StartPlay();
    gc.ShowDrillParts(false);
    gc.currentProblem = 0;
    const bool oneTableOperation = (gc.currentOperationID == core::kMultiplication ||
                                    gc.currentOperationID == core::kDivision) &&
                                   gc.available_operations.size() == 1 && gc.currentRangeLevel == 0;
    gc.problemCount = oneTableOperation ? 20 : 40;
    gc.RaiseStarted();
}

void LearnDrill::Restart(DrillModel& gc) const {
    gc.StartLearn(false);
}

void LearnDrill::ProblemShown(DrillModel& gc, int32_t left, int32_t right) const {
    gc.AddPendingLine(left, right);
    ChooseInput(gc);
}

void LearnDrill::ChooseInput(DrillModel& gc) const {
    gc.ChooseInputStyle();
}

void LearnDrill::Update(DrillModel& gc, float dt) const {
    if (gc._answerTimeLimit == std::numeric_limits<float>::infinity()) return;
    // While a check shows its answer the problem's clock stands still, so a time out can
    // never judge the same problem a second time.
    if (!gc.checkPending_) {
        gc.answer_time += dt;
        if (gc.answer_time >= gc._answerTimeLimit) {
            gc.StartCheck(core::kMissingAnswer);
            gc.answer_time = 0;
        }
    }
    gc.timer += dt;
    if (gc.timer >= 1.0f) {
        gc.PlayTick();
        gc.timer = 0;
    }
}

void LearnDrill::Right(DrillModel& gc) const {
    gc.MarkProblem(gc.currentProblem, true);
    ++gc.correctAnswers;
}

void LearnDrill::Wrong(DrillModel& gc) const {
    if (gc.currentProblem < 0) gc.currentProblem = 0;
    if (gc.currentProblem > 39) gc.currentProblem = 39;
    gc.MarkProblem(gc.currentProblem, false);
}

void LearnDrill::Finish(DrillModel& gc) const {
    // Back ends a learn drill into its results too; only a drill of every problem ran to its
    // end. A stopped one lists the problems answered, not the one waiting for its answer.
    const bool stopped = gc.currentProblem < gc.problemCount;
    const size_t answered = static_cast<size_t>(std::max(gc.currentProblem, 0));
    if (stopped && gc.LearnResults.size() > answered) gc.LearnResults.resize(answered);
    gc.UpdateLearnStats();
    if (stopped) gc.ShowStoppedSummary();
    Summarize(gc);
    gc.RaiseEnded(!stopped);
    gc.ShowResults();
}

void LearnDrill::Describe(const DrillModel& gc, core::DrillEnded& ended) const {
    ended.problems = gc.currentProblem;
    ended.rightAnswers = gc.correctAnswers;
    // The mark the results view shows: drills of 40 problems answered.
    if (gc.currentProblem >= 40) ended.markScore = MarkScore(gc.correctAnswers);
}

const Kind& LearnDrillKind() {
    static const LearnDrill kind;
    return kind;
}

}  // namespace numerate::drill
