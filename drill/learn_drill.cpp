#include "drill/learn_drill.h"

#include <algorithm>
#include <limits>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/palette.h"
#include "drill/game_controller.h"
#include "platform/number_format.h"

namespace numerate::drill {

namespace {

constexpr platform::Color kMarkRight = core::palette::kGood.color();
constexpr platform::Color kMarkWrong = core::palette::kRed.color();
constexpr float kMarkWrongRing = 8;  // a wrong answer's mark is a ring, a right one a disc

}  // namespace

void LearnDrill::Begin(GameController& gc) const {
    gc.SetInputActive(true);
    gc.ClearResults();
    gc.StartPlay();
    if (gc.ScoreBlock) gc.ScoreBlock->SetActive(false);
    if (gc.slider) gc.slider->gameObject().SetActive(false);
    if (gc.Counter) gc.Counter->SetActive(true);
    gc.currentProblem = 0;
    const bool oneTableOperation = (gc.currentOperationID == core::kMultiplication ||
                                    gc.currentOperationID == core::kDivision) &&
                                   gc.available_operations.size() == 1 && gc.currentRangeLevel == 0;
    gc.problemCount = oneTableOperation ? 20 : 40;
    gc.RaiseStarted();
}

void LearnDrill::Restart(GameController& gc) const {
    gc.StartLearn(false);
}

void LearnDrill::ProblemShown(GameController& gc, int32_t left, int32_t right) const {
    gc.LearnResults.push_back(GameController::ResultText(
        platform::FormatInt(left), platform::FormatInt(right), gc.currentOperationID));
    ChooseInput(gc);
}

void LearnDrill::ChooseInput(GameController& gc) const {
    gc.ChooseInputStyle();
}

void LearnDrill::Update(GameController& gc, float dt) const {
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

void LearnDrill::Right(GameController& gc) const {
    auto& marks = gc.Marks;
    const int32_t at = gc.currentProblem;
    if (at >= 0 && at < static_cast<int32_t>(marks.size()) && marks[at]) {
        marks[at]->color = kMarkRight;
        marks[at]->ringThickness = 0;
    }
    ++gc.correctAnswers;
}

void LearnDrill::Wrong(GameController& gc) const {
    if (gc.currentProblem < 0) gc.currentProblem = 0;
    if (gc.currentProblem > 39) gc.currentProblem = 39;
    auto& marks = gc.Marks;
    const int32_t at = gc.currentProblem;
    if (at < static_cast<int32_t>(marks.size()) && marks[at]) {
        marks[at]->color = kMarkWrong;
        marks[at]->ringThickness = kMarkWrongRing;
    }
}

void LearnDrill::Finish(GameController& gc) const {
    // Back ends a learn drill into its results too; only a drill of every problem ran to its
    // end. A stopped one lists the problems answered, not the one waiting for its answer.
    const bool stopped = gc.currentProblem < gc.problemCount;
    const size_t answered = static_cast<size_t>(std::max(gc.currentProblem, 0));
    if (stopped && gc.LearnResults.size() > answered) gc.LearnResults.resize(answered);
    gc.UpdateLearnStats();
    if (stopped) gc.ShowStoppedSummary();
    Summarize(gc);
    gc.RaiseEnded(!stopped);
    for (size_t i = 0; i < gc.LearnResults.size() && i < gc.LearnResultsTxts.size(); ++i) {
        platform::TextLabel* label = gc.LearnResultsTxts[i];
        if (!label) continue;
        label->gameObject().SetActive(true);
        label->SetText(gc.LearnResults[i]);
    }
    gc.OpenView(core::View::Results);
    if (gc.resultsContent) gc.resultsContent->anchoredPosition = {0, -1500};
}

void LearnDrill::Describe(const GameController& gc, core::DrillEnded& ended) const {
    ended.problems = gc.currentProblem;
    ended.rightAnswers = gc.correctAnswers;
    // The mark the results view shows: drills of 40 problems answered.
    if (gc.currentProblem >= 40) ended.markScore = GameController::MarkScoreFor(gc.correctAnswers);
}

const Kind& LearnDrillKind() {
    static const LearnDrill kind;
    return kind;
}

}  // namespace numerate::drill
