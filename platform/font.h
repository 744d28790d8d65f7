// Fonts as the scene names them, and the metrics interface through which text layout asks a
// backend about glyphs. Sizes and lengths are canvas units; y is up from the baseline.
#pragma once

#include <string>

#include "platform/math.h"

namespace numerate::platform {

// A font file the scene refers to. Owned by the scene; other objects hold plain pointers.
// A character the font lacks is looked up along `fallback`, then its fallback, and so on.
struct FontAsset {
    std::string name;               // shown in logs and used by backends as a cache key
    std::string path;               // TTF or OTF file, or a collection (.ttc)
    FontAsset* fallback = nullptr;  // next font to try; the chain must not loop
    int faceIndex = 0;              // face of a collection
};

// One glyph at one size, relative to the pen position on the baseline (y-up).
struct GlyphMetrics {
    float advance = 0;  // how far the pen moves after the glyph
    Vec2 min;           // bottom-left of the glyph's bounding box
    Vec2 max;           // top-right of the glyph's bounding box
};

// What a backend tells the layout about its fonts. The layout calls it for every character,
// so implementations should answer from a cache. All methods must be cheap and must not
// throw; a font file that cannot be opened behaves as a font without glyphs.
class FontMetrics {
public:
    virtual ~FontMetrics() = default;

    virtual bool HasGlyph(const FontAsset& font, char32_t codePoint) const = 0;
    // For a code point the font lacks: the metrics of the font's missing-glyph box, which the
    // layout shows as a placeholder.
    virtual GlyphMetrics Glyph(const FontAsset& font, char32_t codePoint, float size) const = 0;
    virtual float Ascent(const FontAsset& font, float size) const = 0;   // above the baseline, > 0
    virtual float Descent(const FontAsset& font, float size) const = 0;  // below the baseline, > 0
    virtual float LineHeight(const FontAsset& font, float size) const = 0;  // baseline to baseline
    // Top of the underline relative to the baseline (negative: below it), and its thickness.
    virtual float UnderlineOffset(const FontAsset& font, float size) const;
    virtual float UnderlineThickness(const FontAsset& font, float size) const;

    // The instance the label components use; null until a backend installs one. Not owned.
    // SetCurrent returns the instance it replaces so a test can put it back.
    static FontMetrics* Current();
    static FontMetrics* SetCurrent(FontMetrics* metrics);
};

}  // namespace numerate::platform
