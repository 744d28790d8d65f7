// Rendering glyphs into masks and atlas pages.
#include "platform/sdl/glyph_atlas.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cstdlib>

namespace numerate::platform::sdl {

GlyphAtlas::~GlyphAtlas() {
    Clear();
}

void GlyphAtlas::Clear() {
    for (Page& p : textures_)
        if (p.texture) SDL_DestroyTexture(p.texture);
    textures_.clear();
    glyphs_.clear();
    ForgetRecent();
    maskBytes_ = 0;
}

bool GlyphAtlas::Pack(int w, int h, Page*& page, int& x, int& y) {
    if (w > kPageSize || h > kPageSize) return false;
    // Only the last shelf of a page is open; it grows to its tallest glyph.
    for (Page& p : textures_) {
        if (p.x + w <= kPageSize && p.shelfY + std::max(p.shelfH, h) <= kPageSize) {
            x = p.x;
            y = p.shelfY;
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
            x = 0;
            y = next;
            page = &p;
            return true;
        }
    }
    Page fresh;
    fresh.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                      kPageSize, kPageSize);
    if (!fresh.texture) return false;
    SDL_SetTextureBlendMode(fresh.texture, SDL_BLENDMODE_BLEND);
#ifndef __EMSCRIPTEN__
    // A new texture's pixels are undefined: cleared a shelf's height at a time, so no
    // page-sized copy is made. (WebGL gives a new texture all zeros, transparent, and the
    // 4 MB of a clear held up a browser page's first frame; sampled nearest, a transparent
    // texel shows nothing whatever its colour.)
    std::vector<Uint32> clear(kPageSize * 64, 0x00FFFFFFu);
    for (int y0 = 0; y0 < kPageSize; y0 += 64) {
        SDL_Rect band{0, y0, kPageSize, std::min(64, kPageSize - y0)};
        SDL_UpdateTexture(fresh.texture, &band, clear.data(), kPageSize * 4);
    }
#endif
    fresh.shelfH = h;
    fresh.x = w + 1;
    textures_.push_back(fresh);
    page = &textures_.back();
    x = 0;
    y = 0;
    return true;
}

void GlyphAtlas::Render(uint32_t fontNumber, int pixelSize, char32_t cp, AtlasGlyph& g) {
    g.pixelSize = pixelSize;
    const Face& face = faces_[fontNumber];
    TTF_Font* font = fonts_->At(face.path, face.face, pixelSize);
    if (!font) return;
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, static_cast<Uint32>(cp), white);
    if (!rendered) return;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(rendered);
    if (!s) return;
    // The quad the layout makes is the glyph's ink box, so the bitmap is cropped to its ink.
    SDL_LockSurface(s);
    auto row = [&](int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
    };
    int x0 = s->w, y0 = s->h, x1 = -1, y1 = -1;
    for (int y = 0; y < s->h; ++y)
        for (int x = 0; x < s->w; ++x)
            if ((row(y)[x] >> 24) != 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0 && y1 >= y0) {
        const int w = x1 - x0 + 1, h = y1 - y0 + 1;
        g.width = w;
        g.height = h;
        g.mask.resize(static_cast<size_t>(w) * h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                g.mask[static_cast<size_t>(y) * w + x] =
                    static_cast<uint8_t>(row(y0 + y)[x0 + x] >> 24);
        maskBytes_ += g.mask.size();
        Page* page = nullptr;
        int px = 0, py = 0;
        if (pages_ && Pack(w, h, page, px, py)) {
            std::vector<Uint32> pixels(g.mask.size());
            for (size_t i = 0; i < pixels.size(); ++i)
                pixels[i] = (Uint32(g.mask[i]) << 24) | 0x00FFFFFFu;
            SDL_Rect dst{px, py, w, h};
            SDL_UpdateTexture(page->texture, &dst, pixels.data(), w * 4);
            const float inv = 1.0f / kPageSize;
            g.texture = page->texture;
            g.uv = {px * inv, py * inv, w * inv, h * inv};
        }
    }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
}

namespace {
// A glyph's key: its font's number, its code point and its pixel size, in that order of
// significance, so the sizes of one glyph are neighbours in the map.
uint64_t MakeKey(uint32_t font, char32_t cp, int size) {
    return (uint64_t(font) << 44) | (uint64_t(cp) << 12) | uint64_t(size);
}
int SizeOf(uint64_t key) {
    return static_cast<int>(key & 0xFFF);
}
bool SameGlyph(uint64_t a, uint64_t b) {
    return (a >> 12) == (b >> 12);
}
}  // namespace

uint32_t GlyphAtlas::FontNumber(const std::string& path, int faceIndex) {
    auto is = [&](size_t i) { return faces_[i].face == faceIndex && faces_[i].path == path; };
    if (lastFace_ < faces_.size() && is(lastFace_)) return static_cast<uint32_t>(lastFace_);
    for (size_t i = 0; i < faces_.size(); ++i)
        if (is(i)) {
            lastFace_ = i;
            return static_cast<uint32_t>(i);
        }
    faces_.push_back({path, faceIndex});
    lastFace_ = faces_.size() - 1;
    return static_cast<uint32_t>(lastFace_);
}

