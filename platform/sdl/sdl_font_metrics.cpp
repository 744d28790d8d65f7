// Metrics from SDL_ttf at the reference size, scaled.
#include "platform/sdl/sdl_font_metrics.h"

#include <SDL_ttf.h>

#include "platform/log.h"

namespace numerate::platform::sdl {

SdlFontMetrics::~SdlFontMetrics() {
    for (auto& [path, entry] : fonts_)
        if (entry.font) TTF_CloseFont(entry.font);
}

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
    Entry& e = fonts_[key];
    lastAsset_ = &font;
    lastPath_ = font.path;
    lastFace_ = font.faceIndex;
    lastEntry_ = &e;
    if (!font.path.empty()) {
        e.font = TTF_OpenFontIndex(font.path.c_str(), kReferenceSize, font.faceIndex);
        if (!e.font)
            Log::Warning("Font " + font.name + " cannot be opened from " + font.path + ": " +
                         TTF_GetError());
        else
            TTF_SetFontHinting(e.font, TTF_HINTING_LIGHT);
    }
    return e;
}

TTF_Font* SdlFontMetrics::Open(const FontAsset& font) const {
    return Get(font).font;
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
        if (e.font && TTF_GlyphMetrics32(e.font, static_cast<Uint32>(cp), &minx, &maxx, &miny,
                                         &maxy, &advance) == 0) {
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
    TTF_Font* f = Get(font).font;
    return (f ? TTF_FontAscent(f) : kReferenceSize * 0.8f) * size / kReferenceSize;
}

float SdlFontMetrics::Descent(const FontAsset& font, float size) const {
    TTF_Font* f = Get(font).font;
    return (f ? -TTF_FontDescent(f) : kReferenceSize * 0.2f) * size / kReferenceSize;
}

float SdlFontMetrics::LineHeight(const FontAsset& font, float size) const {
    TTF_Font* f = Get(font).font;
    return (f ? TTF_FontLineSkip(f) : kReferenceSize * 1.2f) * size / kReferenceSize;
}

}  // namespace numerate::platform::sdl
