// The running drill as its kinds see it (drill/drill_kind.h): the state of the drill and its
// rules (the problem and its answer, the clocks, score, level, the learn problems and their
// result lines, the records), and the steps the kinds take on it. It knows no widget: what a
// step shows (the time bar, a progress mark, the question, the results) is the controller's
// (GameController), which implements it.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/practice_source.h"
#include "core/statistic_unit.h"
#include "core/view.h"
#include "engine/random.h"

namespace numerate::drill {

// The choices a timed game was started with: its own, kept while the menus change.
struct TimedGameChoice {
    std::vector<int32_t> operations;
    int32_t rangeLevel = 0;
    bool typed = false;
};

struct DrillState {
    bool isPlaying = false;
    int32_t practiceOperation = 3;                   // the operation a practice drill asks
    core::PracticeSource* practiceSource = nullptr;  // its problems (set by the scene)
    bool isInput = false;  // the problem on screen is typed, not answered by buttons
    int32_t currentLevel = 1;
    int32_t score = 0;
    int32_t currentOperationID = 0;
    int32_t result_value = 0;
    int32_t problemCount = 0;    // problems of the learn drill
    int32_t currentProblem = 0;  // learn problem on screen = problems answered so far
    int32_t correctAnswers = 0;
    std::vector<int32_t> options;               // options of the problem on screen, button order
    std::vector<int32_t> available_operations;  // operation ids the drill draws from
    float timer = 1.0f;                         // seconds since the last tick sound
    float lastTime = 0;                         // game time at the end of the previous game check
    float answer_time = 0;                      // seconds spent on the problem on screen
    std::vector<std::string> previousExpressions;  // keys "left_id_right" of the drill's problems
    std::vector<std::string> LearnResults;         // one result line per learn problem
    int32_t currentRangeLevel = 2;

    // Records of the running or last game: seconds spent, problems drawn, right answers.
    // Made zeroed with the controller, so a learn drill before any game has records too.
    core::StatisticUnit TotalAnswerTime;
    core::StatisticUnit TotalSums;
    core::StatisticUnit CorrectSums;

    // The state the kinds keep between their steps; the rest of the game reads it through
    // the controller's accessors.
    float _answerTimeLimit = std::numeric_limits<float>::infinity();  // +infinity: no limit
    bool checkPending_ = false;  // a learn check is in its pause
    bool gameCounted_ = false;   // the last game's end has been counted and folded
    bool drillOpen_ = false;     // a start was raised and no end yet
    int32_t shownLeft_ = 0;      // operands of the problem on screen, as shown
    int32_t shownRight_ = 0;
    std::optional<TimedGameChoice> lastTimedGame_;  // set by the first timed game of the run
    core::PracticeFacts practiceFacts_;             // the set of the practice drill (none: all)
    bool practiceReview_ = false;
    bool practiceExhausted_ = false;
    bool correcting_ = false;
    bool practiceCheck_ = false;
    std::optional<std::pair<int32_t, int32_t>> firstPractice_;  // drawn before the drill opens
    bool practiceSlow_ = false;  // a practice answer was right but slower than the time

    // The problem on screen's clock.
    double shownAt_ = 0;    // game time the problem on screen appeared
    double pausedFor_ = 0;  // game time spent paused since the scene was built
    // The frame that first showed the problem, when it reached the display (below 0: not yet
    // known), and pausedFor_ then: an answer's time runs from that presentation to the
    // player's key or touch, less the pauses between.
    uint64_t shownFrame_ = 0;
    double shownPresentedAt_ = -1;
    double pausedAtShown_ = 0;
};

class DrillModel : public DrillState {
public:
    // ---- Starts and the drill's course ---------------------------------------------------------
    virtual void StartTimedGameAgain() = 0;
    virtual void StartLearn(bool isMultTrain) = 0;
    virtual void StartPractice(int32_t operationId, const core::PracticeFacts& facts,
                               bool review) = 0;
    // What every drill's start does: the view, a fresh score and level, the first problem.
    virtual void StartPlay() = 0;
    virtual void Generate() = 0;
    virtual void GotRight() = 0;
    virtual void GotWrong() = 0;
    virtual void GameOver() = 0;
    virtual void StartCheck(int32_t answer_value) = 0;  // the learn check of an answer
    // The operations switched on in the menus, by id.
    virtual std::vector<int32_t> MenuOperations() const = 0;
    virtual platform::Random& random() = 0;

    // ---- The problem on screen -----------------------------------------------------------------
    virtual void DrawProblem() = 0;  // the next problem drawn from the drill's rules
    virtual void ShowQuestion(int32_t left, int32_t operationId, int32_t right) = 0;
    virtual void AddPendingLine(int32_t left, int32_t right) = 0;  // its result line, pending
    virtual void SetInputActive(bool isActive) = 0;  // typed on the keypad, or by the buttons
    virtual void ChooseInputStyle() = 0;             // as the learn menu's input mode says
    virtual void PrepareTypedAnswer() = 0;
    virtual void BeginCorrection() = 0;  // a practice miss waits for the right answer
    // The answer as first judged, for the views' feedback.
    virtual void ShowAnswer(int32_t answer, int32_t result, bool right) = 0;

    // ---- What the views show -------------------------------------------------------------------
    // The game's parts (score, time bar) or the learn drill's (progress marks).
    virtual void ShowDrillParts(bool timed) = 0;
    // The time bar, 0 (empty) .. 1 (full); without one it reads empty.
    virtual bool HasBar() const = 0;
    virtual float Bar() const = 0;
    virtual void SetBar(float value) = 0;
    virtual void MarkProblem(int32_t index, bool right) = 0;  // a learn problem's progress mark
    virtual void ClearLGStatistics() = 0;
    virtual void ShowStatistics(bool update) = 0;
    virtual void ClearResults() = 0;
    virtual void UpdateLearnStats() = 0;
    virtual void ShowStoppedSummary() = 0;
    virtual void ShowPracticeSummary() = 0;
    virtual void RestoreResultFonts() = 0;
    virtual void ShowResults() = 0;  // the result lines written, the results view opened
    virtual void OpenView(core::View view) = 0;

    // ---- Sounds and the save file --------------------------------------------------------------
    virtual void PlayTick() = 0;
    virtual void PlayLevelUpSound() = 0;
    virtual void PlayBestScore() = 0;
    virtual void PlayGameOver() = 0;
    virtual int32_t StoredBestScore() = 0;
    virtual void CountGamePlayed() = 0;

    // ---- The listeners -------------------------------------------------------------------------
    virtual void RaiseStarted() = 0;
    virtual void RaiseAnswer(int32_t answer_value, bool right, float seconds, bool typed,
                             int32_t left, int32_t right_operand) = 0;
    virtual void RaiseEnded(bool completed) = 0;

    // ---- Score and level (drill/scoring.cpp) --------------------------------------------------
    // A right answer's points, ten a level; true when the score has reached the next level.
    bool AddPoints();

    // ---- The answer's time (drill/answer_timing.cpp) -------------------------------------------
    // The problem on screen was set now, with these operands as shown.
    void NoteProblemShown(int32_t left, int32_t right);
    // When the frame that showed it reached the display, once known (below 0: not yet).
    double ShownPresentedAt();
    // The answer's seconds, from the problem's presentation to `actedAt`, the time of the
    // player's key or touch (below 0: not known).
    float AnswerSeconds(double actedAt);

protected:
    ~DrillModel() = default;
};

}  // namespace numerate::drill
