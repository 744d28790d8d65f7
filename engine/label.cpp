// Label state changes and lazy layout.
#include "engine/label.h"

#include "engine/rect_transform.h"
#include "engine/tween_targets.h"

namespace numerate::platform {

// Holds a label's settings and lays its text out only when needed. Setters that see a real change
// mark the layout stale; textInfo and LayoutIfNeeded then rebuild it through ForceMeshUpdate,
// which also moves the geometry version and calls OnLaidOut.
LabelBase::~LabelBase() {
    TweenTargetDestroyed(this);
}

const FontAsset* LabelBase::font() const {
    // Static, so the returned pointer stays valid after the call.
    static const FontAsset builtIn{"default", "", nullptr};
    if (font_) return font_;
    return defaultFont ? defaultFont : &builtIn;
}

void LabelBase::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed();
}
void LabelBase::SetFont(const FontAsset* font) {
    if (font == font_) return;
    font_ = font;
    Changed();
}
void LabelBase::SetFontSize(float size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    Changed();
}
// Sets dirty_ directly instead of calling Changed(), so the glyphs made ahead still count and
// changes() does not move.
void LabelBase::SetColor(Color color) {
    if (color == color_) return;
    color_ = color;
    dirty_ = true;  // the same glyphs
}
void LabelBase::SetAlignment(HorizontalAlignment h, VerticalAlignment v) {
    if (h == horizontal_ && v == vertical_) return;
    horizontal_ = h;
    vertical_ = v;
    dirty_ = true;  // the same glyphs
}
void LabelBase::SetWordWrap(bool wrap) {
    if (wrap == wordWrap_) return;
    wordWrap_ = wrap;
    dirty_ = true;  // the same glyphs
}

const TextInfo& LabelBase::textInfo() {
    LayoutIfNeeded();
    return info_;
}

bool LabelBase::LayoutIfNeeded() {
    return LayoutIfNeeded(rect().LocalRect());
}

// The given rectangle only decides whether to lay out; ForceMeshUpdate reads the label's own
// again, so the two must agree.
bool LabelBase::LayoutIfNeeded(const Rect& r) {
    if (!dirty_ && r.w == laidOutSize_.x && r.h == laidOutSize_.y) return false;
    ForceMeshUpdate();
    return true;
}

TextStyle LabelBase::Style() const {
    TextStyle style;
    style.font = font();
    style.iconFont = defaultIconFont;
    style.fontSize = fontSize_;
    style.color = color_;
    style.horizontal = horizontal_;
    style.vertical = vertical_;
    style.wordWrap = wordWrap_;
    style.richText = richText();
    return style;
}

// The result refers to either info_ or scratch, so callers must read the returned reference and
// keep scratch alive with it.
const TextInfo& LabelBase::LayoutAhead(TextInfo& scratch) const {
    const Rect r = rect().LocalRect();
    if (!dirty_ && r.w == laidOutSize_.x && r.h == laidOutSize_.y) return info_;
    LayoutRichText(text_, Style(), r, scratch);
    return scratch;
}

void LabelBase::ForceMeshUpdate() {
    Rect r = rect().LocalRect();
    LayoutRichText(text_, Style(), r, info_);
    laidOutSize_ = {r.w, r.h};
    // Size and flag are settled before OnLaidOut, so a TextChanged handler that calls textInfo()
    // gets this layout instead of starting another.
    dirty_ = false;
    geometryVersion_ = ++geometryVersions_;
    OnLaidOut();
}

Event<TextLabel*>& TextLabel::TextChanged() {
    // Created on first use and shared by all rich-text labels.
    static Event<TextLabel*> event;
    return event;
}

}  // namespace numerate::platform
