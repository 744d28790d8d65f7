// The progress marks' layout, the time-limit bar, the answer feedback and the result lines'
// scroll bounds.
#include "scene/drill_display.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/glyphs.h"
#include "core/wired.h"
#include "engine/canvas_group.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/rect_transform.h"
#include "engine/time.h"
#include "engine/tweens.h"
#include "i18n/multi_text.h"
#include "platform/number_format.h"
#include "scene/question_line.h"
#include "scene/views.h"
#include "scene/widgets.h"

namespace numerate::scene {

using drill::GameController;

// ---- Progress marks ---------------------------------------------------------------------------

void ProgressMarks::OnLateUpdate() {
    if (!NUMERATE_WIRED(drill) || drill->problemCount == laidOut_) return;
    laidOut_ = drill->problemCount;
    const int count = std::clamp(laidOut_, 0, static_cast<int>(drill->Marks.size()));
    const int rows = (count + perRow - 1) / perRow;
    for (int i = 0; i < static_cast<int>(drill->Marks.size()); ++i) {
        platform::Image* mark = drill->Marks[static_cast<size_t>(i)];
        if (!NUMERATE_WIRED(mark)) continue;
        mark->gameObject().SetActive(i < count);
        if (i >= count) continue;
        const int row = i / perRow;
        const int col = i % perRow;
        // Centred in the counter: the grid's middle on its middle.
        mark->rect().anchorMin = mark->rect().anchorMax = {0.5f, 0.5f};
        mark->rect().anchoredPosition = {
            (static_cast<float>(col) - (perRow - 1) / 2.0f) * columnStep,
            ((rows - 1) / 2.0f - static_cast<float>(row)) * rowStep};
    }
}

// ---- Time-limit bar ---------------------------------------------------------------------------

void TimeLimitBar::OnLateUpdate() {
    if (!NUMERATE_WIRED(drill && track && fill && fillImage)) return;
    const float limit = drill->answerTimeLimit();
    // A practice drill has no time limit whatever the learn menu's setting: no bar.
    const bool shown =
        drill->isPlaying && drill->drillKind().TimeLimited() && std::isfinite(limit) && limit > 0;
    if (track->activeSelf() != shown) track->SetActive(shown);
    if (!shown) return;
    // While a check shows its answer the limit stands still; a time out has already set the
    // clock back to zero for the next problem, so the bar keeps what it showed.
    if (!drill->checkPending()) fraction_ = std::clamp(1 - drill->answer_time / limit, 0.0f, 1.0f);
    fill->anchorMax.x = fraction_;
    fillImage->color = fraction_ * limit <= 1.0f ? lastSecondColor : color;
}

// ---- Answer feedback --------------------------------------------------------------------------

void AnswerFeedback::OnStart() {
    if (!NUMERATE_WIRED(drill)) return;
    AnswerFeedback* self = this;
    // The controller and this component live and die with the scene: no removal needed.
    drill->onAnswerShown.AddListener(
        [self](const GameController::AnswerShown& shown) { self->Show(shown); });
}

void AnswerFeedback::Show(const GameController::AnswerShown& shown) {
    if (drill->IsTimedGame()) {
        if (shown.right || !NUMERATE_WIRED(missed)) return;
        missed->SetText(shown.question + "<color=" + core::kColorGood + ">" +
                        platform::FormatInt(shown.result) + "</color>");
        missed->gameObject().SetActive(true);
        if (NUMERATE_WIRED(missedGroup)) missedGroup->alpha = 1;
        missedAge_ = 0;
        return;
    }
    learnShown_ = true;
    if (drill->isInput || shown.answer == core::kMissingAnswer) {
        if (drill->inputTxt) {
            if (!slotChanged_) slotColor_ = drill->inputTxt->color();
            slotChanged_ = true;
            drill->inputTxt->SetColor(shown.right ? good : bad);
        }
        if (NUMERATE_WIRED(correction)) {
            // The marks at about half the digits' size; the wrong answer's mark and a wide gap
            // keep "2" and "1" from reading as "21".
            const std::string rightMark = std::string("<size=55%>") + core::kGlyphRight + "</size>";
            std::string text;
            if (shown.right) {
                text = rightMark;
            } else {
                text = std::string("<color=") + core::kColorBad + "><size=55%>" +
                       core::kGlyphWrong + "</size></color>    " +
                       platform::FormatInt(shown.result) + " " + rightMark;
            }
            correction->SetText(text);
            correction->SetColor(good);
            correction->gameObject().SetActive(true);
        }
    }
    if (!drill->isInput) {
        for (size_t i = 0; i < drill->answers.size() && i < drill->options.size(); ++i) {
            platform::GameObject* parent =
                drill->answers[i] ? drill->answers[i]->gameObject().parent() : nullptr;
            platform::Image* face = parent ? parent->GetComponent<platform::Image>() : nullptr;
            if (!NUMERATE_WIRED(face)) continue;
            const int32_t value = drill->options[i];
            if (value != shown.result && value != shown.answer) continue;
            platform::Tweens::Kill(face);  // a colour still easing in from the last problem
            face->color = value == shown.result ? goodFace : badFace;
            if (NUMERATE_WIRED(i < answerMarks.size() && answerMarks[i])) {
                answerMarks[i]->SetText(value == shown.result ? core::kGlyphRight
                                                              : core::kGlyphWrong);
                answerMarks[i]->gameObject().SetActive(true);
            }
        }
    }
}

void AnswerFeedback::EndLearnFeedback() {
    learnShown_ = false;
    if (drill->inputTxt && slotChanged_) drill->inputTxt->SetColor(slotColor_);
    slotChanged_ = false;
    if (NUMERATE_WIRED(correction)) correction->gameObject().SetActive(false);
    for (platform::TextLabel* mark : answerMarks)
        if (NUMERATE_WIRED(mark)) mark->gameObject().SetActive(false);
}

void AnswerFeedback::OnLateUpdate() {
    if (!NUMERATE_WIRED(drill)) return;
    // The next problem (or the drill's end) takes the feedback away; the answer buttons get
    // their new colours from the problem itself.
    // A practice miss keeps the right answer in sight until it is typed; the slot takes
    // its own colour back for the typing.
    if (learnShown_ && drill->correcting() && slotChanged_ && drill->inputTxt) {
        drill->inputTxt->SetColor(slotColor_);
        slotChanged_ = false;
        // The wrong answer is gone from the slot: its mark goes too, the right answer stays.
        if (NUMERATE_WIRED(correction))
            correction->SetText(platform::FormatInt(drill->result_value) + " " +
                                std::string("<size=55%>") + core::kGlyphRight + "</size>");
    }
    if (learnShown_ && !drill->checkPending() && !drill->correcting()) EndLearnFeedback();
    if (missedAge_ >= 0 && NUMERATE_WIRED(missed)) {
        // It waits behind the pause card with the drill, to be read after the resume.
        if (!drill->paused) missedAge_ += platform::Time::deltaTime();
        const float fadeFrom = kMissedShown - kMissedFade;
        if (missedAge_ >= kMissedShown || !drill->isPlaying) {
            missed->gameObject().SetActive(false);
            missedAge_ = -1;
        } else if (NUMERATE_WIRED(missedGroup)) {
            missedGroup->alpha =
                missedAge_ <= fadeFrom ? 1 : 1 - (missedAge_ - fadeFrom) / kMissedFade;
        }
    }
}

// ---- Result lines -----------------------------------------------------------------------------

void ResultLinesBounds::OnLateUpdate() {
    if (!NUMERATE_WIRED(content)) return;
    int shown = 0;
    for (size_t i = 0; i < lines.size(); ++i)
        if (NUMERATE_WIRED(lines[i]) && lines[i]->gameObject().activeSelf())
            shown = static_cast<int>(i) + 1;
    const float height = static_cast<float>(shown) * lineHeight + padding;
    if (content->sizeDelta.y != height) content->sizeDelta.y = height;
}

// ---- First-time check -------------------------------------------------------------------------

void PracticeCheckBanner::OnLateUpdate() {
    if (!NUMERATE_WIRED(drill && banner && skip)) return;
    const bool shown = drill->isPlaying && drill->IsPractice() && drill->practiceCheck();
    if (banner->activeSelf() != shown) banner->SetActive(shown);
    if (skip->activeSelf() != shown) skip->SetActive(shown);
}

// ---- Restart caption --------------------------------------------------------------------------

void RestartCaption::OnEnable() {
    if (!NUMERATE_WIRED(drill && caption)) return;
    std::string key = "restart_learn";
    if (drill->IsPractice() && drill->practiceCheck())
        key = "practise";  // after the check, ordinary practice
    else if (drill->IsPractice() && (drill->practiceExhausted() || drill->practiceReview()))
        key = "practice_review";
    if (caption->text_key == key) return;
    caption->text_key = key;
    caption->RefreshText();
}

// ---- The game view's parts --------------------------------------------------------------------

void BuildDrillDisplay(SceneRefs& refs, platform::GameObject& panel) {
    Scene& s = *refs.scene;
    GameController& gc = *refs.gameController;

    if (NUMERATE_WIRED(gc.Counter)) gc.Counter->AddComponent<ProgressMarks>().drill = &gc;

    // Under the answer line, as wide as a two-digit problem's line.
    platform::Image& track =
        MakeImage(s, &panel, "TimeLimit", kTop, {0, -790}, {560, 14}, theme::kSurface, 7);
    track.raycastTarget = false;
    platform::GameObject& fill = s.CreateObject("Fill", &track.gameObject());
    fill.rect().Stretch();
    platform::Image& fillImage = fill.AddComponent<platform::Image>();
    fillImage.color = theme::kAccent;
    fillImage.cornerRadius = 7;
    fillImage.raycastTarget = false;
    track.gameObject().SetActive(false);
    TimeLimitBar& bar = panel.AddComponent<TimeLimitBar>();
    bar.drill = &gc;
    bar.track = &track.gameObject();
    bar.fill = &fill.rect();
    bar.fillImage = &fillImage;
    bar.color = theme::kAccent;
    bar.lastSecondColor = theme::kBad;

    AnswerFeedback& feedback = panel.AddComponent<AnswerFeedback>();
    feedback.drill = &gc;
    feedback.good = theme::kGood;
    feedback.bad = theme::kBad;
    feedback.goodFace = theme::kGoodFace;
    feedback.badFace = theme::kBadFace;
    for (platform::TextLabel* answer : gc.answers) {
        platform::GameObject* face = answer ? answer->gameObject().parent() : nullptr;
        platform::GameObject* mark = face ? face->FindChild("Mark") : nullptr;
        platform::TextLabel* label = mark ? mark->GetComponent<platform::TextLabel>() : nullptr;
        if (mark) mark->SetActive(false);
        feedback.answerMarks.push_back(label);
    }
    // The right answer after the slot, on the question's line and in its size.
    platform::TextLabel& correction =
        MakeLabel(s, &panel, "Correction", "", kTop, {0, -640}, {300, 300}, theme::kQuestionSize,
                  theme::kGood, platform::HorizontalAlignment::Left);
    correction.SetWordWrap(false);
    correction.gameObject().SetActive(false);
    feedback.correction = &correction;
    if (QuestionLine* line = panel.GetComponent<QuestionLine>()) line->extra = &correction;
    platform::TextLabel& missed = MakeLabel(s, &panel, "Missed", "", kTop, {0, -820}, {960, 80},
                                            theme::kBodySize, theme::kTextSecondary);
    missed.gameObject().AddComponent<platform::CanvasGroup>();
    missed.gameObject().SetActive(false);
    feedback.missed = &missed;
    feedback.missedGroup = missed.gameObject().GetComponent<platform::CanvasGroup>();
}

}  // namespace numerate::scene
