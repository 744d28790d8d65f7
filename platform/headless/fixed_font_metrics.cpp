// Fixed-proportion font metrics of the headless backend.
#include "platform/headless/fixed_font_metrics.h"

namespace numerate::platform {

// Answers layout queries by scaling constants with the size, ignoring the font and character; the
// list of missing pairs affects HasGlyph alone, so a missing character still gets the same box
// from Glyph.
void FixedFontMetrics::MarkMissing(const FontAsset* font, char32_t codePoint) {
    missing_.emplace_back(font, codePoint);
}

bool FixedFontMetrics::HasGlyph(const FontAsset& font, char32_t codePoint) const {
    // Fonts are matched by address, not by name or path.
    for (const auto& [f, cp] : missing_)
        if (cp == codePoint && (f == nullptr || f == &font)) return false;
    return true;
}

GlyphMetrics FixedFontMetrics::Glyph(const FontAsset&, char32_t, float size) const {
    return {0.5f * size, {0.05f * size, -0.2f * size}, {0.45f * size, 0.7f * size}};
}

float FixedFontMetrics::Ascent(const FontAsset&, float size) const {
    return 0.8f * size;
}
float FixedFontMetrics::Descent(const FontAsset&, float size) const {
    return 0.2f * size;
}
float FixedFontMetrics::LineHeight(const FontAsset&, float size) const {
    // At size 100, ascent 80 and descent 20 leave a gap of 20 within the 120 between baselines.
    return 1.2f * size;
}

}  // namespace numerate::platform
