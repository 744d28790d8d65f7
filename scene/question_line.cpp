// QuestionLine: the question and its answer slot, centred together.
#include "scene/question_line.h"

#include <algorithm>
#include <cmath>

#include "platform/rect_transform.h"

namespace numerate::scene {

void QuestionLine::OnLateUpdate() {
    if (!question || !input) return;
    // Typed digits replace the slot's "?" one for one: the line stays put while typing.
    if (question->text() == fittedQuestion_ && input->text().size() == fittedInputLength_) return;
    Fit();
}

void QuestionLine::Fit() {
    if (!question || !input) return;
    fittedQuestion_ = question->text();
    fittedInputLength_ = input->text().size();
    question->SetFontSize(baseSize);
    input->SetFontSize(baseSize);
    float q = question->textInfo().preferredWidth;
    float a = input->textInfo().preferredWidth;
    float size = baseSize;
    const float needed = q + gap + a;
    if (needed > width && needed > 0) {
        // Glyph advances scale with the size, so one step lands within the width.
        size = std::max(minSize, std::floor(baseSize * width / needed));
        question->SetFontSize(size);
        input->SetFontSize(size);
        q *= size / baseSize;
        a *= size / baseSize;
    }
    const float g = gap * size / baseSize;
    const float right = -(q + g + a) / 2 + q;  // the question's right end, from the centre
    platform::RectTransform& qr = question->rect();
    platform::RectTransform& ar = input->rect();
    // Boxes as wide as their texts, the slot's with room for digits wider than its "?".
    qr.sizeDelta.x = q + 4;
    ar.sizeDelta.x = std::max(a * 1.5f, a + 60);
    qr.anchoredPosition.x = right - qr.sizeDelta.x * (1 - qr.pivot.x);
    ar.anchoredPosition.x = right + g + ar.sizeDelta.x * ar.pivot.x;
}

}  // namespace numerate::scene
