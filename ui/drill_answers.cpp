// Answer entry and checking: the choice between keypad and answer buttons, typed digits and
// backspace, and the check routine that judges one answer and moves the drill on.
#include <algorithm>
#include <charconv>
#include <string>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "engine/input.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/time.h"
#include "platform/number_format.h"
#include "ui/game_controller.h"

namespace numerate::drill {

namespace {

// Learn checks show the answer this long before the drill moves on.
constexpr float kLearnCheckPause = 0.5f;

std::string Repeat(const std::string& symbol, int32_t times) {
    std::string out;
    for (int32_t i = 0; i < times; ++i) out += symbol;
    return out;
}

}  // namespace

void GameController::SetInputActive(bool isActive) {
    isInput = isActive;
    if (inputTxt) inputTxt->SetText(isActive ? "" : "?");
    if (Answers) Answers->SetActive(!isActive);
    if (DigInput) DigInput->SetActive(isActive);
}

void GameController::ChooseInputStyle() {
    switch (inputMode) {
        case InputMode::Manual:
            SetInputActive(true);
            break;
        case InputMode::Test:
            SetInputActive(false);
            break;
        case InputMode::Random:
            SetInputActive(scene().random().Value() > 0.5f);
            break;
    }
}

void GameController::PrepareTypedAnswer() {
    answerDigitsCount = static_cast<int32_t>(platform::FormatInt(result_value).size());
    if (inputTxt) inputTxt->SetText(Repeat(inputEmptySymbol, answerDigitsCount));
    digitsTyped = 0;
    isInputInteractable = true;
}

void GameController::InputAnswerDigit(int32_t dig) {
    if (!isInputInteractable || paused) return;
    // No typed problem is prepared, or a check (of a time out) is showing its answer.
    if (digitsTyped >= answerDigitsCount || checkPending_ || !inputTxt) return;
    const std::string& shown = inputTxt->text();
    std::string text =
        shown.substr(0, std::min<size_t>(shown.size(), static_cast<size_t>(digitsTyped)));
    text += platform::FormatInt(dig);
    text += Repeat(inputEmptySymbol, answerDigitsCount - digitsTyped - 1);
    inputTxt->SetText(text);
    ++digitsTyped;
    if (digitsTyped == answerDigitsCount) {
        isInputInteractable = false;
        int value = 0;
        const std::string& typed = inputTxt->text();
        auto [end, error] = std::from_chars(typed.data(), typed.data() + typed.size(), value);
        (void)end;
        if (error != std::errc{}) return;  // not a number (an odd empty symbol): nothing to judge
        if (correcting_) {
            TypedCorrection(value);
            return;
        }
        StartCheck(value);
    }
}

void GameController::InputBackspace() {
    // Like the digits: nothing to take back once the answer is being checked (typed in full,
    // or a time out showing its dashes).
    if (!isInputInteractable || checkPending_ || paused) return;
    if (digitsTyped == 0 || digitsTyped >= answerDigitsCount || !inputTxt) return;
    --digitsTyped;
    const std::string& shown = inputTxt->text();
    std::string text =
        shown.substr(0, std::min<size_t>(shown.size(), static_cast<size_t>(digitsTyped)));
    text += Repeat(inputEmptySymbol, answerDigitsCount - digitsTyped);
    inputTxt->SetText(text);
}

void GameController::AnswerButtonAction(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(options.size())) return;
    // During a learn check's pause the options on screen are already judged.
    if (checkPending_ || paused) return;
    StartCheck(options[static_cast<size_t>(index)]);
}

void GameController::StartCheck(int32_t answer_value) {
    StartRoutine(CheckAnswer(answer_value, platform::Input::ActionTime()));
}

platform::Routine GameController::CheckAnswer(int32_t answer_value, double actedAt) {
    if (!isPlaying) co_return;
    if (kind_->JudgeAtOnce(*this, answer_value, actedAt)) co_return;
    // What the listeners hear of this answer is taken now: the pause below does not count.
    const float seconds = AnswerSeconds(actedAt);
    const bool typed = isInput;
    const int32_t left = shownLeft_, rightOperand = shownRight_;
    const uint64_t drill = drill_;
    checkPending_ = true;
    const bool timedOut = answer_value == core::kMissingAnswer;
    if (inputTxt) inputTxt->SetText(timedOut ? "---" : platform::FormatInt(answer_value));
    ShowAnswer(answer_value, result_value, answer_value == result_value);
    const double pausedBefore = pausedFor_;
    co_await platform::WaitForSeconds(kLearnCheckPause);
    // The answer stays in sight for its whole pause: time the drill stood paused meanwhile
    // is waited again.
    for (double owed = pausedFor_ - pausedBefore; owed > 1e-6 && drill == drill_;) {
        const double mark = pausedFor_;
        co_await platform::WaitForSeconds(static_cast<float>(owed));
        owed = pausedFor_ - mark;
    }

    // The check belongs to its drill: one that ended or was replaced meanwhile is left alone.
    if (drill != drill_) co_return;
    checkPending_ = false;
    if (!isPlaying) co_return;

    const bool right = answer_value == result_value;
    if (currentProblem == problemCount) co_return;
    RaiseAnswer(answer_value, right, seconds, typed, left, rightOperand);
    if (currentProblem >= 0 && currentProblem < static_cast<int32_t>(LearnResults.size())) {
        std::string& line = LearnResults[static_cast<size_t>(currentProblem)];
        const size_t cut = kPendingLead.size() + kPendingTail.size();
        const std::string e = line.size() >= cut
                                  ? line.substr(kPendingLead.size(), line.size() - cut)
                                  : std::string();
        const std::string correct = platform::FormatInt(result_value);
        const bool slow = kind_->Slow(*this, right, seconds);
        practiceSlow_ = practiceSlow_ || slow;
        if (right) {
            line = std::string("<color=") + core::kColorGood + ">" + core::kGlyphCheck +
                   "</color><space=0.6em>" + e + " = <color=" + core::kColorGood + "><u>" +
                   platform::FormatInt(answer_value) + "</u></color>";
            // Right, but after the fluency time: it comes back until it is quick.
            if (slow) line += "   <color=" + normal_color_code + ">" + SlowWord() + "</color>";
        } else {
            const std::string given =
                timedOut ? std::string("---") : platform::FormatInt(answer_value);
            line = std::string("<space=0.1em><color=") + core::kColorRed + ">" + core::kGlyphCross +
                   "</color><space=0.8em>" + e + " = <color=" + core::kColorRed + ">" + given +
                   "</color>     <color=" + core::kColorGood + "><u>" + correct + "</u></color>";
        }
    }
    if (right) {
        GotRight();
    } else {
        GotWrong();
    }
    if (!right && kind_->HoldMiss(*this)) co_return;
    NextProblem();
}

void GameController::ShowAnswer(int32_t answer, int32_t result, bool right) {
    onAnswerShown.Invoke({answer, result, right, question ? question->text() : ""});
}

void GameController::NextProblem() {
    ++currentProblem;
    if (currentProblem == problemCount) {
        GameOver();
    } else {
        Generate();
    }
}

void GameController::BeginCorrection() {
    // The right answer stays in sight (the feedback's correction) until it is typed once.
    correcting_ = true;
    PrepareTypedAnswer();
}

void GameController::TypedCorrection(int32_t value) {
    if (value != result_value) {
        PlayWrong();
        PrepareTypedAnswer();
        return;
    }
    correcting_ = false;
    NextProblem();
}

}  // namespace numerate::drill