const AtlasGlyph& GlyphAtlas::Get(const std::string& fontPath, int faceIndex, int pixelSize,
                                  char32_t cp) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint32_t font = FontNumber(fontPath, faceIndex);
    const uint64_t key = MakeKey(font, cp, pixelSize);
    Recent& recent = RecentSlot(key);
    if (recent.key == key) {
        recent.glyph->lastUse = frame_;
        return *recent.glyph;
    }
    auto it = glyphs_.find(key);
    if (it == glyphs_.end() && newThisFrame_ >= kNewGlyphsPerFrame) {
        // Over this frame's budget: the nearest size made, if it is within a quarter.
        auto above = glyphs_.lower_bound(key);
        auto best = glyphs_.end();
        if (above != glyphs_.end() && SameGlyph(above->first, key)) best = above;
        if (above != glyphs_.begin()) {
            auto below = std::prev(above);
            if (SameGlyph(below->first, key) &&
                (best == glyphs_.end() ||
                 pixelSize - SizeOf(below->first) < SizeOf(best->first) - pixelSize))
                best = below;
        }
        if (best != glyphs_.end() && std::abs(SizeOf(best->first) - pixelSize) * 4 <= pixelSize) {
            best->second.lastUse = frame_;
            ++standIns_;
            return best->second;
        }
    }
    if (it != glyphs_.end()) {
        it->second.lastUse = frame_;
        recent = {key, &it->second};
        return it->second;
    }
    ++newThisFrame_;
    ++madeForDrawing_;
    AtlasGlyph& g = glyphs_[key];
    g.lastUse = frame_;
    Render(font, pixelSize, cp, g);
    recent = {key, &g};
    return g;
}

const AtlasGlyph& GlyphAtlas::GetMoving(const std::string& fontPath, int faceIndex, int pixelSize,
                                        char32_t cp) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint64_t key = MakeKey(FontNumber(fontPath, faceIndex), cp, pixelSize);
    if (Recent& recent = RecentSlot(key); recent.key == key) {  // made: drawn at its own size
        recent.glyph->lastUse = frame_;
        return *recent.glyph;
    }
    auto stand = glyphs_.end();
    auto above = glyphs_.lower_bound(key);  // the same size or the next larger
    const bool made = above != glyphs_.end() && above->first == key;
    // A glyph copied at its own size is cheaper to draw than one sampled from another size,
    // so the first few new sizes of a frame are made.
    if (!made && newThisFrame_ < kMovingGlyphsPerFrame)
        return Get(fontPath, faceIndex, pixelSize, cp);
    if (above != glyphs_.end() && SameGlyph(above->first, key) &&
        SizeOf(above->first) <= 2 * pixelSize)
        stand = above;
    else if (above != glyphs_.begin()) {
        auto below = std::prev(above);
        if (SameGlyph(below->first, key) && SizeOf(below->first) * 8 >= pixelSize * 7)
            stand = below;
    }
    if (stand == glyphs_.end()) return Get(fontPath, faceIndex, pixelSize, cp);
    stand->second.lastUse = frame_;
    return stand->second;
}

bool GlyphAtlas::Prepare(const std::string& fontPath, int faceIndex, int pixelSize, char32_t cp,
                         bool atRest) {
    pixelSize = std::clamp(pixelSize, 1, 512);
    const uint32_t font = FontNumber(fontPath, faceIndex);
    const uint64_t key = MakeKey(font, cp, pixelSize);
    if (RecentSlot(key).key == key || glyphs_.find(key) != glyphs_.end()) return true;
    if (!atRest) {
        if (aheadMovingThisFrame_ >= kAheadGlyphsPerFrame) return false;
        ++aheadMovingThisFrame_;
        AtlasGlyph& g = glyphs_[key];
        g.lastUse = 0;
        Render(font, pixelSize, cp, g);
        return true;
    }
    if (aheadThisFrame_ >= kAheadGlyphsPerFrame ||
        newThisFrame_ - aheadThisFrame_ >= kNewGlyphsPerFrame / 2)
        return false;
    ++aheadThisFrame_;
    ++newThisFrame_;
    AtlasGlyph& g = glyphs_[key];
    g.lastUse = 0;
    Render(font, pixelSize, cp, g);
    return true;
}

void GlyphAtlas::SetCanvasPixels(double pixels) {
    maskBudget_ = static_cast<size_t>(static_cast<double>(kMaskBudget) *
                                      std::max(1.0, pixels / kBudgetPixels));
}

void GlyphAtlas::EndFrame() {
    ++frame_;
    newThisFrame_ = 0;
    aheadThisFrame_ = 0;
    aheadMovingThisFrame_ = 0;
    standIns_ = 0;
    // Texture pages cannot give back a glyph's place: with pages, the whole atlas goes when
    // the masks outgrow the budget; without, the least recently used glyphs go until a
    // quarter of the budget is free.
    if (maskBytes_ <= maskBudget_) return;
    if (pages_) {
        Clear();
        return;
    }
    ForgetRecent();  // some of them go
    std::vector<std::pair<uint64_t, std::map<uint64_t, AtlasGlyph>::iterator>> byUse;
    byUse.reserve(glyphs_.size());
    for (auto i = glyphs_.begin(); i != glyphs_.end(); ++i) byUse.push_back({i->second.lastUse, i});
    std::sort(byUse.begin(), byUse.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [use, i] : byUse) {
        if (maskBytes_ <= maskBudget_ * 3 / 4 || use + 1 >= frame_)
            break;  // never what the last frame drew
        maskBytes_ -= i->second.mask.size();
        glyphs_.erase(i);
    }
}

}  // namespace numerate::platform::sdl
