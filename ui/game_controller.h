// The drill controller: runs one drill at a time, of the kind it was started as (its Kind,
// drill/drill_kind.h, does what differs between the kinds), makes its problems, takes and
// checks the answers, keeps the menu choices and the last-game records. It implements the
// drill model (drill/drill_model.h) on the game view's widgets. Its sources are split by
// concern over ui/drill_*.cpp; the statistics and results views are written through
// DrillScreens (stats/).
#pragma once

#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/drill_record.h"
#include "core/operations.h"
#include "core/palette.h"
#include "core/practice_source.h"
#include "core/running_drill.h"
#include "core/statistic_unit.h"
#include "core/view.h"
#include "drill/drill_kind.h"
#include "drill/drill_model.h"
#include "drill/drill_screens.h"
#include "drill/problem_draw.h"
#include "engine/component.h"
#include "engine/event.h"
#include "engine/game_object.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/routine.h"
#include "engine/selectable.h"
#include "platform/math.h"

namespace numerate::ui {
class Effects;
}

namespace numerate::drill {

class GameController : public platform::Component, public core::RunningDrill, public DrillModel {
public:
    // How learn problems are answered.
    enum class InputMode : int32_t { Random = 0, Manual = 1, Test = 2 };

    // One number range of the learn menu; draws take min .. max - 1.
    using RangeSet = drill::RangeSet;

    // One operation switch of the menus: two images tinted by state, two check marks shown
    // while on. Operations[i] is the operation with id i + 1.
    struct Operation {
        std::string name;
        platform::Image* image1 = nullptr;
        platform::Image* image2 = nullptr;
        platform::GameObject* checkmark1 = nullptr;
        platform::GameObject* checkmark2 = nullptr;
        bool enabled = false;
    };

    // ---- Scene fields (set by the scene builder) -------------------------------------------
    platform::Slider* slider = nullptr;             // time bar of a game, 0 (empty) .. 1 (full)
    platform::GameObject* ScoreBlock = nullptr;     // score and level, games only
    platform::GameObject* Counter = nullptr;        // progress marks, learn drills only
    platform::GameObject* Answers = nullptr;        // the four answer buttons
    platform::GameObject* DigInput = nullptr;       // the keypad
    platform::Image* MarkOutline = nullptr;         // results view: outline around the mark
    platform::TextLabel* MarkValue = nullptr;       // results view: the mark
    std::vector<platform::Image*> Marks;            // one progress mark per learn problem (40)
    platform::TextLabel* answerTimeText = nullptr;  // learn menu: the time limit
    platform::GameObject* answerInfinityValue = nullptr;  // learn menu: the no-limit symbol
    platform::TextLabel* scoreTxt = nullptr;
    platform::TextLabel* levelTxt = nullptr;
    platform::TextLabel* question = nullptr;
    platform::TextLabel* inputTxt = nullptr;    // answer slot after the question
    std::vector<platform::TextLabel*> answers;  // texts of the 4 answer buttons; each label's
                                                // object has the button, its parent the image
    std::vector<platform::Color> randomColors;  // answer-button backgrounds, at least 4
    platform::Button* StartGameButton = nullptr;
    platform::Button* StartLearnButton = nullptr;
    std::vector<Operation> Operations;  // addition, substraction, multiplication, division
    platform::Color enabledColor;
    platform::Color disabledColor;

