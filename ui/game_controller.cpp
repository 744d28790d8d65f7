// The drill lifecycle: starting a game or a learn drill, the per-frame time bar and time
// limit, what right and wrong answers do to score, level, bar and marks, and the end.
#include "ui/game_controller.h"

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

namespace {

constexpr platform::Color kMarkRight = core::palette::kGood.color();
constexpr platform::Color kMarkWrong = core::palette::kRed.color();
constexpr float kMarkWrongRing = 8;  // a wrong answer's mark is a ring, a right one a disc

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
    kind_ = &KindOf(core::DrillKind::TimedGame);
    kind_->Begin(*this);
}

void GameController::StartLearn(bool isMultTrain) {
    RaiseEnded(false);
    kind_ = &KindOf(isMultTrain ? core::DrillKind::TableDrill : core::DrillKind::LearnDrill);
    kind_->Begin(*this);
}

void GameController::Restart() {
    kind_->Restart(*this);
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
    kind_->Update(*this, platform::Time::deltaTime());
}

void GameController::PlayTick() {
    if (auto* source = GetComponent<platform::AudioSource>()) source->Play();
}

void GameController::GotRight() {
    kind_->Right(*this);
    const bool levelReached = AddPoints();
    if (scoreTxt) {
        scoreTxt->SetText(platform::FormatInt(score));
        PunchScale(*scoreTxt);
    }
    if (levelReached) LevelUp();
    PlayCorrect();
}

void GameController::LevelUp() {
    ++currentLevel;
    if (levelTxt) {
        levelTxt->SetText(platform::FormatInt(currentLevel));
        PunchScale(*levelTxt);
    }
    kind_->LevelReached(*this);
}

void GameController::GotWrong() {
    kind_->Wrong(*this);
    PlayWrong();
}

void GameController::ShowDrillParts(bool timed) {
    if (ScoreBlock) ScoreBlock->SetActive(timed);
    if (slider) {
        slider->gameObject().SetActive(timed);
        if (timed) slider->SetValue(1);
    }
    if (Counter) Counter->SetActive(!timed);
}

float GameController::Bar() const {
    return slider ? slider->value() : 0.0f;
}

void GameController::SetBar(float value) {
    if (slider) slider->SetValue(value);
}

void GameController::MarkProblem(int32_t index, bool right) {
    if (index < 0 || index >= static_cast<int32_t>(Marks.size()) || !Marks[index]) return;
    Marks[index]->color = right ? kMarkRight : kMarkWrong;
    Marks[index]->ringThickness = right ? 0 : kMarkWrongRing;
}

void GameController::ShowResults() {
    for (size_t i = 0; i < LearnResults.size() && i < LearnResultsTxts.size(); ++i) {
        platform::TextLabel* label = LearnResultsTxts[i];
        if (!label) continue;
        label->gameObject().SetActive(true);
        label->SetText(LearnResults[i]);
    }
    OpenView(core::View::Results);
    if (resultsContent) resultsContent->anchoredPosition = {0, -1500};
}

void GameController::GameOver() {
    HideQuitDialog();
    isPlaying = false;
    checkPending_ = false;
    kind_->Finish(*this);
}

}  // namespace numerate::drill
