// The timed game: problems against a draining time bar, answered at once, with a score and
// levels; it ends when the bar is empty, into the statistics view.
#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "drill/drill_kind.h"
#include "drill/drill_model.h"
#include "engine/time.h"

namespace numerate::drill {

class TimedGame final : public Kind {
public:
    core::DrillKind id() const override { return core::DrillKind::TimedGame; }

    void Begin(DrillModel& gc) const override {
        gc.SetInputActive(gc.lastTimedGame_->typed);
        // The game's records start before its first problem is drawn, so that problem counts
        // in them like every later one: a right first answer never shows as more right answers
        // than problems ("2/1 (200%)") in the statistics.
        gc.ClearLGStatistics();
        gc.StartPlay();
        gc.ShowDrillParts(true);
        gc.RaiseStarted();
    }

    void Restart(DrillModel& gc) const override { gc.StartTimedGameAgain(); }

    // A timed game draws from the operations it was started with.
    std::vector<int32_t> Operations(const DrillModel& gc) const override {
        if (gc.lastTimedGame_) return gc.lastTimedGame_->operations;
        return Kind::Operations(gc);
    }

    void ProblemShown(DrillModel& gc, int32_t, int32_t) const override {
        gc.SetInputActive(gc.lastTimedGame_ && gc.lastTimedGame_->typed);
    }

    void Update(DrillModel& gc, float dt) const override {
        gc.answer_time += dt;
        const float bar = gc.HasBar() ? gc.Bar() - dt / 10.0f : 0.0f;
        gc.SetBar(bar);
        const float shown = gc.HasBar() ? gc.Bar() : bar;
        if (shown <= 0) gc.GameOver();
        gc.timer += dt;
        if (gc.timer > shown + 0.06f) {
            gc.PlayTick();
            gc.timer = 0;
        }
    }

    bool JudgeAtOnce(DrillModel& gc, int32_t answer_value, double actedAt) const override {
        const bool right = answer_value == gc.result_value;
        const float now = platform::Time::time();
        const float sinceLast = now - gc.lastTime;
        const bool counted = right && sinceLast > 0.15f;
        // A right answer faster than a human can read the problem counts as wrong, here as in
        // the game's score.
        // The game's own clock (answer_time) keeps the bar and the totals; the answer itself
        // is timed from its problem's presentation to the player's key or touch.
        gc.RaiseAnswer(answer_value, counted, gc.AnswerSeconds(actedAt), gc.isInput, gc.shownLeft_,
                       gc.shownRight_);
        if (counted) {
            gc.GotRight();
        } else {
            gc.GotWrong();
        }
        gc.ShowAnswer(answer_value, gc.result_value, counted);
        if (core::IsOperation(gc.currentOperationID)) {
            gc.TotalAnswerTime[gc.currentOperationID] += gc.answer_time;
            gc.CorrectSums[gc.currentOperationID] += right ? 1.0f : 0.0f;
        }
        gc.lastTime = now;
        gc.Generate();
        return true;
    }

    void Right(DrillModel& gc) const override {
        // The refill is one amount added to the bar; adding its parts one by one would land a
        // rounding step away from it.
        const float refill = 0.17f - 0.007f * static_cast<float>(gc.currentLevel - 1);
        if (gc.HasBar()) gc.SetBar(gc.Bar() + refill);
    }

    void Wrong(DrillModel& gc) const override {
        if (gc.HasBar()) gc.SetBar(gc.Bar() - 0.075f);
    }

    void LevelReached(DrillModel& gc) const override { gc.PlayLevelUpSound(); }

    void Finish(DrillModel& gc) const override {
        // A second call for the same game shows its end again but counts and folds nothing:
        // the game is in the saved totals once.
        if (!gc.gameCounted_) {
            gc.gameCounted_ = true;
            if (core::IsOperation(gc.currentOperationID))
                gc.TotalAnswerTime[gc.currentOperationID] += gc.answer_time;
            // The problem on screen when the bar ran out was seen and not answered: it is
            // a time-out for the listeners, as it is one of the problems in the statistics.
            gc.RaiseAnswer(core::kMissingAnswer, false, gc.answer_time, gc.isInput, gc.shownLeft_,
                           gc.shownRight_);
            const int32_t bestBefore = gc.StoredBestScore();
            gc.CountGamePlayed();
            if (gc.score >= bestBefore) gc.PlayBestScore();
            gc.PlayGameOver();
            gc.ShowStatistics(true);
            gc.RaiseEnded(true);
        }
        gc.OpenView(core::View::Statistics);
    }

    void Describe(const DrillModel& gc, core::DrillStarted& started) const override {
        Kind::Describe(gc, started);
        if (gc.lastTimedGame_) started.rangeLevel = gc.lastTimedGame_->rangeLevel;
    }

    void Describe(const DrillModel& gc, core::DrillEnded& ended) const override {
        float problems = 0, right = 0;
        for (int32_t id = 1; id <= core::kOperationCount; ++id) {
            problems += gc.TotalSums[id];
            right += gc.CorrectSums[id];
        }
        ended.problems = static_cast<int32_t>(problems);
        ended.rightAnswers = static_cast<int32_t>(right);
        ended.score = gc.score;
        ended.level = gc.currentLevel;
    }
};

const Kind& TimedGameKind() {
    static const TimedGame kind;
    return kind;
}

}  // namespace numerate::drill
