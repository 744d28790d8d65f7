// Learn results: the reset at a learn drill's start, the summary and mark of the results
// view, and the mark in the scale of the language in use.
#include <algorithm>
#include <string>

#include "core/glyphs.h"
#include "core/operations.h"
#include "core/wired.h"
#include "drill/mark_scale.h"
#include "engine/tweens.h"
#include "i18n/language.h"
#include "platform/number_format.h"
#include "stats/statistics_screens.h"
#include "ui/game_controller.h"

namespace numerate::stats {

// The flag has to be cleared before UpdateLearnStats, which writes the summary and would otherwise
// show the stopped text of the previous drill.
void StatisticsScreens::ClearResults() {
    learnStopped_ = false;
    UpdateLearnStats();
    for (platform::TextLabel* label : gc_.LearnResultsTxts) {
        if (!NUMERATE_WIRED(label)) continue;
        label->SetText("");
        label->gameObject().SetActive(false);
    }
    for (platform::Image* mark : gc_.Marks) {
        if (!NUMERATE_WIRED(mark)) continue;
        // Opaque white without a ring, so no colour or outline of the last drill carries over.
        mark->color = platform::Color{1, 1, 1, 1};
        mark->ringThickness = 0;
    }
}

// Picks the text by the stopped flag, so a language change redraws the same kind of summary that
// was showing.
void StatisticsScreens::ShowLearnSummary() {
    if (learnStopped_) {
        ShowStoppedSummary();
        return;
    }
    if (NUMERATE_WIRED(gc_.LearnStats))
        gc_.LearnStats->SetText((i18n::Language::instance
                                     ? i18n::Language::instance->GetString("results").value_or("")
                                     : "") +
                                ": " + platform::FormatInt(gc_.correctAnswers) + "/" +
                                platform::FormatInt(gc_.problemCount));
}

void StatisticsScreens::ShowStoppedSummary() {
    // Set before the label check, so the state is right even when the label is not wired.
    learnStopped_ = true;
    if (!NUMERATE_WIRED(gc_.LearnStats)) return;
    std::string text = "Stopped after {asked} of {count}: {right} right";
    if (i18n::Language::instance)
        text = i18n::Language::instance->GetString("results_stopped").value_or(text);
    // Placeholders are found by name, so a translation may order them freely. Only the first
    // occurrence is replaced, and a missing one is skipped.
    auto put = [&text](const std::string& field, int32_t value) {
        const size_t at = text.find(field);
        if (at != std::string::npos) text.replace(at, field.size(), platform::FormatInt(value));
    };
    // A negative problem index is shown as 0.
    put("{asked}", std::max(gc_.currentProblem, 0));
    put("{count}", gc_.problemCount);
    put("{right}", gc_.correctAnswers);
    gc_.LearnStats->SetText(text);
}

// Hides the mark first and shows it again only past the length check, so an early return leaves no
// mark of an earlier drill on screen.
void StatisticsScreens::UpdateLearnStats() {
    ShowLearnSummary();
    if (gc_.MarkValue) gc_.MarkValue->gameObject().SetActive(false);
    if (gc_.MarkOutline) {
        // The pulse below loops forever, so it has to be stopped here, before the outline is
        // hidden or a second pulse is added.
        platform::Tweens::Kill(&gc_.MarkOutline->rect());
        gc_.MarkOutline->gameObject().SetActive(false);
    }
    // Drills of 20 problems get no mark.
    if (gc_.currentProblem < 40) return;
    const int32_t markScore = drill::MarkScore(gc_.correctAnswers);
    if (gc_.MarkValue) gc_.MarkValue->SetText(gc_.GetLocalizedMark(markScore));
    if (gc_.MarkOutline) {
        gc_.MarkOutline->gameObject().SetActive(true);
        // A killed pulse can leave the scale anywhere between 0.9 and 1, so the new one starts
        // from full size.
        gc_.MarkOutline->rect().localScale = {1, 1, 1};
        // Shrinks to 0.9 in half a second and grows back, without end. It belongs to the rect
        // while the fill tween belongs to the image, so each needs its own Kill.
        platform::Tweens::Scale(gc_.MarkOutline->rect(), 0.9f, 0.5f)
            .SetLoops(-1, platform::LoopType::Yoyo);
        // A fill tween of an earlier drill would fight the new one.
        platform::Tweens::Kill(gc_.MarkOutline);
        gc_.MarkOutline->fillAmount = 0;
        platform::Tweens::Fill(*gc_.MarkOutline, 1, 1.5f);
    }
    if (gc_.MarkValue) gc_.MarkValue->gameObject().SetActive(true);
}

}  // namespace numerate::stats