    // Statistics screen, last game.
    platform::TextLabel* lg_score = nullptr;
    platform::TextLabel* lg_level = nullptr;
    platform::TextLabel* lg_sums = nullptr;
    platform::TextLabel* lg_a_time = nullptr;
    platform::TextLabel* lg_time = nullptr;
    // Statistics screen, all games.
    platform::TextLabel* t_score = nullptr;
    platform::TextLabel* t_level = nullptr;
    platform::TextLabel* t_sums = nullptr;
    platform::TextLabel* t_a_time = nullptr;
    platform::TextLabel* t_time = nullptr;
    platform::TextLabel* t_games_played = nullptr;
    // The statistics rows of each operation, by operation id - 1: problems right and average
    // time, of the last game and of all games (the scene makes them, stats/ writes them).
    struct OperationLabels {
        platform::TextLabel* lastSums = nullptr;
        platform::TextLabel* lastTime = nullptr;
        platform::TextLabel* allSums = nullptr;
        platform::TextLabel* allTime = nullptr;
    };
    std::array<OperationLabels, core::kOperationCount> operationLabels{};

    platform::RectTransform* resultsContent = nullptr;   // scrolled content of the results view
    std::vector<platform::TextLabel*> LearnResultsTxts;  // result lines (40)
    platform::TextLabel* LearnStats = nullptr;           // results summary

    // ---- Listeners -----------------------------------------------------------------------------
    // Raised as a drill starts, as each answer is judged and as the drill ends or is left.
    // A drill that is cut (a reload, a closed window) raises no end. Listeners only watch:
    // nothing they do changes the drill.
    platform::Event<const core::DrillStarted&> onDrillStarted;
    platform::Event<const core::AnswerChecked&> onAnswerChecked;
    platform::Event<const core::DrillEnded&> onDrillEnded;

    // ---- Shared instance ---------------------------------------------------------------------
    static inline GameController* instance = nullptr;  // set at start-up, cleared with the scene

    // ---- Drill state -------------------------------------------------------------------------
    // The kind of the running (or last) drill; a learn drill before any has started.
    const Kind& drillKind() const { return *kind_; }
    core::DrillKind kind() const { return kind_->id(); }
    bool IsPractice() const { return kind() == core::DrillKind::Practice; }
    // Takes the kind as a start would, without starting (tests set a drill up by hand).
    void SetKind(core::DrillKind id) { kind_ = &KindOf(id); }
    bool isInputInteractable = true;  // the keypad accepts digits
    std::string inputEmptySymbol = "?";
    int32_t digitsTyped = 0;
    int32_t answerDigitsCount = 0;
    std::string good_color_code = core::palette::kGood.code;
    std::string normal_color_code = core::palette::kMiddling.code;
    std::string bad_color_code = core::palette::kBad.code;
    ui::Effects* effects = nullptr;
    InputMode inputMode = InputMode::Random;
    // The timed game is answered on the keypad, not by the four buttons: the game menu's
    // choice, kept for the run (not saved). Scoring, the bar and the levels stay the game's.
    bool typedGame = false;
    // A paused drill stands still: the time bar, the time limit, the ticks and the answer
    // time stop, and answers wait. The game view's pause sets it; a drill starts unpaused.
    bool paused = false;
    std::vector<RangeSet> RangeLevels;

    // ---- Drill lifecycle (ui/game_controller.cpp) ---------------------------------------------
    // A timed game with the menus' choices, which it keeps for playing it again.
    void StartGame();
    // The timed game last played, with its own operations, range and input choice, whatever
    // the menus have shown since (a learn drill sets the same switches); the first game of a
    // run takes the menus' choices.
    void StartTimedGameAgain() override;
    void StartLearn(bool isMultTrain) override;
    // A practice drill of an operation's basic facts: typed, no time limit, up to 20
    // problems, the facts chosen by the practice source (drill/practice_drill.cpp) from `facts`
    // (none: all 100). It ends early when nothing useful is left today; a review then asks
    // up to 10 facts already met. A miss shows the right answer until it is typed once.
    void StartPractice(int32_t operationId);
    void StartPractice(int32_t operationId, const core::PracticeFacts& facts,
                       bool review = false) override;
    // The practice drill ended because nothing useful was left to practise today.
    bool practiceExhausted() const { return practiceExhausted_; }
    bool practiceReview() const { return practiceReview_; }
    // A practice miss waits for the right answer to be typed (not counted as an answer).
    bool correcting() const { return correcting_; }
    // The practice drill running (or last run) is the first-time check of what is known.
    bool practiceCheck() const { return practiceCheck_; }
    // Leaves the check for an ordinary practice drill of the same facts.
    void SkipPracticeCheck();
    void Restart();
    void QuitGame() override;
    void StartPlay() override;
    void GotRight() override;
    void GotWrong() override;
    void LevelUp();
    void GameOver() override;
    bool IsTimedGame() const override { return kind() == core::DrillKind::TimedGame; }
    bool IsPlaying() const override { return isPlaying; }

