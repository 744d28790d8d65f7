// Font metrics with fixed proportions for tests and benchmarks: every glyph is the same box,
// so positions in a layout can be worked out by hand.
#pragma once

#include <utility>
#include <vector>

#include "platform/font.h"

namespace numerate::platform {

// At size s: advance 0.5 s, box (0.05 s, -0.2 s) to (0.45 s, 0.7 s), ascent 0.8 s,
// descent 0.2 s, line height 1.2 s. Every font has every glyph except those marked missing.
class FixedFontMetrics : public FontMetrics {
public:
    // `font` lacks `codePoint`; null font: no font has it.
    void MarkMissing(const FontAsset* font, char32_t codePoint);
    void ClearMissing() { missing_.clear(); }

    bool HasGlyph(const FontAsset& font, char32_t codePoint) const override;
    GlyphMetrics Glyph(const FontAsset& font, char32_t codePoint, float size) const override;
    float Ascent(const FontAsset& font, float size) const override;
    float Descent(const FontAsset& font, float size) const override;
    float LineHeight(const FontAsset& font, float size) const override;

private:
    std::vector<std::pair<const FontAsset*, char32_t>> missing_;
};

// Installs a FixedFontMetrics as the current instance while it lives.
class ScopedFixedFontMetrics {
public:
    ScopedFixedFontMetrics() : previous_(FontMetrics::SetCurrent(&metrics_)) {}
    ~ScopedFixedFontMetrics() { FontMetrics::SetCurrent(previous_); }
    ScopedFixedFontMetrics(const ScopedFixedFontMetrics&) = delete;
    ScopedFixedFontMetrics& operator=(const ScopedFixedFontMetrics&) = delete;

    FixedFontMetrics& metrics() { return metrics_; }

private:
    FixedFontMetrics metrics_;
    FontMetrics* previous_;
};

}  // namespace numerate::platform
