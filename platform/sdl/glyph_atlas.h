// Glyph atlases: glyphs rendered by SDL_ttf at the pixel size they are shown at (crisp at
// any window size), packed into textures by shelves, white so vertex colours tint them.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <SDL.h>

typedef struct _TTF_Font TTF_Font;

namespace numerate::platform::sdl {

struct AtlasGlyph {
    SDL_Texture* texture = nullptr;  // null: the glyph has no ink (or could not be made)
    SDL_FRect uv{};                  // normalized texture coordinates
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;

    explicit GlyphAtlas(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a font file at a pixel size, rendered and packed on first use.
    const AtlasGlyph& Get(const std::string& fontPath, int faceIndex, int pixelSize, char32_t codePoint);
    // Drops every page (after the renderer lost its textures, or to bound memory).
    void Clear();
    size_t pageCount() const { return pages_.size(); }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfH = 0, x = 0;
    };
    TTF_Font* Font(const std::string& path, int faceIndex, int pixelSize);
    bool Pack(int w, int h, Page*& page, int& x, int& y);

    SDL_Renderer* renderer_;
    std::vector<Page> pages_;
    std::map<std::tuple<std::string, int, int>, TTF_Font*> fonts_;
    // Looked up without a copy of the path (std::less<>), so a frame of cached glyphs
    // allocates nothing.
    std::map<std::tuple<std::string, int, int, char32_t>, AtlasGlyph, std::less<>> glyphs_;
};

}  // namespace numerate::platform::sdl
