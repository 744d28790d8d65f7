// Glyphs rendered by SDL_ttf at the pixel size they are shown at (crisp at any window size),
// each kept as a coverage mask for the software path's own loops and, where a GPU renderer
// draws, also packed into texture pages by shelves, white so vertex colours tint them.
// One font object per face, shared with the layout's metrics, set to each size as needed.
// Memory is bounded: past a budget the glyphs used least recently are dropped; and a frame
// renders at most a few new glyphs, a glyph beyond them being drawn from the nearest size
// already made (a scale animation passes through a new size every frame, and a glyph costs
// tens of microseconds to render).
#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/sdl/font_faces.h"

namespace numerate::platform::sdl {

struct AtlasGlyph {
    SDL_Texture* texture = nullptr;  // with pages only
    SDL_FRect uv{};                  // normalized texture coordinates
    std::vector<uint8_t> mask;       // coverage, width x height, top row first
    int width = 0, height = 0;       // 0: the glyph has no ink (or could not be made)
    int pixelSize = 0;               // the size it was rendered at
    uint64_t lastUse = 0;            // frame of the last use
    bool ink() const { return width > 0 && height > 0; }
};

class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    // Bytes of masks kept for a canvas of kBudgetPixels pixels (540 x 960) or less; a larger
    // one keeps as many glyphs, each of more pixels (SetCanvasPixels).
    static constexpr size_t kMaskBudget = 4u << 20;
    static constexpr double kBudgetPixels = 540.0 * 960.0;
    static constexpr int kNewGlyphsPerFrame = 6;
    static constexpr int kMovingGlyphsPerFrame = 2;
    // Glyphs made ahead of their first use in one frame (none once the frame's drawing made
    // half its budget of new ones).
    static constexpr int kAheadGlyphsPerFrame = 6;

    // With `pages` false (the software path) no textures are made. Without `faces` the atlas
    // opens fonts of its own.
    explicit GlyphAtlas(SDL_Renderer* renderer, bool pages = true, FontFaces* faces = nullptr)
        : renderer_(renderer), pages_(pages), fonts_(faces ? faces : &ownFonts_) {}
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of a font file at a pixel size, rendered on first use (or, past this frame's
    // budget of new glyphs, the nearest size made so far when there is one).
    const AtlasGlyph& Get(const std::string& fontPath, int faceIndex, int pixelSize,
                          char32_t codePoint);
    // For a label in the middle of a scale animation, which passes through a new size every
    // frame: the glyph at its size when it is made, or when fewer than kMovingGlyphsPerFrame
    // new glyphs were made this frame; else the nearest size made that can stand in (up to
    // twice as large, drawn scaled down, or up to an eighth smaller); else as Get.
    const AtlasGlyph& GetMoving(const std::string& fontPath, int faceIndex, int pixelSize,
                                char32_t codePoint);
    // Makes the glyph ahead of its first use, if this frame's budget allows (or it is made
    // already); false when it does not. Its last use stays as it was. A glyph at a size a
    // label shows only in an animation (`atRest` false) has a budget of its own, of as many,
    // which leaves the next frame's budget for drawing as it was.
    bool Prepare(const std::string& fontPath, int faceIndex, int pixelSize, char32_t codePoint,
                 bool atRest = true);
    // The canvas's area in pixels: the budget grows with it, as every glyph does, so a window
    // of twice the size does not make its glyphs again each time a view opens.
    void SetCanvasPixels(double pixels);
    size_t maskBudget() const { return maskBudget_; }
    // Ends a frame: drops the least recently used glyphs past the budget.
    void EndFrame();
    // Drops every glyph and page (after the renderer lost its textures, or a resize).
    void Clear();
    size_t pageCount() const { return textures_.size(); }
    size_t glyphCount() const { return glyphs_.size(); }
    size_t maskBytes() const { return maskBytes_; }
    size_t fontCount() const { return fonts_->count(); }
    int newGlyphsThisFrame() const { return newThisFrame_; }
    // Glyphs made so far for drawing (not ahead of it), over the atlas's life.
    uint64_t madeForDrawing() const { return madeForDrawing_; }
    // Glyphs that Get drew at another size this frame, past the budget: that frame needs
    // drawing again.
    int standInsThisFrame() const { return standIns_; }

private:
    struct Page {
        SDL_Texture* texture = nullptr;
        int shelfY = 0, shelfH = 0, x = 0;
    };
    struct Face {
        std::string path;
        int face = 0;
    };
    // The number of a font's face among those asked for so far.
    uint32_t FontNumber(const std::string& path, int faceIndex);
    bool Pack(int w, int h, Page*& page, int& x, int& y);
    void Render(uint32_t fontNumber, int pixelSize, char32_t cp, AtlasGlyph& g);

    SDL_Renderer* renderer_;
    bool pages_;
    FontFaces ownFonts_;
    FontFaces* fonts_;
    std::vector<Page> textures_;
    // The faces asked for, numbered in order; the last one asked for is tried first.
    std::vector<Face> faces_;
    size_t lastFace_ = 0;
    // By font number, code point and size (ordered so that the sizes of one glyph are
    // neighbours): a key of one integer, and no copy of the font's path in each glyph.
    std::map<uint64_t, AtlasGlyph> glyphs_;
    // The glyphs found last, by a hash of their key: a frame's look-ups mostly ask for the
    // glyphs of the frame before, and a walk down the map misses the cache at every node.
    // Emptied whenever a glyph leaves the map.
    struct Recent {
        uint64_t key = ~uint64_t{0};  // no glyph's key: a size never fills its twelve bits
        AtlasGlyph* glyph = nullptr;
    };
    static constexpr int kRecentBits = 9;
    std::array<Recent, size_t{1} << kRecentBits> recent_{};
    Recent& RecentSlot(uint64_t key) {
        return recent_[(key * 0x9E3779B97F4A7C15ull) >> (64 - kRecentBits)];
    }
    void ForgetRecent() { recent_.fill(Recent{}); }
    size_t maskBytes_ = 0;
    size_t maskBudget_ = kMaskBudget;
    uint64_t frame_ = 1;
    int newThisFrame_ = 0;
    int aheadThisFrame_ = 0;
    int aheadMovingThisFrame_ = 0;
    int standIns_ = 0;
    uint64_t madeForDrawing_ = 0;
    AtlasGlyph none_;
};

}  // namespace numerate::platform::sdl
