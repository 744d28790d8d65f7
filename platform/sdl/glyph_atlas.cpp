// Rendering glyphs into atlas pages.
#include "platform/sdl/glyph_atlas.h"

#include <SDL_ttf.h>

#include <algorithm>

namespace numerate::platform::sdl {

GlyphAtlas::~GlyphAtlas() {
    Clear();
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
}

void GlyphAtlas::Clear() {
    for (Page& p : pages_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    pages_.clear();
    glyphs_.clear();
}

TTF_Font* GlyphAtlas::Font(const std::string& path, int faceIndex, int pixelSize) {
    auto key = std::make_tuple(path, faceIndex, pixelSize);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = path.empty() ? nullptr : TTF_OpenFontIndex(path.c_str(), pixelSize, faceIndex);
    if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    fonts_[key] = f;
    return f;
}

bool GlyphAtlas::Pack(int w, int h, Page*& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    // Only the last shelf of a page is open; it grows to its tallest glyph.
    for (Page& p : pages_) {
        if (p.x + w <= kPageSize && p.shelfY + std::max(p.shelfH, h) <= kPageSize) {
            x = p.x; y = p.shelfY;
            p.x += w + 1;
            p.shelfH = std::max(p.shelfH, h);
            page = &p;
            return true;
        }
        int next = p.shelfY + p.shelfH + 1;
        if (next + h <= kPageSize) {
            p.shelfY = next;
            p.shelfH = h;
            p.x = w + 1;
            x = 0; y = next;
            page = &p;
            return true;
        }
    }
    Page fresh;
    fresh.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, kPageSize, kPageSize);
    if (!fresh.texture) return false;
    SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
    std::vector<Uint32> clear(static_cast<size_t>(kPageSize) * kPageSize, 0x00FFFFFFu);
    SDL_UpdateTexture(fresh.texture, nullptr, clear.data(), kPageSize * 4);
    fresh.shelfH = h;
    fresh.x = w + 1;
    pages_.push_back(fresh);
    page = &pages_.back();
    x = 0; y = 0;
    return true;
}

const AtlasGlyph& GlyphAtlas::Get(const std::string& fontPath, int faceIndex, int pixelSize, char32_t cp) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    auto it = glyphs_.find(std::tuple<const std::string&, int, int, char32_t>(fontPath, faceIndex, pixelSize, cp));
    if (it != glyphs_.end()) return it->second;
    AtlasGlyph& g = glyphs_[std::make_tuple(fontPath, faceIndex, pixelSize, cp)];
    TTF_Font* font = Font(fontPath, faceIndex, pixelSize);
    if (!font) return g;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), white);
    if (!rendered) return g;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return g;
    // The quad the layout makes is the glyph's ink box, so the bitmap is cropped to its ink.
    SDL_LockSurface(s);
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y) {
        const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x)
            if ((row[x] >> 24) != 0) {
                x0 = std::min(x0, x); x1 = std::max(x1, x);
                y0 = std::min(y0, y); y1 = std::max(y1, y);
            }
    }
    if (x1 >= x0 && y1 >= y0) {
        int w = x1 - x0 + 1, h = y1 - y0 + 1;
        Page* page = nullptr;
        int px = 0, py = 0;
        if (Pack(w, h, page, px, py)) {
            std::vector<Uint32> pixels(static_cast<size_t>(w) * h);
            for (int y = 0; y < h; ++y) {
                const Uint32* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + (y0 + y) * s->pitch);
                for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y) * w + x] = (row[x0 + x] & 0xFF000000u) | 0x00FFFFFFu;
            }
            SDL_Rect dst{px, py, w, h};
            SDL_UpdateTexture(page->texture, &dst, pixels.data(), w * 4);
            const float inv = 1.0f / kPageSize;
            g.texture = page->texture;
            g.uv = {px * inv, py * inv, w * inv, h * inv};
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return g;
}

}  // namespace numerate::platform::sdl
