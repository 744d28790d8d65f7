// Learn results: the pending result line of a problem, the reset at a learn drill's start,
// the summary and mark of the results view, and the mark in the scale of the language in use.
#include <algorithm>
#include <string>

#include "core/glyphs.h"
#include "core/operations.h"
#include "drill/game_controller.h"
#include "i18n/language.h"
#include "platform/number_format.h"
#include "platform/tweens.h"
#include "stats/mark_scale.h"

namespace numerate::drill {

std::string GameController::ResultText(const std::string& left, const std::string& right,
                                       int32_t oper_id) {
    const std::string op = core::IsOperation(oper_id) ? core::Operation(oper_id).resultSign : "";
    return std::string(kPendingLead) + left + op + right + std::string(kPendingTail);
}

void GameController::ClearResults() {
    correctAnswers = 0;
    learnStopped_ = false;
    UpdateLearnStats();
    LearnResults = {};
    for (platform::TextLabel* label : LearnResultsTxts) {
        if (!label) continue;
        label->SetText("");
        label->gameObject().SetActive(false);
    }
    for (platform::Image* mark : Marks) {
        if (!mark) continue;
        mark->color = platform::Color{1, 1, 1, 1};
        mark->ringThickness = 0;
    }
}

void GameController::ShowLearnSummary() {
    if (learnStopped_) {
        ShowStoppedSummary();
        return;
    }
    if (LearnStats)
        LearnStats->SetText(
            (i18n::Language::instance ? i18n::Language::instance->GetString("results").value_or("")
                                      : "") +
            ": " + platform::FormatInt(correctAnswers) + "/" + platform::FormatInt(primerCount));
}

void GameController::ShowStoppedSummary() {
    learnStopped_ = true;
    if (!LearnStats) return;
    std::string text = "Stopped after {asked} of {count}: {right} right";
    if (i18n::Language::instance)
        text = i18n::Language::instance->GetString("results_stopped").value_or(text);
    auto put = [&text](const std::string& field, int32_t value) {
        const size_t at = text.find(field);
        if (at != std::string::npos) text.replace(at, field.size(), platform::FormatInt(value));
    };
    put("{asked}", std::max(currentPrimer, 0));
    put("{count}", primerCount);
    put("{right}", correctAnswers);
    LearnStats->SetText(text);
}

void GameController::UpdateLearnStats() {
    ShowLearnSummary();
    if (MarkValue) MarkValue->gameObject().SetActive(false);
    if (MarkOutline) {
        platform::Tweens::Kill(&MarkOutline->rect());
        MarkOutline->gameObject().SetActive(false);
    }
    // Drills of 20 problems get no mark.
    if (currentPrimer < 40) return;
    const int32_t markScore = stats::MarkScore(correctAnswers);
    if (MarkValue) MarkValue->SetText(GetLocalizedMark(markScore));
    if (MarkOutline) {
        MarkOutline->gameObject().SetActive(true);
        MarkOutline->rect().localScale = {1, 1, 1};
        platform::Tweens::Scale(MarkOutline->rect(), 0.9f, 0.5f)
            .SetLoops(-1, platform::LoopType::Yoyo);
        // A fill tween of an earlier drill would fight the new one.
        platform::Tweens::Kill(MarkOutline);
        MarkOutline->fillAmount = 0;
        platform::Tweens::Fill(*MarkOutline, 1, 1.5f);
    }
    if (MarkValue) MarkValue->gameObject().SetActive(true);
}

int32_t GameController::MarkScoreFor(int32_t correctAnswers) {
    return stats::MarkScore(correctAnswers);
}

std::string GameController::GetLocalizedMark(int32_t markScore) const {
    // Without the language component the name is empty, which takes the letter scale.
    const std::string name =
        i18n::Language::instance ? i18n::Language::instance->currentLanguageUnit.name : "";
    return stats::MarkText(name, markScore, correctAnswers);
}

}  // namespace numerate::drill
