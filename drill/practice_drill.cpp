// The practice drill: a learn drill of one operation's basic facts chosen by the practice
// source (the history's schedule), typed, without a time limit; a miss waits until the right
// answer is typed, and the results end with the facts that became fluent and those that
// slipped instead of a mark.
#include <tuple>

#include "core/operation_id.h"
#include "core/operations.h"
#include "drill/drill_model.h"
#include "drill/learn_drill.h"
#include "platform/number_format.h"

namespace numerate::drill {

namespace {

constexpr int32_t kPracticeProblems = 20;
constexpr int32_t kReviewProblems = 10;

}  // namespace

class PracticeDrill final : public LearnDrill {
public:
    core::DrillKind id() const override { return core::DrillKind::Practice; }

    void Begin(DrillModel& gc) const override {
        const bool review = gc.practiceReview_;
        gc.practiceExhausted_ = false;
        gc.correcting_ = false;
        gc.practiceSlow_ = false;
        gc.practiceCheck_ = false;
        if (gc.practiceSource) {
            gc.practiceSource->BeginPractice(gc.practiceOperation, gc.practiceFacts_, review);
            gc.practiceCheck_ = gc.practiceSource->PracticeIsCheck();
        }
        gc.SetInputActive(true);
        gc.ClearResults();
        gc.currentProblem = 0;
        gc.problemCount = review ? kReviewProblems : kPracticeProblems;
        gc.firstPractice_.reset();
        if (gc.practiceSource) {
            gc.firstPractice_ = gc.practiceSource->NextPracticeProblem();
            if (!gc.firstPractice_) {
                // Nothing to ask at all: the results say so at once, and no session is kept.
                gc.practiceExhausted_ = true;
                gc.problemCount = 0;
                gc.RestoreResultFonts();
                gc.isPlaying = false;
                gc.GameOver();
                return;
            }
        }
        gc.StartPlay();
        gc.ShowDrillParts(false);
        gc.RaiseStarted();
    }

    void Restart(DrillModel& gc) const override {
        // After "nothing more to practise", again is a short mixed review.
        gc.StartPractice(gc.practiceOperation, gc.practiceFacts_,
                         !gc.practiceCheck_ && (gc.practiceReview_ || gc.practiceExhausted_));
    }

    void Generate(DrillModel& gc) const override {
        gc.currentOperationID = gc.practiceOperation;
        int32_t a = 0, b = 0;
        if (gc.practiceSource) {
            auto next =
                gc.firstPractice_ ? gc.firstPractice_ : gc.practiceSource->NextPracticeProblem();
            gc.firstPractice_.reset();
            if (!next) {
                // Nothing useful is left today: the drill ends with what it asked.
                gc.practiceExhausted_ = true;
                gc.problemCount = gc.currentProblem;
                if (gc.drillOpen_) gc.GameOver();
                return;
            }
            std::tie(a, b) = *next;
        } else {
            // Without a schedule: a random fact of the operation.
            platform::Random& random = gc.random();
            const int32_t x = random.Range(1, 11), y = random.Range(1, 11);
            a = core::Operation(gc.currentOperationID).factLeft(x, y);
            b = y;
        }
        gc.answer_time = 0;
        gc.result_value = core::Operation(gc.currentOperationID).apply(a, b);
        gc.options = {gc.result_value};
        gc.previousExpressions.push_back(platform::FormatInt(a) + "_" +
                                         platform::FormatInt(gc.currentOperationID) + "_" +
                                         platform::FormatInt(b));
        gc.NoteProblemShown(a, b);
        gc.ShowQuestion(a, gc.currentOperationID, b);
        gc.AddPendingLine(a, b);
        gc.SetInputActive(true);
        gc.PrepareTypedAnswer();
    }

    // No time limit, whatever the learn menu's setting.
    void Update(DrillModel&, float) const override {}
    bool TimeLimited() const override { return false; }

    // Right, but after the fluency time: it comes back until it is quick.
    bool Slow(const DrillModel& gc, bool right, float seconds) const override {
        return right && gc.practiceSource && seconds > gc.practiceSource->PracticeFluencySeconds();
    }

    bool HoldMiss(DrillModel& gc) const override {
        gc.BeginCorrection();
        return true;
    }

    void Summarize(DrillModel& gc) const override { gc.ShowPracticeSummary(); }

    void Describe(const DrillModel& gc, core::DrillStarted& started) const override {
        started.operations = 1u << (gc.practiceOperation - 1);
        started.rangeLevel = gc.currentRangeLevel;
    }
    // No mark: a practice drill is not one of 40 problems.
    void Describe(const DrillModel& gc, core::DrillEnded& ended) const override {
        ended.problems = gc.currentProblem;
        ended.rightAnswers = gc.correctAnswers;
    }
};

const Kind& PracticeDrillKind() {
    static const PracticeDrill kind;
    return kind;
}

}  // namespace numerate::drill