    // ---- Problems (ui/drill_problems.cpp) ------------------------------------------------------
    void Generate() override;
    static int32_t GetFontSize(const std::string& answer);
    // The question line of a problem: "7 + 5 = ", with the operator's glyph.
    static std::string QuestionText(int32_t left, int32_t operationId, int32_t right);
    void ChangeBackground();

    // ---- Answers (ui/drill_answers.cpp) ---------------------------------------------------------
    void SetInputActive(bool isActive) override;
    void InputAnswerDigit(int32_t dig);
    void InputBackspace();
    void AnswerButtonAction(int32_t index);
    // The routine that checks one answer; it does nothing until started.
    // `actedAt`: when the player gave the answer (Input::ActionTime), its time's end.
    platform::Routine CheckAnswer(int32_t answer_value, double actedAt);

    // ---- Menu choices (drill_settings.cpp) ---------------------------------------------------
    void SwitchOperationEnabled(const std::string& operation_name);
    void UpdateAvailableOperations();
    void SetRange(int32_t range);
    void SetInputMode(InputMode mode);
    void ToggleRandom(bool isActive);
    void ToggleTest(bool isActive);
    void ToggleManual(bool isActive);
    void AnswerTimeSliderChange(float value);
    float answerTimeLimit() const { return _answerTimeLimit; }  // +infinity: no limit

    // ---- Statistics and results (ui/drill_records.cpp) ------------------------------------------
    // The views they are shown in, made by the scene (stats/statistics_screens.h); without
    // them the records and results are kept all the same.
    std::unique_ptr<DrillScreens> screens;
    // The summary of one measure (problems, right answers, answer seconds) as display texts
    // and the values they were made from.
    struct StatResult {
        std::string sums;                 // "18/20 <color=#00C336>(90%)</color>", or "-"
        std::string average_answer_time;  // "1.85s", or "-"
        float total_sums_value = 0;
        float total_correct_value = 0;
        float percentage_value = 0;           // rounded, halves to even; 0 when not a number
        float average_answer_time_value = 0;  // 0 when not a number; infinite stays infinite
        float total_answer_time_value = 0;
    };
    StatResult GetStatResult(float total_sums, float correct_sums, float total_answer_time) const;
    // The coloured arrow and change from previousValue to newValue, or "" when it rounds to
    // nothing, cannot be told (infinite), or (first_hide) there is no previous value.
    std::string DeltaSign(float previousValue, float newValue, const std::string& symbol,
                          int32_t round_to_digs, bool green_much, bool first_hide) const;
    void ClearLGStatistics() override;
    void EraseStatistics();  // the erase control of the statistics view
    void ShowStatistics(bool update) override;
    // The texts of the statistics and results views that come from the string table, again
    // in the language now in use.
    void RefreshLanguageTexts();
    // A pending result line is kPendingLead + the problem + kPendingTail; the check cuts
    // the problem out of it to write the judged line (ui/drill_answers.cpp).
    static constexpr std::string_view kPendingLead = "<space=1.6em>";
    static constexpr std::string_view kPendingTail = " = ?";
    static std::string ResultText(const std::string& left, const std::string& right,
                                  int32_t oper_id);
    void ClearResults() override;
    void UpdateLearnStats() override;
    std::string GetLocalizedMark(int32_t markScore) const;
    // The mark score of a 40-problem drill with this many right answers.
    static int32_t MarkScoreFor(int32_t correctAnswers);

