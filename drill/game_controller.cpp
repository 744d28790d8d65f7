// The drill lifecycle: starting a game or a learn drill, the per-frame time bar and time
// limit, what right and wrong answers do to score, level, bar and marks, and the end.
#include "drill/game_controller.h"

#include <algorithm>
#include <limits>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "engine/audio.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "i18n/language.h"
#include "platform/number_format.h"

namespace numerate::drill {

using platform::Color;

namespace {

// The score at which a level is left for the next one.
int32_t LevelThreshold(int32_t level) {
    switch (level) {
        case 1:
            return 50;
        case 2:
            return 300;
        case 3:
            return 500;
        default:
            return level * (level - 2) * 100;
    }
}

constexpr Color kMarkRight = core::palette::kGood.color();
constexpr Color kMarkWrong = core::palette::kRed.color();
constexpr float kMarkWrongRing = 8;  // a wrong answer's mark is a ring, a right one a disc

void SetBar(platform::Slider* slider, float value) {
    if (slider) slider->SetValue(value);
}

}  // namespace

void GameController::OnStart() {
    instance = this;
    scene().OnDestroyed([] { instance = nullptr; });
    ConnectNeighbours();
    problemCount = static_cast<int32_t>(LearnResultsTxts.size());
    // The statistics view shows the saved totals from the start, not dashes until the first
    // game of the run; the texts from the string table follow every language switch.
    FillStatistics(false, false);
    languageListener_ =
        i18n::Language::OnChangeLanguage.AddListener([this] { RefreshLanguageTexts(); });
}

void GameController::OnDestroy() {
    if (languageListener_) i18n::Language::OnChangeLanguage.RemoveListener(languageListener_);
    languageListener_ = 0;
}

void GameController::StartGame() {
    TimedGameChoice choice{.operations = {}, .rangeLevel = currentRangeLevel, .typed = typedGame};
    for (size_t i = 0; i < Operations.size(); ++i)
        if (Operations[i].enabled) choice.operations.push_back(static_cast<int32_t>(i) + 1);
    lastTimedGame_ = std::move(choice);
    BeginTimedGame();
}

void GameController::StartTimedGameAgain() {
    if (lastTimedGame_)
        BeginTimedGame();
    else
        StartGame();
}

void GameController::BeginTimedGame() {
    // A drill started over a running one leaves that one unfinished.
    RaiseEnded(false);
    gameMode = true;
    multTrain = false;
    practice = false;
    SetInputActive(lastTimedGame_->typed);
    // The game's records start before its first problem is drawn, so that problem counts in
    // them like every later one: a right first answer never shows as more right answers than
    // problems ("2/1 (200%)") in the statistics.
    ClearLGStatistics();
    StartPlay();
    if (slider) {
        slider->gameObject().SetActive(true);
        slider->SetValue(1);
    }
    if (Counter) Counter->SetActive(false);
    RaiseStarted();
}

void GameController::StartLearn(bool isMultTrain) {
    RaiseEnded(false);
    practice = false;
    gameMode = false;
    multTrain = isMultTrain;
    SetInputActive(true);
    ClearResults();
    StartPlay();
    if (slider) slider->gameObject().SetActive(false);
    if (Counter) Counter->SetActive(true);
    currentProblem = 0;
    const bool oneTableOperation =
        (currentOperationID == core::kMultiplication || currentOperationID == core::kDivision) &&
        available_operations.size() == 1 && currentRangeLevel == 0;
    problemCount = oneTableOperation ? 20 : 40;
    RaiseStarted();
}

void GameController::Restart() {
    if (gameMode) {
        StartTimedGameAgain();
    } else if (practice) {
        // After "nothing more to practise", again is a short mixed review.
        StartPractice(practiceOperation, practiceFacts_,
                      !practiceCheck_ && (practiceReview_ || practiceExhausted_));
    } else {
        StartLearn(multTrain);
    }
}

void GameController::QuitGame() {
    if (isPlaying) RaiseEnded(false);
    isPlaying = false;
}

void GameController::StartPlay() {
    RestoreResultFonts();
    OpenView(core::View::Game);
    isPlaying = true;
    ++drill_;  // checks of an earlier drill now finish without effect
    checkPending_ = false;
    gameCounted_ = false;
    paused = false;
    score = 0;
    if (scoreTxt) scoreTxt->SetText("0");
    currentLevel = 1;
    if (levelTxt) levelTxt->SetText("1");
    previousExpressions = {};
    UpdateAvailableOperations();
    Generate();
    if (ScoreBlock) ScoreBlock->SetActive(gameMode);
}

void GameController::OnUpdate() {
    if (!isPlaying) return;
    ShownPresentedAt();  // looked up while the frame that showed the problem is still known
    if (paused) {
        // The problem on screen waits with the drill: what its answer is timed from moves on.
        shownAt_ += platform::Time::deltaTime();
        pausedFor_ += platform::Time::deltaTime();
        return;
    }
    const float dt = platform::Time::deltaTime();
    if (gameMode) {
        answer_time += dt;
        const float bar = slider ? slider->value() - dt / 10.0f : 0.0f;
        SetBar(slider, bar);
        const float shown = slider ? slider->value() : bar;
        if (shown <= 0) GameOver();
        timer += dt;
        if (timer > shown + 0.06f) {
            PlayTick();
            timer = 0;
        }
        return;
    }
    if (_answerTimeLimit == std::numeric_limits<float>::infinity() || practice) return;
    // While a check shows its answer the problem's clock stands still, so a time out can
    // never judge the same problem a second time.
    if (!checkPending_) {
        answer_time += dt;
        if (answer_time >= _answerTimeLimit) {
            StartCheck(core::kMissingAnswer);
            answer_time = 0;
        }
    }
    timer += dt;
    if (timer >= 1.0f) {
        PlayTick();
        timer = 0;
    }
}

void GameController::PlayTick() {
    if (auto* source = GetComponent<platform::AudioSource>()) source->Play();
}

void GameController::GotRight() {
    if (gameMode) {
        // The refill is one amount added to the bar; adding its parts one by one would land a
        // rounding step away from it.
        const float refill = 0.17f - 0.007f * static_cast<float>(currentLevel - 1);
        if (slider) SetBar(slider, slider->value() + refill);
    } else {
        if (currentProblem >= 0 && currentProblem < static_cast<int32_t>(Marks.size()) &&
            Marks[currentProblem]) {
            Marks[currentProblem]->color = kMarkRight;
            Marks[currentProblem]->ringThickness = 0;
        }
        ++correctAnswers;
    }
    score += 10 * currentLevel;
    if (scoreTxt) {
        scoreTxt->SetText(platform::FormatInt(score));
        PunchScale(*scoreTxt);
    }
    if (score >= LevelThreshold(currentLevel)) LevelUp();
    PlayCorrect();
}

void GameController::LevelUp() {
    ++currentLevel;
    if (levelTxt) {
        levelTxt->SetText(platform::FormatInt(currentLevel));
        PunchScale(*levelTxt);
    }
    if (gameMode) PlayLevelUpSound();
}

void GameController::GotWrong() {
    if (gameMode) {
        if (slider) SetBar(slider, slider->value() - 0.075f);
    } else {
        if (currentProblem < 0) currentProblem = 0;
        if (currentProblem > 39) currentProblem = 39;
        if (currentProblem < static_cast<int32_t>(Marks.size()) && Marks[currentProblem]) {
            Marks[currentProblem]->color = kMarkWrong;
            Marks[currentProblem]->ringThickness = kMarkWrongRing;
        }
    }
    PlayWrong();
}

void GameController::GameOver() {
    HideQuitDialog();
    isPlaying = false;
    checkPending_ = false;
    if (gameMode) {
        // A second call for the same game shows its end again but counts and folds nothing:
        // the game is in the saved totals once.
        if (!gameCounted_) {
            gameCounted_ = true;
            if (core::IsOperation(currentOperationID))
                TotalAnswerTime[currentOperationID] += answer_time;
            // The problem on screen when the bar ran out was seen and not answered: it is
            // a time-out for the listeners, as it is one of the problems in the statistics.
            RaiseAnswer(core::kMissingAnswer, false, answer_time, isInput, shownLeft_, shownRight_);
            const int32_t bestBefore = StoredBestScore();
            CountGamePlayed();
            if (score >= bestBefore) PlayBestScore();
            PlayGameOver();
            ShowStatistics(true);
            RaiseEnded(true);
        }
        OpenView(core::View::Statistics);
        return;
    }
    // Back ends a learn drill into its results too; only a drill of every problem ran to its
    // end. A stopped one lists the problems answered, not the one waiting for its answer.
    const bool stopped = currentProblem < problemCount;
    const size_t answered = static_cast<size_t>(std::max(currentProblem, 0));
    if (stopped && LearnResults.size() > answered) LearnResults.resize(answered);
    UpdateLearnStats();
    if (stopped) ShowStoppedSummary();
    if (practice) ShowPracticeSummary();
    RaiseEnded(!stopped);
    for (size_t i = 0; i < LearnResults.size() && i < LearnResultsTxts.size(); ++i) {
        platform::TextLabel* label = LearnResultsTxts[i];
        if (!label) continue;
        label->gameObject().SetActive(true);
        label->SetText(LearnResults[i]);
    }
    OpenView(core::View::Results);
    if (resultsContent) resultsContent->anchoredPosition = {0, -1500};
}

}  // namespace numerate::drill
