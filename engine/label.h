// Text labels. A rich-text label (TextLabel) interprets markup and icon glyphs; a plain-text
// label (PlainLabel) shows its text as it stands. A label keeps its layout until its text,
// font, size, colour or rectangle changes, so per-character animation can rewrite the
// vertices of the last layout in place; every new layout of a rich-text label raises
// TextLabel::TextChanged with that label.
#pragma once

#include <string>

#include "engine/component.h"
#include "engine/event.h"
#include "platform/math.h"
#include "platform/rich_text.h"

namespace numerate::platform {

class LabelBase : public Component {
public:
    ~LabelBase() override;

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    // The label's own font, else the scene's default, else an unnamed font the backend
    // resolves to its own default.
    const FontAsset* font() const;
    void SetFont(const FontAsset* font);
    float fontSize() const { return fontSize_; }
    void SetFontSize(float size);
    Color color() const { return color_; }
    void SetColor(Color color);
    HorizontalAlignment horizontalAlignment() const { return horizontal_; }
    VerticalAlignment verticalAlignment() const { return vertical_; }
    void SetAlignment(HorizontalAlignment h, VerticalAlignment v);
    bool wordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);

    bool raycastTarget = false;

    // The last layout, laid out first when something changed.
    const TextInfo& textInfo();
    // The last layout as it stands, for rewriting vertex positions and colours in place.
    TextInfo& mutableTextInfo() { return info_; }
    // Lays the label out now rather than at the next draw.
    void ForceMeshUpdate();
    // Lays out when the text, font, size, colour or rectangle changed since the last layout.
    // Returns true when it laid out.
    bool LayoutIfNeeded();
    // The same, given the label's local rectangle (rect().LocalRect()) as a walk has it.
    bool LayoutIfNeeded(const Rect& localRect);
    // After rewriting vertices or colours in place: the renderer draws the text information
    // as it stands, but it looks at the vertices again only when this version moved.
    void UpdateGeometry() { geometryVersion_ = ++geometryVersions_; }
    // Moves with every layout and UpdateGeometry; never the same for two labels or two
    // states of one, so a label made where another was is not taken for it.
    uint64_t geometryVersion() const { return geometryVersion_; }

    // The layout the label would show now, without laying it out (no layout event, nothing of
    // the label changes): its own when it is current, else made in `scratch`. For rendering
    // the glyphs of labels that are not shown yet ahead of time.
    const TextInfo& LayoutAhead(TextInfo& scratch) const;
    // Whether the glyphs of the label's present text were made ahead at its size at rest;
    // cleared by any change.
    bool glyphsAhead() const { return glyphsAheadPasses_ > 0; }
    // How many of the walk's scales (Engine::SetGlyphsAheadScales) they were made at so far.
    int glyphsAheadPasses() const { return glyphsAheadPasses_; }
    void SetGlyphsAheadPasses(int passes) { glyphsAheadPasses_ = passes; }
    // Counts the changes of every label that clear glyphsAhead(), so a walk over the labels
    // is needed only when it moved.
    static uint64_t changes() { return changes_; }

    // Fonts used when a label has none of its own; set by the scene.
    static inline const FontAsset* defaultFont = nullptr;
    static inline const FontAsset* defaultIconFont = nullptr;

protected:
    virtual bool richText() const = 0;
    virtual void OnLaidOut() {}
    void MarkDirty() { dirty_ = true; }

private:
    void Changed() {
        dirty_ = true;
        glyphsAheadPasses_ = 0;
        ++changes_;
    }
    TextStyle Style() const;

    std::string text_;
    const FontAsset* font_ = nullptr;
    float fontSize_ = 48;
    Color color_;
    HorizontalAlignment horizontal_ = HorizontalAlignment::Center;
    VerticalAlignment vertical_ = VerticalAlignment::Middle;
    bool wordWrap_ = true;
    bool dirty_ = true;
    Vec2 laidOutSize_{-1, -1};
    TextInfo info_;
    static inline uint64_t geometryVersions_ = 0;
    uint64_t geometryVersion_ = ++geometryVersions_;
    int glyphsAheadPasses_ = 0;
    static inline uint64_t changes_ = 1;
};

class TextLabel : public LabelBase {
public:
    // Raised with the label after each new layout of any rich-text label.
    static Event<TextLabel*>& TextChanged();

protected:
    bool richText() const override { return true; }
    void OnLaidOut() override { TextChanged().Invoke(this); }
};

class PlainLabel : public LabelBase {
protected:
    bool richText() const override { return false; }
};

}  // namespace numerate::platform