    // A learn check is pausing to show its answer; answers and the time limit wait for it.
    bool checkPending() const { return checkPending_; }
    // A timed game has been started since the scene was built: the statistics view offers to
    // play one again.
    bool playedTimedGame() const { return lastTimedGame_.has_value(); }

    // An answer as its check first judges it, for the views' feedback: a game's at once,
    // before its next problem is drawn; a learn drill's as its pause begins.
    struct AnswerShown {
        int32_t answer = 0;    // as given; 999999 for a learn time out
        int32_t result = 0;    // the right answer
        bool right = false;    // counted right (a game's too-quick right answer is not)
        std::string question;  // the problem as shown, "7×8 = "
    };
    platform::Event<const AnswerShown&> onAnswerShown;

protected:
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    const Kind* kind_ = &KindOf(core::DrillKind::LearnDrill);  // asked at each step that differs

    // markRecords false leaves the record marks off: nothing was played that could have set
    // a record.
    void FillStatistics(bool update, bool markRecords);
    // A drill left early: how many were answered, how many right.
    void ShowStoppedSummary() override;

    // Problem generation helpers (ui/drill_problems.cpp).
    ProblemRules DrawRules();  // the running drill's rules of the problem draw
    void ChooseInputStyle() override;
    void PrepareTypedAnswer() override;
    void FillAnswerButtons();
    void DrawProblem() override;
    // What the kinds' steps show (drill/drill_model.h).
    std::vector<int32_t> MenuOperations() const override;
    platform::Random& random() override;
    void ShowQuestion(int32_t left, int32_t operationId, int32_t right) override;
    void AddPendingLine(int32_t left, int32_t right) override;
    void ShowAnswer(int32_t answer, int32_t result, bool right) override;
    void ShowDrillParts(bool timed) override;
    bool HasBar() const override { return slider != nullptr; }
    float Bar() const override;
    void SetBar(float value) override;
    void MarkProblem(int32_t index, bool right) override;
    void ShowResults() override;
    void StartCheck(int32_t answer_value) override;
    void PlayTick() override;
    // Practice drills (ui/drill_practice.cpp).
    void ShowPracticeSummary() override;
    void BeginCorrection() override;
    void TypedCorrection(int32_t value);
    void NextProblem();                  // after an answer: the next problem, or the drill's end
    std::string SlowWord() const;        // "slow", in the language in use
    void RestoreResultFonts() override;  // result lines a practice summary gave the language's font
    // The listeners' view of the drill (ui/drill_events.cpp).
    void RaiseStarted() override;
    void RaiseAnswer(int32_t answer_value, bool right, float seconds, bool typed, int32_t left,
                     int32_t right_operand) override;
    void RaiseEnded(bool completed) override;

    // Calls into neighbouring components (ui/drill_neighbours.cpp).
    void ConnectNeighbours();  // start-up: copies the shared effects component
    void OpenView(core::View view) override;
    void HideQuitDialog();
    void PunchScale(platform::LabelBase& label);
    void FadeScaleAppear(platform::LabelBase& label);
    void PlayCorrect();
    void PlayWrong();
    void PlayLevelUpSound() override;
    void PlayBestScore() override;
    void PlayGameOver() override;
    int32_t StoredBestScore() override;
    void CountGamePlayed() override;

    uint64_t drill_ = 0;  // number of the running (or last) drill; a check belongs to one
    void BeginTimedGame();
    std::vector<std::pair<platform::TextLabel*, const platform::FontAsset*>> practiceFonts_;
    uint64_t languageListener_ = 0;  // token of the language-changed listener, 0 when none
    PairLists pairLists_;            // the learn pairs of the ranges drawn from, made once
};

}  // namespace numerate::drill
