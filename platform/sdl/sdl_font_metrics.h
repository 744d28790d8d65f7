// Glyph metrics of real fonts through SDL_ttf, for the text layout. Each font file is opened
// once at a reference size; metrics at other sizes scale from it, so a layout does not depend
// on the window's size.
#pragma once

#include <map>
#include <string>

#include "platform/font.h"

typedef struct _TTF_Font TTF_Font;

namespace numerate::platform::sdl {

class SdlFontMetrics : public FontMetrics {
public:
    static constexpr int kReferenceSize = 64;  // pixels

    ~SdlFontMetrics() override;

    bool HasGlyph(const FontAsset& font, char32_t codePoint) const override;
    GlyphMetrics Glyph(const FontAsset& font, char32_t codePoint, float size) const override;
    float Ascent(const FontAsset& font, float size) const override;
    float Descent(const FontAsset& font, float size) const override;
    float LineHeight(const FontAsset& font, float size) const override;

    // The font at the reference size; null when its file cannot be opened (logged once).
    TTF_Font* Open(const FontAsset& font) const;

private:
    struct Entry {
        TTF_Font* font = nullptr;
        std::map<char32_t, GlyphMetrics> glyphs;  // at the reference size
    };
    Entry& Get(const FontAsset& font) const;
    // Opened fonts by file and face; the layout asks many times per label, so the last
    // asset asked for is remembered without building a key.
    mutable std::map<std::pair<std::string, int>, Entry> fonts_;
    mutable const FontAsset* lastAsset_ = nullptr;
    mutable std::string lastPath_;
    mutable int lastFace_ = 0;
    mutable Entry* lastEntry_ = nullptr;
};

}  // namespace numerate::platform::sdl
