// Learn results: the pending result line of a problem, the reset at a learn drill's start,
// and the summary and mark of the results view.
#include "core/glyphs.h"
#include "drill/game_controller.h"
#include "i18n/language.h"
#include "platform/number_format.h"
#include "platform/tweens.h"

namespace numerate::drill {

namespace {

int32_t MarkScore(int32_t correct) {
    if (correct >= 40) return 10;
    if (correct >= 38) return 9;
    if (correct >= 35) return 8;
    if (correct >= 32) return 7;
    if (correct >= 28) return 6;
    if (correct >= 25) return 5;
    if (correct >= 21) return 4;
    if (correct >= 15) return 3;
    if (correct >= 10) return 2;
    return 1;
}

// The letter scale; the scales of the other languages come with the language in use.
std::string LetterMark(int32_t markScore) {
    static const char* const kLetters[] = {"F", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+"};
    return markScore >= 1 && markScore <= 10 ? kLetters[markScore - 1] : "";
}

}  // namespace

std::string GameController::ResultText(const std::string& left, const std::string& right, int32_t oper_id) {
    std::string op;
    switch (oper_id) {
        case 1: op = " + "; break;
        case 2: op = " - "; break;
        case 3: op = std::string(" <size=50%><voffset=0.3em>") + core::kGlyphCross + "</voffset></size> "; break;
        case 4: op = std::string(" <size=70%>") + core::kGlyphDivision + "</size> "; break;
        default: break;
    }
    return "<space=1.6em>" + left + op + right + " = ?";
}

void GameController::ClearResults() {
    correctAnswers = 0;
    UpdateLearnStats();
    LearnResults = {};
    for (platform::TextLabel* label : LearnResultsTxts) {
        if (!label) continue;
        label->SetText("");
        label->gameObject().SetActive(false);
    }
    for (platform::Image* mark : Marks)
        if (mark) mark->color = platform::Color{1, 1, 1, 1};
}

void GameController::UpdateLearnStats() {
    if (LearnStats)
        LearnStats->SetText((i18n::Language::instance ? i18n::Language::instance->GetString("results").value_or("") : "") +
                            ": " + platform::FormatInt(correctAnswers) + "/" +
                            platform::FormatInt(primerCount));
    if (MarkValue) MarkValue->gameObject().SetActive(false);
    if (MarkOutline) {
        platform::Tweens::Kill(&MarkOutline->rect());
        MarkOutline->gameObject().SetActive(false);
    }
    if (currentPrimer < 40) return;
    const int32_t markScore = MarkScore(correctAnswers);
    if (MarkValue) MarkValue->SetText(LetterMark(markScore));
    if (MarkOutline) {
        MarkOutline->gameObject().SetActive(true);
        MarkOutline->rect().localScale = {1, 1, 1};
        platform::Tweens::Scale(MarkOutline->rect(), 0.9f, 0.5f).SetLoops(-1, platform::LoopType::Yoyo);
        platform::Tweens::Kill(MarkOutline);
        MarkOutline->fillAmount = 0;
        platform::Tweens::Fill(*MarkOutline, 1, 1.5f);
    }
    if (MarkValue) MarkValue->gameObject().SetActive(true);
}

}  // namespace numerate::drill
