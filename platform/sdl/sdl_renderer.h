// Draws a frame's draw list with SDL_RenderGeometry: rectangles (rounded, filled, rings,
// radial fills) as triangles without texture, text as textured quads from the glyph atlas,
// batched per texture. The reference canvas is scaled to fit the target and letterboxed.
#pragma once

#include <SDL.h>

#include <utility>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/glyph_atlas.h"
#include "platform/sdl/pixel_loops.h"

namespace numerate::platform::sdl {

class SdlRenderer {
public:
    // With `surface` (the software renderer's own target, 32 bits a pixel) fills, shapes and
    // glyphs are written into it by the own pixel loops; SDL's renderer draws the rest. The
    // glyphs are rendered from `faces` (the backend's, shared with the layout's metrics), or
    // without it from fonts the atlas opens.
    explicit SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface = nullptr,
                         FontFaces* faces = nullptr);

    // Maps the canvas into a target of this many pixels.
    void SetTargetSize(int width, int height);
    float scale() const { return scale_; }
    SDL_FPoint ToPixels(Vec2 canvas) const {
        return {offsetX_ + canvas.x * scale_, offsetY_ + (kCanvasHeight - canvas.y) * scale_};
    }
    Vec2 ToCanvas(float px, float py) const {
        return {(px - offsetX_) / scale_, kCanvasHeight - (py - offsetY_) / scale_};
    }

    // Draws every item. With `region` (target pixels), draws only there: the items whose
    // canvas bounds (one per item, as BoundsOf gives) meet it, clipped to it.
    void Draw(const DrawList& list, const SDL_Rect* region = nullptr,
              const std::vector<Rect>* bounds = nullptr);
    // What an item can touch on the canvas: its rectangle, or for text its glyphs' extent.
    static Rect BoundsOf(const DrawItem& item);
    // A hash of what the item puts on the target, at whole pixels and 8-bit colours: two
    // frames whose items hash alike draw the same picture, however their floats moved.
    uint64_t PixelHash(const DrawItem& item) const;
    // Canvas rectangle -> target pixels, rounded outwards and grown by a pixel for soft edges.
    SDL_Rect ToPixelRect(const Rect& canvas) const;
    // The canvas in target pixels; drawing never leaves it.
    SDL_Rect CanvasPixels() const;
    GlyphAtlas& atlas() { return atlas_; }
    // Makes the glyphs of a layout shown at `scale` times its canvas size ahead of their
    // first use, within the atlas's budget for this frame; false when that ran out.
    bool PrepareText(const TextInfo& text, float scale);
    // After the last Draw of a frame.
    void EndFrame() { atlas_.EndFrame(); }
    bool ownLoops() const { return own_; }

private:
    // The pixels an item certainly writes over whatever lies under them (an opaque plain
    // rectangle filled by the own loops), before any clip; false for every other item.
    bool OpaquePixels(const DrawItem& item, SDL_Rect& px) const;
    // Whether the target pixels are all written over by the opaque rectangles that come
    // after item `index` outside any clip (one of them, or a stack of them each as wide).
    bool HiddenAfter(size_t index, const SDL_Rect& target) const;
    // An opaque plain rectangle (`px`, its pixels) filled only in the rows of the clip that
    // the opaque rectangles after it, each as wide, leave uncovered.
    void FillUncovered(size_t index, const DrawItem& item, const SDL_Rect& px);
    std::vector<std::pair<int, int>> rows_;  // covered rows, [from, to)
    void Flush();
    void BeginOwn();  // SDL's queued drawing reaches the surface before an own loop writes
    PixelClip CurrentClip() const;
    void FillOwn(const DrawItem& item, float x, float y, float w, float h, float cr, float ring,
                 SDL_Color colour);
    void Use(SDL_Texture* texture);
    void SetBlend(SDL_BlendMode mode);  // of untextured shapes; flushes the batch on a change
    void AddLine(const DrawItem& item);
    void AddRect(const DrawItem& item);
    void AddText(const DrawItem& item);
    void AddQuad(const SDL_FPoint p[4], const SDL_Color c[4], const SDL_FRect* uv);
    void AddPolygonFan(SDL_FPoint centre, const std::vector<SDL_FPoint>& ring, SDL_Color colour);
    void AddStrip(const std::vector<SDL_FPoint>& outer, const std::vector<SDL_FPoint>& inner,
                  SDL_Color colour);

    SDL_Renderer* renderer_;
    bool own_ = false;
    PixelBuffer pixels_;
    bool sdlPending_ = false;  // SDL drew since the last flush
    GlyphAtlas atlas_;
    SDL_Texture* texture_ = nullptr;
    SDL_BlendMode blend_ = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<SDL_Rect> clips_;
    struct Cover {
        size_t index;
        SDL_Rect px;
    };
    std::vector<Cover> covers_;  // a region's opaque rectangles outside clips, in list order
    SDL_Rect region_{};
    std::vector<SDL_FPoint> outer_, inner_;
    float scale_ = 0.5f, offsetX_ = 0, offsetY_ = 0;
    int width_ = 540, height_ = 960;
};

}  // namespace numerate::platform::sdl
