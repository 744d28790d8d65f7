// Practice drills: a learn drill whose problems are basic facts chosen by the practice source
// (the history's schedule), typed, without a time limit, and whose results end with the
// facts that became fluent and those that slipped instead of a mark.
#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "drill/game_controller.h"
#include "i18n/language.h"
#include "platform/number_format.h"
#include "platform/random.h"
#include "platform/scene.h"

namespace numerate::drill {

namespace {

// Carries a practice drill from its start, through each question, to the lines added to its
// statistics. StartPractice fixes the operation and opens the source's session, GeneratePractice
// sets up one fact per call with its expected answer, and ShowPracticeSummary reports what
// changed. All three share practiceOperation, which the summary needs to rebuild facts from number
// pairs. The source may be absent: problems are then random and no summary is added.
constexpr int32_t kPracticeProblems = 20;

// Every id other than the first three divides; a zero divisor gives 0 instead of undefined
// behaviour.
int32_t Apply(int32_t op, int32_t left, int32_t right) {
    switch (op) {
        case core::kAddition: return left + right;
        case core::kSubtraction: return left - right;
        case core::kMultiplication: return left * right;
        default: return right != 0 ? left / right : 0;
    }
}

}  // namespace

void GameController::StartPractice(int32_t operationId) {
    // Raised before the mode flags change, so it still runs with the previous drill's state.
    RaiseEnded(false);
    gameMode = false;
    multTrain = false;
    practice = true;
    // An unknown id falls back to multiplication, so the later steps always work with a recognised
    // operation.
    practiceOperation = core::IsOperation(operationId) ? operationId
                                                                                           : core::kMultiplication;
    if (practiceSource) practiceSource->BeginPractice(practiceOperation);
    SetInputActive(true);
    ClearResults();
    currentPrimer = 0;
    primerCount = kPracticeProblems;
    StartPlay();
    if (slider) slider->gameObject().SetActive(false);
    if (Counter) Counter->SetActive(true);
    RaiseStarted();
}

void GameController::GeneratePractice() {
    currentOperationID = practiceOperation;
    int32_t a = 0, b = 0;
    if (practiceSource) {
        // The source's pair is used as the operands unchanged, unlike the pairs in
        // ShowPracticeSummary, whose left side must be rebuilt.
        std::tie(a, b) = practiceSource->NextPracticeProblem();
    } else {
        // Without a schedule: a random fact of the operation.
        platform::Random& random = scene().random();
        const int32_t x = random.Range(1, 11), y = random.Range(1, 11);
        // Building the left side from the answer keeps differences positive and quotients whole: 3
        // and 4 give 7 - 4 or 12 / 4, both 3.
        a = currentOperationID == core::kSubtraction ? x + y : currentOperationID == core::kDivision ? x * y : x;
        b = y;
    }
    answer_time = 0;
    result_value = Apply(currentOperationID, a, b);
    tempAnswers = {result_value};
    previousExpressions.push_back(platform::FormatInt(a) + "_" + platform::FormatInt(currentOperationID) + "_" +
                                  platform::FormatInt(b));
    NoteProblemShown(a, b);
    if (question) {
        question->SetText(QuestionText(a, currentOperationID, b));
        FadeScaleAppear(*question);
    }
    if (inputTxt) FadeScaleAppear(*inputTxt);
    // Added when the problem is shown, so the list already holds a line for the unanswered one.
    LearnResults.push_back(ResultText(platform::FormatInt(a), platform::FormatInt(b), currentOperationID));
    SetInputActive(true);
    PrepareTypedAnswer();
}

void GameController::ShowPracticeSummary() {
    if (!LearnStats || !practiceSource) return;
    const auto [fluent, slipped] = practiceSource->PracticeChanges();
    auto facts = [this](const std::vector<std::pair<int32_t, int32_t>>& list) {
        std::string out;
        for (const auto& [x, y] : list) {
            const int32_t left = practiceOperation == core::kSubtraction ? x + y
                                 : practiceOperation == core::kDivision  ? x * y
                                                                          : x;
            // The cut below relies on the exact layout of ResultText: 13 characters in front and 4
            // behind. Changing either means changing 13 and 17.
            std::string line = ResultText(platform::FormatInt(left), platform::FormatInt(y), practiceOperation);
            // "<space=1.6em>" + fact + " = ?": the fact alone.
            line = line.substr(13, line.size() - 17);
            out += (out.empty() ? "" : ", ") + line;
        }
        return out;
    };
    // Without a language instance or the key, the heading is empty but the facts still appear.
    auto text = [](const char* key) {
        return i18n::Language::instance ? i18n::Language::instance->GetString(key).value_or("") : std::string();
    };
    // Appends to the label's present text, so the statistics must be set first, and a second call
    // would repeat the lines.
    std::string summary = LearnStats->text();
    if (!fluent.empty()) summary += "\n<color=" + good_color_code + ">" + text("practice_fluent") + ": " + facts(fluent) + "</color>";
    if (!slipped.empty()) summary += "\n<color=" + bad_color_code + ">" + text("practice_slipped") + ": " + facts(slipped) + "</color>";
    LearnStats->SetText(summary);
}

}  // namespace numerate::drill
