// FitWidth: one-line labels that shrink to their rectangle's width.
#include "scene/fit_width.h"

#include <algorithm>
#include <cmath>

#include "core/wired.h"
#include "engine/game_object.h"
#include "engine/label.h"
#include "engine/rect_transform.h"

namespace numerate::scene {

// Fits a label by measuring it at its base size and shrinking it once, and repeats this only when
// its text, font or width differs from the last fit. The font size itself is not compared, so a
// size lowered by SameSize does not set off a new fit.
void FitWidth::OnLateUpdate() {
    auto* label = GetComponent<platform::LabelBase>();
    if (!NUMERATE_WIRED(label)) return;
    if (label->text() == fittedText_ && label->font() == fittedFont_ &&
        rect().CanvasRect().w == fittedWidth_)
        return;
    Fit();
}

void FitWidth::Fit() {
    auto* label = GetComponent<platform::LabelBase>();
    if (!NUMERATE_WIRED(label)) return;
    fittedText_ = label->text();
    fittedFont_ = label->font();
    fittedWidth_ = rect().CanvasRect().w;
    label->SetFontSize(baseSize);
    const float needed = label->textInfo().preferredWidth;
    // A text 400 wide at size 48 in a width of 300 gets 48 * 300 / 400 = 36; minSize wins over the
    // width.
    if (needed <= fittedWidth_ || needed <= 0) return;
    // Glyph advances scale with the size, so one step lands within the width.
    label->SetFontSize(std::max(minSize, std::floor(baseSize * fittedWidth_ / needed)));
}

void SameSize::OnLateUpdate() {
    // Zero means no label seen yet.
    float size = 0;
    for (platform::LabelBase* label : labels)
        if (label && (size == 0 || label->fontSize() < size)) size = label->fontSize();
    for (platform::LabelBase* label : labels)
        if (label && label->fontSize() != size) label->SetFontSize(size);
}

FitWidth& FitToWidth(platform::LabelBase& label, float minSize) {
    FitWidth& fit = label.gameObject().AddComponent<FitWidth>();
    fit.baseSize = label.fontSize();
    fit.minSize = minSize;
    label.SetWordWrap(false);
    return fit;
}

}  // namespace numerate::scene
