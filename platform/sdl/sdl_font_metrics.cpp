// Metrics from SDL_ttf at the reference size, scaled.
#include "platform/sdl/sdl_font_metrics.h"

#include <SDL_ttf.h>

#include "platform/log.h"

namespace numerate::platform::sdl {

// Measures fonts for the text layout by reading SDL_ttf once at a fixed reference size and scaling
// the stored numbers to the size asked for. Every query goes through Get, which finds or creates
// the record of a file and face and remembers the last one, so repeated questions about one label
// need no map lookup. Glyph fills that record lazily, one code point at a time. A font that cannot
// be opened keeps its record with estimated proportions, so layout still works and the warning
// comes once.
SdlFontMetrics::Entry& SdlFontMetrics::Get(const FontAsset& font) const {
    if (lastEntry_ && lastAsset_ == &font && lastFace_ == font.faceIndex && lastPath_ == font.path)
        return *lastEntry_;
    auto key = std::make_pair(font.path, font.faceIndex);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        lastAsset_ = &font;
        lastPath_ = font.path;
        lastFace_ = font.faceIndex;
        lastEntry_ = &it->second;
        return it->second;
    }
    // Map nodes stay put when others are inserted, so lastEntry_ and returned references remain
    // valid as more fonts are added.
    Entry& e = fonts_[key];
    lastAsset_ = &font;
    lastPath_ = font.path;
    lastFace_ = font.faceIndex;
    lastEntry_ = &e;
    e.ascent = kReferenceSize * 0.8f;
    e.descent = kReferenceSize * 0.2f;
    e.lineSkip = kReferenceSize * 1.2f;
    if (!font.path.empty()) {
        e.font = faces_->At(font.path, font.faceIndex, kReferenceSize);
        if (!e.font) {
            Log::Warning("Font " + font.name + " cannot be opened from " + font.path + ": " +
                         TTF_GetError());
        } else {
            e.ascent = static_cast<float>(TTF_FontAscent(e.font));
            // TTF_FontDescent is negative below the baseline; the sign is turned so that descent
            // is a positive distance.
            e.descent = static_cast<float>(-TTF_FontDescent(e.font));
            e.lineSkip = static_cast<float>(TTF_FontLineSkip(e.font));
        }
    }
    return e;
}

bool SdlFontMetrics::HasGlyph(const FontAsset& font, char32_t cp) const {
    TTF_Font* f = Get(font).font;
    return f && TTF_GlyphIsProvided32(f, static_cast<Uint32>(cp));
}

GlyphMetrics SdlFontMetrics::Glyph(const FontAsset& font, char32_t cp, float size) const {
    Entry& e = Get(font);
    const float k = size / kReferenceSize;
    auto it = e.glyphs.find(cp);
    if (it == e.glyphs.end()) {
        GlyphMetrics m;
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = kReferenceSize / 2;
        // The face is fetched again, not taken from e.font, because it is shared and may have been
        // set to another size since; measuring it then would store wrong numbers for good.
        TTF_Font* f = e.font ? faces_->At(font.path, font.faceIndex, kReferenceSize) : nullptr;
        if (f && TTF_GlyphMetrics32(f, static_cast<Uint32>(cp), &minx, &maxx, &miny, &maxy,
                                    &advance) == 0) {
            m.advance = static_cast<float>(advance);
            m.min = {static_cast<float>(minx), static_cast<float>(miny)};
            m.max = {static_cast<float>(maxx), static_cast<float>(maxy)};
        } else {
            m.advance = kReferenceSize * 0.5f;
            m.min = {kReferenceSize * 0.05f, 0};
            m.max = {kReferenceSize * 0.45f, kReferenceSize * 0.7f};
        }
        it = e.glyphs.emplace(cp, m).first;
    }
    const GlyphMetrics& m = it->second;
    return {m.advance * k, m.min * k, m.max * k};
}

float SdlFontMetrics::Ascent(const FontAsset& font, float size) const {
    return Get(font).ascent * size / kReferenceSize;
}

float SdlFontMetrics::Descent(const FontAsset& font, float size) const {
    return Get(font).descent * size / kReferenceSize;
}

float SdlFontMetrics::LineHeight(const FontAsset& font, float size) const {
    return Get(font).lineSkip * size / kReferenceSize;
}

}  // namespace numerate::platform::sdl
