// QuestionLine: the question and its answer slot, centred together.
#include "scene/question_line.h"

#include <algorithm>
#include <cmath>

#include "core/wired.h"
#include "engine/game_object.h"
#include "engine/rect_transform.h"

namespace numerate::scene {

void QuestionLine::OnLateUpdate() {
    if (!NUMERATE_WIRED(question && input)) return;
    // Typed digits replace the slot's "?" one for one: the line stays put while typing.
    const std::string extraText = ExtraShown() ? extra->text() : std::string();
    if (question->text() == fittedQuestion_ && input->text().size() == fittedInputLength_ &&
        extraText == fittedExtra_)
        return;
    Fit();
}

bool QuestionLine::ExtraShown() const {
    return extra && extra->gameObject().activeInHierarchy() && !extra->text().empty();
}

float QuestionLine::ExtraWidth() const {
    return ExtraShown() ? extra->textInfo().preferredWidth : 0;
}

void QuestionLine::Fit() {
    if (!NUMERATE_WIRED(question && input)) return;
    fittedQuestion_ = question->text();
    fittedInputLength_ = input->text().size();
    question->SetFontSize(baseSize);
    input->SetFontSize(baseSize);
    if (extra) extra->SetFontSize(baseSize);
    fittedExtra_ = ExtraShown() ? extra->text() : std::string();
    float q = question->textInfo().preferredWidth;
    float a = input->textInfo().preferredWidth;
    float e = ExtraWidth();
    float size = baseSize;
    const float extraGap = e > 0 ? 2 * gap : 0;
    const float needed = q + gap + a + extraGap + e;
    if (needed > width && needed > 0) {
        // Glyph advances scale with the size, so one step lands within the width.
        size = std::max(minSize, std::floor(baseSize * width / needed));
        question->SetFontSize(size);
        input->SetFontSize(size);
        if (extra) extra->SetFontSize(size);
        q *= size / baseSize;
        a *= size / baseSize;
        e *= size / baseSize;
    }
    const float g = gap * size / baseSize;
    const float eg = extraGap * size / baseSize;
    const float right = -(q + g + a + eg + e) / 2 + q;  // the question's right end, from the centre
    platform::RectTransform& qr = question->rect();
    platform::RectTransform& ar = input->rect();
    // Boxes as wide as their texts, the slot's with room for digits wider than its "?".
    qr.sizeDelta.x = q + 4;
    ar.sizeDelta.x = std::max(a * 1.5f, a + 60);
    qr.anchoredPosition.x = right - qr.sizeDelta.x * (1 - qr.pivot.x);
    ar.anchoredPosition.x = right + g + ar.sizeDelta.x * ar.pivot.x;
    if (e > 0) {
        platform::RectTransform& er = extra->rect();
        er.sizeDelta.x = e + 4;
        er.anchoredPosition.x = right + g + a + eg + er.sizeDelta.x * er.pivot.x;
    }
}

}  // namespace numerate::scene
