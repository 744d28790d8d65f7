// Glyph metrics of real fonts through SDL_ttf, for the text layout. Metrics are read at a
// reference size and scaled, so a layout does not depend on the window's size. The fonts are
// the backend's shared faces (the glyph atlas sets them to other sizes between), so what the
// layout asks again and again is read once: a font's vertical metrics and each glyph's.
#pragma once

#include <map>
#include <string>

#include "platform/font.h"
#include "platform/sdl/font_faces.h"

namespace numerate::platform::sdl {

class SdlFontMetrics : public FontMetrics {
public:
    static constexpr int kReferenceSize = 64;  // pixels

    // Without `faces` it opens its own.
    explicit SdlFontMetrics(FontFaces* faces = nullptr) : faces_(faces ? faces : &ownFaces_) {}

    bool HasGlyph(const FontAsset& font, char32_t codePoint) const override;
    GlyphMetrics Glyph(const FontAsset& font, char32_t codePoint, float size) const override;
    float Ascent(const FontAsset& font, float size) const override;
    float Descent(const FontAsset& font, float size) const override;
    float LineHeight(const FontAsset& font, float size) const override;

private:
    struct Entry {
        TTF_Font* font = nullptr;  // null when its file cannot be opened (logged once)
        float ascent = 0, descent = 0, lineSkip = 0;  // at the reference size
        std::map<char32_t, GlyphMetrics> glyphs;      // at the reference size
    };
    Entry& Get(const FontAsset& font) const;
    FontFaces ownFaces_;
    FontFaces* faces_;
    // Opened fonts by file and face; the layout asks many times per label, so the last
    // asset asked for is remembered without building a key.
    mutable std::map<std::pair<std::string, int>, Entry> fonts_;
    mutable const FontAsset* lastAsset_ = nullptr;
    mutable std::string lastPath_;
    mutable int lastFace_ = 0;
    mutable Entry* lastEntry_ = nullptr;
};

}  // namespace numerate::platform::sdl
