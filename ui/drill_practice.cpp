// The controller's side of the practice drill (drill/practice_drill.cpp): its start, the
// check left for ordinary practice, and the results' lines of what changed.
#include "core/glyphs.h"
#include "core/operation_id.h"
#include "core/operations.h"
#include "engine/random.h"
#include "engine/scene.h"
#include "i18n/language.h"
#include "platform/number_format.h"
#include "ui/game_controller.h"

namespace numerate::drill {

void GameController::StartPractice(int32_t operationId) {
    StartPractice(operationId, core::PracticeFacts{}, false);
}

void GameController::StartPractice(int32_t operationId, const core::PracticeFacts& facts,
                                   bool review) {
    RaiseEnded(false);
    kind_ = &KindOf(core::DrillKind::Practice);
    practiceOperation = core::IsOperation(operationId) ? operationId : core::kMultiplication;
    practiceFacts_ = facts;
    practiceReview_ = review;
    kind_->Begin(*this);
}

void GameController::SkipPracticeCheck() {
    if (!IsPractice() || !practiceCheck_ || !isPlaying) return;
    // The check's session ends as not completed: the next practice is an ordinary one.
    StartPractice(practiceOperation, practiceFacts_, false);
}

void GameController::RestoreResultFonts() {
    for (auto& [label, font] : practiceFonts_) label->SetFont(font);
    practiceFonts_.clear();
}

void GameController::ShowPracticeSummary() {
    if (!practiceSource) return;
    const auto [fluent, slipped] = practiceSource->PracticeChanges();
    auto text = [](const char* key) {
        return i18n::Language::instance ? i18n::Language::instance->GetString(key).value_or("")
                                        : std::string();
    };
    // After the result lines: a heading, then the facts four to a line, while lines are left.
    const size_t lines = LearnResultsTxts.size();
    // A line of words in the language: its label takes the language's font for this drill.
    auto wordsLine = [&](const std::string& rich) {
        if (platform::TextLabel* label = LearnResultsTxts[LearnResults.size()];
            label && i18n::Language::instance) {
            practiceFonts_.emplace_back(label, label->font());
            label->SetFont(i18n::Language::instance->currentLanguageUnit.font_asset);
        }
        LearnResults.push_back(rich);
    };
    auto add = [&](const char* key, const std::string& color,
                   const std::vector<std::pair<int32_t, int32_t>>& facts) {
        if (facts.empty() || LearnResults.size() >= lines) return;
        wordsLine("<color=" + color + ">" + text(key) + ":</color>");
        std::string line;
        for (size_t i = 0; i < facts.size(); ++i) {
            const auto [x, y] = facts[i];
            const int32_t left = core::Operation(practiceOperation).factLeft(x, y);
            std::string fact =
                ResultText(platform::FormatInt(left), platform::FormatInt(y), practiceOperation);
            // "<space=1.6em>" + fact + " = ?": the fact alone.
            fact = fact.substr(13, fact.size() - 17);
            line += (line.empty() ? "<space=1.6em>" : ",  ") + fact;
            if ((i + 1) % 4 == 0 || i + 1 == facts.size()) {
                if (LearnResults.size() >= lines) return;
                LearnResults.push_back(line);
                line.clear();
            }
        }
    };
    add("practice_fluent", good_color_code, fluent);
    add("practice_slipped", bad_color_code, slipped);
    // A sentence, not a result: smaller, so it keeps to one line in every language.
    auto note = [&](const char* key, const std::string& color, const std::string& after = "") {
        if (LearnResults.size() >= lines) return;
        wordsLine("<size=75%><color=" + color + ">" + text(key) + after + "</color></size>");
    };
    if (practiceCheck_) {
        // What the check found: the tables known already, which practice only confirms.
        std::string tables;
        for (int32_t x : practiceSource->PracticeKnownTables())
            tables += (tables.empty() ? "" : ", ") + platform::FormatInt(x);
        if (!tables.empty()) note("practice_check_known", good_color_code, ": " + tables);
        note("practice_check_done", normal_color_code);
        return;
    }
    if (practiceSlow_) note("practice_slow_note", normal_color_code);
    if (practiceExhausted_) note("practice_nothing_more", good_color_code);
    // Nothing was asked: no count of right answers to show.
    if (problemCount == 0 && LearnStats) LearnStats->SetText("");
}

std::string GameController::SlowWord() const {
    return i18n::Language::instance
               ? i18n::Language::instance->GetString("practice_slow").value_or("slow")
               : std::string("slow");
}

}  // namespace numerate::drill
