// The problem on screen: the next problem of the running drill (drill/problem_draw.cpp draws
// it), counted in the records, its question and four options written, the answer buttons
// recoloured.
#include <algorithm>
#include <string>

#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "drill/problem_draw.h"
#include "drill/shuffle.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "engine/tweens.h"
#include "platform/log.h"
#include "platform/number_format.h"
#include "ui/game_controller.h"

namespace numerate::drill {

namespace {

// An id that is no operation gives an empty sign instead of reaching the operation lookup.
std::string OperatorText(int32_t operationId) {
    return core::IsOperation(operationId) ? core::Operation(operationId).questionSign : "";
}

}  // namespace

std::string GameController::QuestionText(int32_t left, int32_t operationId, int32_t right) {
    return platform::FormatInt(left) + OperatorText(operationId) + platform::FormatInt(right) +
           " = ";
}

// Operation ids start at 1 while the list starts at 0: with only entries 0 and 2 enabled the
// result is {1, 3}.
std::vector<int32_t> GameController::MenuOperations() const {
    std::vector<int32_t> ids;
    for (size_t i = 0; i < Operations.size(); ++i)
        if (Operations[i].enabled) ids.push_back(static_cast<int32_t>(i) + 1);
    return ids;
}

platform::Random& GameController::random() {
    return scene().random();
}

void GameController::ShowQuestion(int32_t left, int32_t operationId, int32_t right) {
    if (question) {
        question->SetText(QuestionText(left, operationId, right));
        FadeScaleAppear(*question);
    }
    if (inputTxt) FadeScaleAppear(*inputTxt);
}

// Takes the operation from currentOperationID, so that must already belong to this problem.
// CheckAnswer later finds the line by currentProblem, cuts the expression out of it and writes the
// judged line in its place, so lines must stay in problem order.
void GameController::AddPendingLine(int32_t left, int32_t right) {
    LearnResults.push_back(
        ResultText(platform::FormatInt(left), platform::FormatInt(right), currentOperationID));
}

// Gathers the controller's current state for one draw. The pair lists go in as a pointer to a
// member, so the rules must not outlive the controller.
ProblemRules GameController::DrawRules() {
    ProblemRules rules;
    rules.kind = kind();
    rules.operations = available_operations;
    rules.level = currentLevel;
    rules.rangeLevel = currentRangeLevel;
    rules.ranges = RangeLevels;
    rules.asked = previousExpressions;
    rules.pairLists = &pairLists_;
    return rules;
}

void GameController::Generate() {
    if (!isPlaying) return;
    kind_->Generate(*this);
}

// Draws one problem, stores it as the current one, then shows it. The operation, options and
// result are stored before the kind's ProblemShown hook and the answer setup run, because these
// work on the controller's fields.
void GameController::DrawProblem() {
    if (available_operations.empty()) {
        // The menus keep the start buttons off without an operation; a drill started some
        // other way has nothing to draw.
        platform::Log::Warning("[MyLog] No operation to draw a problem from");
        return;
    }
    platform::Random& random = scene().random();
    answer_time = 0;
    Problem problem = Draw(DrawRules(), random);
    if (problem.repeat == Problem::Repeat::CapReached)
        platform::Log::Info("Maximum reached!");
    else if (problem.repeat == Problem::Repeat::RangeUsedUp)
        platform::Log::Info("[MyLog] Every pair of the range has been asked; one is asked again");
    const int32_t a = problem.left, b = problem.right;
    currentOperationID = problem.operationId;

    // Only the problem shown counts: a rejected candidate was never seen by the player.
    if (core::IsOperation(currentOperationID)) TotalSums[currentOperationID] += 1;
    // DrawRules hands this list to the next draw as the problems already asked. The key is moved
    // out, so problem.key must not be read after this.
    previousExpressions.push_back(std::move(problem.key));
    NoteProblemShown(a, b);
    options = std::move(problem.options);
    // PrepareTypedAnswer takes the number of digit places from this value, so it has to be set
    // before the input branch below.
    result_value = problem.result;

    ShowQuestion(a, currentOperationID, b);

    kind_->ProblemShown(*this, a, b);

    if (isInput) {
        PrepareTypedAnswer();
    } else {
        // Shuffling must come before the buttons are filled: button i shows options[i], and
        // AnswerButtonAction(i) submits options[i]. Reordering afterwards would make a button
        // submit a number other than the one it shows.
        Shuffle(options, random);
        FillAnswerButtons();
    }
    ChangeBackground();
}

void GameController::FillAnswerButtons() {
    for (size_t i = 0; i < 4 && i < answers.size() && i < options.size(); ++i) {
        platform::TextLabel* label = answers[i];
        // A missing label leaves its option off the screen; the others keep their index, so clicks
        // still match.
        if (!label) continue;
        const std::string text = platform::FormatInt(options[i]);
        label->SetText(text);
        label->SetFontSize(static_cast<float>(GetFontSize(text)));
        FadeScaleAppear(*label);
        if (auto* button = label->gameObject().GetComponent<platform::Button>())
            button->interactable = true;
    }
}

// Longer texts get smaller type. The length is that of the formatted text, so a sign counts too:
// "56" gives 200, and five or more characters give 75.
int32_t GameController::GetFontSize(const std::string& answer) {
    switch (answer.size()) {
        case 1:
            return 250;
        case 2:
            return 200;
        case 3:
            return 140;
        case 4:
            return 100;
        default:
            return 75;
    }
}

// Deals randomColors out to up to four answer labels in random order, without repeating a label.
// It runs for typed problems as well.
void GameController::ChangeBackground() {
    platform::Random& random = scene().random();
    std::vector<platform::GameObject*> working;
    for (platform::TextLabel* label : answers)
        if (label) working.push_back(&label->gameObject());
    std::vector<platform::GameObject*> drawn;
    while (!working.empty() && drawn.size() < 4) {
        const int count = static_cast<int>(working.size());
        int index = random.Range(0, count);
        if (index < 0 || index >= count) index = 0;
        drawn.push_back(working[static_cast<size_t>(index)]);
        // Removing the drawn entry keeps a label from being picked twice and shrinks the range of
        // the next draw.
        working.erase(working.begin() + index);
    }
    for (size_t i = 0; i < drawn.size() && i < randomColors.size(); ++i) {
        // The colour goes to the image on the label's parent, not to the label. Where there is no
        // such image, that colour is skipped rather than passed on to the next label.
        platform::GameObject* parent = drawn[i]->parent();
        platform::Image* image = parent ? parent->GetComponent<platform::Image>() : nullptr;
        if (image) platform::Tweens::Colour(*image, randomColors[i], 0.3f);
    }
}

}  // namespace numerate::drill
