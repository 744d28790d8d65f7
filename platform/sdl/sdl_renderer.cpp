// Geometry of rectangles and text quads.
#include "platform/sdl/sdl_renderer.h"

#include <algorithm>
#include <cmath>

#include "platform/rich_text.h"

namespace numerate::platform::sdl {
namespace {
constexpr float kPi = 3.14159265358979f;

// The quad's corners (bottom-left, top-left, top-right, bottom-right) form an upright box.
bool Upright(const SDL_FPoint p[4]) {
    auto same = [](float a, float b) { return std::abs(a - b) < 0.01f; };
    // The tolerance of a hundredth of a pixel absorbs rounding in the transform. The last two
    // tests are strict: with y growing downwards the bottom edge needs the larger y, so a label
    // mirrored or flipped by a negative scale, or squeezed to nothing, is not upright and AddText
    // draws it over its quad instead of copying its bitmap.
    return same(p[0].x, p[1].x) && same(p[2].x, p[3].x) && same(p[1].y, p[2].y) &&
           same(p[0].y, p[3].y) && p[2].x > p[1].x && p[0].y > p[1].y;
}

bool SameColour(const SDL_Color c[4]) {
    auto eq = [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    };
    return eq(c[0], c[1]) && eq(c[0], c[2]) && eq(c[0], c[3]);
}

SDL_Color ToSdl(Color c) {
    // Clamped before scaling, because a value beyond 1 would not fit the byte: 0.5 becomes 127.5
    // and rounds to 128, 1.2 becomes 255.
    auto q = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// Points around a rounded rectangle (pixels, y down), clockwise from the top centre.
// The pixels whose centres lie in the rectangle, as a rectangle of whole pixels. The
// software renderer truncates a rectangle's position and size each on its own, which would
// leave a column or row unpainted between two rectangles that meet at a fraction of a pixel.
SDL_FRect PixelAligned(float x, float y, float w, float h) {
    // The far edge is rounded from x + w, not from the rounded x plus a rounded w, so neighbours
    // agree on their shared edge. A rectangle from 0 to 10.4 ends at 10; the next, 5.3 wide from
    // 10.4, starts at 10 and ends at 16.
    const float x0 = std::round(x), y0 = std::round(y);
    return {x0, y0, std::round(x + w) - x0, std::round(y + h) - y0};
}

// Fills `out` with a closed outline: the top centre is both the first and the last point, because
// AddPolygonFan and AddStrip do not join the last point to the first. With y down, growing angles
// run clockwise, so the corners come top right, bottom right, bottom left, top left.
void RoundedOutline(float x, float y, float w, float h, float r, std::vector<SDL_FPoint>& out) {
    out.clear();
    r = std::clamp(r, 0.0f, std::min(w, h) / 2);
    // The number of steps per corner follows the radius: 30 pixels gives 10 steps, 6 pixels gives
    // the minimum of 4. With a radius of 0 each corner is a single point, and the outline has 6
    // points in all.
    const int seg = r > 0 ? std::clamp(static_cast<int>(r / 3), 4, 16) : 0;
    struct Corner {
        float cx, cy, a0;
    } corners[4] = {{x + w - r, y + r, -kPi / 2},
                    {x + w - r, y + h - r, 0},
                    {x + r, y + h - r, kPi / 2},
                    {x + r, y + r, kPi}};
    out.push_back({x + w / 2, y});
    for (const Corner& c : corners) {
        if (seg == 0) {  // a sharp corner
            // The start angle tells which corner this is: kPi and kPi / 2 are the two on the left,
            // -kPi / 2 and kPi the two at the top. The exact comparison holds because the table
            // above is built from the same constants.
            out.push_back({c.a0 == kPi || c.a0 == kPi / 2 ? x : x + w,
                           c.a0 == -kPi / 2 || c.a0 == kPi ? y : y + h});
            continue;
        }
        for (int i = 0; i <= seg; ++i) {
            float a = c.a0 + (kPi / 2) * i / seg;
            out.push_back({c.cx + std::cos(a) * r, c.cy + std::sin(a) * r});
        }
    }
    out.push_back({x + w / 2, y});
}
}  // namespace

namespace {
// Whether the own loops can write straight into the surface: 32-bit pixels, no locking needed, and
// each colour channel a whole byte on a byte boundary, such as mask 0xFF0000 with shift 16. A
// format without alpha is accepted; no surface at all means drawing through SDL.
bool OwnLoopsFit(const SDL_Surface* s) {
    if (!s || s->format->BytesPerPixel != 4 || SDL_MUSTLOCK(s)) return false;
    const SDL_PixelFormat* f = s->format;
    auto byte = [](Uint32 mask, Uint8 shift) { return shift % 8 == 0 && mask == (0xFFu << shift); };
    return byte(f->Rmask, f->Rshift) && byte(f->Gmask, f->Gshift) && byte(f->Bmask, f->Bshift) &&
           (f->Amask == 0 || byte(f->Amask, f->Ashift));
}
}  // namespace

// `own_` decides the drawing path for the renderer's whole life, and the atlas is built from it.
// Members are initialised in the order of their declaration, so `own_` has to stay declared before
// `atlas_` in the class.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface, FontFaces* faces)
    : renderer_(renderer), own_(OwnLoopsFit(surface)), atlas_(renderer, !own_, faces) {
    if (!own_) return;
    // A bare pointer into the surface, which this class does not own: the surface and its pixel
    // memory must stay in place for as long as this renderer draws.
    pixels_.pixels = static_cast<uint32_t*>(surface->pixels);
    // SDL gives the pitch in bytes while the loops step in 32-bit pixels: 2160 bytes a row are 540
    // pixels, padding included.
    pixels_.pitch = surface->pitch / 4;
    pixels_.width = surface->w;
    pixels_.height = surface->h;
    pixels_.rShift = surface->format->Rshift;
    pixels_.gShift = surface->format->Gshift;
    pixels_.bShift = surface->format->Bshift;
    pixels_.aMask = surface->format->Amask;
}

// Has to run before any own loop writes to the surface. Shapes still in the batch or in SDL's
// command queue were drawn earlier and must lie underneath; left waiting, they would be painted
// over the new pixels. `sdlPending_` spares SDL's flush when nothing was handed to it since the
// last one, which matters as AddText calls this for every glyph.
void SdlRenderer::BeginOwn() {
    Flush();
    if (sdlPending_) SDL_RenderFlush(renderer_);
    sdlPending_ = false;
}

// The top of the stack is enough, because Draw cuts each clip to the one around it before pushing
// it. The result holds edges, not a size, with the right and bottom ones exclusive: a clip at 10,
// 20 of 100 by 50 becomes 10, 20, 110, 70.
PixelClip SdlRenderer::CurrentClip() const {
    const SDL_Rect& c = clips_.empty() ? region_ : clips_.back();
    return {c.x, c.y, c.x + c.w, c.y + c.h};
}

// Fills and rounded shapes written by the own loops: plain rectangles on whole pixels as
// SDL fills them, rounded ones with anti-aliased corners on whole-pixel edges.
void SdlRenderer::FillOwn(const DrawItem&, float x, float y, float w, float h, float cr, float ring,
                          SDL_Color colour) {
    BeginOwn();
    const SDL_FRect r = PixelAligned(x, y, w, h);
    const Rgba c{colour.r, colour.g, colour.b, colour.a};
    // A radius up to half a pixel counts as a sharp corner, and a ring of 0 means a filled shape.
    // OpaquePixels applies the same limits and has to change together with them. The casts lose
    // nothing, since PixelAligned returned whole numbers.
    if (cr <= 0.5f && ring <= 0) {
        FillRect(pixels_, CurrentClip(), static_cast<int>(r.x), static_cast<int>(r.y),
                 static_cast<int>(r.x + r.w), static_cast<int>(r.y + r.h), c);
        return;
    }
    FillRoundedRect(pixels_, CurrentClip(), r.x, r.y, r.w, r.h, cr, ring, c);
}

// Sets the mapping from canvas to pixels that ToPixels and the sizes in this file rest on. The
// smaller of the two ratios makes the whole canvas fit; what is left over on the other axis is
// split evenly into two bands. Sizes below 1 are raised to 1, so a collapsed window still gives a
// scale above zero.
void SdlRenderer::SetTargetSize(int width, int height) {
    width_ = std::max(1, width);
    height_ = std::max(1, height);
    scale_ = std::min(width_ / kCanvasWidth, height_ / kCanvasHeight);
    offsetX_ = (width_ - kCanvasWidth * scale_) / 2;
    offsetY_ = (height_ - kCanvasHeight * scale_) / 2;
    atlas_.SetCanvasPixels(static_cast<double>(kCanvasWidth * scale_) * (kCanvasHeight * scale_));
}

void SdlRenderer::Use(SDL_Texture* texture) {
    // One SDL_RenderGeometry call takes one texture, so the batch ends where the texture changes.
    // Flush reads `texture_`, so it must come before the assignment, or the waiting triangles
    // would be drawn with the new texture.
    if (texture != texture_) Flush();
    texture_ = texture;
}

// Opaque shapes are written, not blended: the software renderer blends pixel by pixel even at
// full alpha, which made the rectangles most of a frame's cost.
void SdlRenderer::SetBlend(SDL_BlendMode mode) {
    // The early return relies on `blend_` matching SDL's own state, which is why Draw sets both by
    // hand at its start. The waiting triangles are flushed before the switch because they were
    // meant for the old mode.
    if (mode == blend_) return;
    Flush();
    blend_ = mode;
    SDL_SetRenderDrawBlendMode(renderer_, mode);
}

// Hands the batched triangles to SDL in one call and empties the batch. It must run before
// anything that bypasses the batch or changes state the batch depends on: a direct fill or copy, a
// new texture, blend mode or clip. With an empty batch it does nothing.
void SdlRenderer::Flush() {
    if (!indices_.empty()) sdlPending_ = true;
    if (!indices_.empty())
        SDL_RenderGeometry(renderer_, texture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
    vertices_.clear();
    indices_.clear();
}

void SdlRenderer::AddQuad(const SDL_FPoint p[4], const SDL_Color c[4], const SDL_FRect* uv) {
    // Indices count from the start of the batch, so they are offset by what is already there: with
    // 8 vertices waiting, this quad's triangles are 8, 9, 10 and 8, 10, 11. The corners must come
    // in the order Upright expects.
    const int base = static_cast<int>(vertices_.size());
    SDL_FPoint t[4] = {
        {0, 1}, {0, 0}, {1, 0}, {1, 1}};  // bottom-left, top-left, top-right, bottom-right
    for (int i = 0; i < 4; ++i) {
        SDL_FPoint tc =
            uv ? SDL_FPoint{uv->x + t[i].x * uv->w, uv->y + t[i].y * uv->h} : SDL_FPoint{0, 0};
        vertices_.push_back({p[i], c[i], tc});
    }
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
}

// Draws one triangle from the centre to each pair of neighbouring ring points: 5 points make 4
// triangles. The last point is not joined to the first, which lets the same method draw an open
// arc; a closed shape has to repeat its first point.
void SdlRenderer::AddPolygonFan(SDL_FPoint centre, const std::vector<SDL_FPoint>& ring,
                                SDL_Color colour) {
    const int base = static_cast<int>(vertices_.size());
    vertices_.push_back({centre, colour, {0, 0}});
    for (const SDL_FPoint& p : ring) vertices_.push_back({p, colour, {0, 0}});
    for (int i = 0; i + 1 < static_cast<int>(ring.size()); ++i) {
        indices_.push_back(base);
        indices_.push_back(base + 1 + i);
        indices_.push_back(base + 2 + i);
    }
}

// Fills the band between two outlines, pairing their points by index, so point i of both should
// lie at the same place along the shape.
void SdlRenderer::AddStrip(const std::vector<SDL_FPoint>& outer,
                           const std::vector<SDL_FPoint>& inner, SDL_Color colour) {
    const int base = static_cast<int>(vertices_.size());
    const int n = static_cast<int>(std::min(outer.size(), inner.size()));
    for (int i = 0; i < n; ++i) {
        vertices_.push_back({outer[i], colour, {0, 0}});
        vertices_.push_back({inner[i], colour, {0, 0}});
    }
    for (int i = 0; i + 1 < n; ++i) {
        // Outer and inner points alternate, so a segment owns the four vertices from `a`: outer i,
        // inner i, outer i + 1, inner i + 1. Its two triangles, 0 1 2 and 1 3 2, share the
        // diagonal between the second and the third.
        int a = base + 2 * i;
        for (int k : {0, 1, 2, 1, 3, 2}) indices_.push_back(a + k);
    }
}

void SdlRenderer::AddRect(const DrawItem& item) {
    Use(nullptr);
    Rect r = item.rect;
    // The canvas has y upwards and pixels have it downwards, so the top left corner in pixels
    // comes from the rectangle's upper edge, y + h.
    SDL_FPoint tl = ToPixels({r.x, r.y + r.h});
    float x = tl.x, y = tl.y, w = r.w * scale_, h = r.h * scale_;
    const SDL_Color colour = ToSdl(item.color);
    SetBlend(colour.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    float fill = item.fillAmount;
    // The left edge stays and the right one moves: a bar 200 wide at 0.25 is drawn 50 wide. For
    // the vertical fill the bottom stays: y 100 and height 200 at 0.25 become y 250 and height 50,
    // still ending at 300.
    if (item.fill == FillMethod::Horizontal) w *= fill;
    if (item.fill == FillMethod::Vertical) {  // from the bottom up
        y += h * (1 - fill);
        h *= fill;
    }
    if (w <= 0 || h <= 0) return;
    const float cr = item.cornerRadius * scale_;
    const float ring = item.ringThickness * scale_;

    // Handled before the own loops are considered, so a radial fill goes through SDL's triangles
    // on both paths; the BeginOwn of a later item keeps the order right.
    if (item.fill == FillMethod::Radial360) {
        // An arc of an ellipse from the top, clockwise (or not), over fill x 360 degrees.
        const int seg = std::max(8, static_cast<int>(96 * fill));
        const float cx = x + w / 2, cy = y + h / 2, rx = w / 2, ry = h / 2;
        outer_.clear();
        inner_.clear();
        for (int i = 0; i <= seg; ++i) {
            // -kPi / 2 points to the top, and as y grows downwards a growing angle turns clockwise
            // on the screen.
            float a = -kPi / 2 + (item.fillClockwise ? 1 : -1) * 2 * kPi * fill * i / seg;
            outer_.push_back({cx + std::cos(a) * rx, cy + std::sin(a) * ry});
            if (ring > 0)
                inner_.push_back({cx + std::cos(a) * (rx - ring), cy + std::sin(a) * (ry - ring)});
        }
        if (ring > 0)
            AddStrip(outer_, inner_, colour);
        else
            AddPolygonFan({cx, cy}, outer_, colour);
        return;
    }
    if (own_) {
        FillOwn(item, x, y, w, h, cr, ring, colour);
        return;
    }
    if (cr <= 0.5f && ring <= 0) {
        // A plain rectangle: the renderer's own fill is much cheaper than two triangles on
        // a software target.
        Flush();
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        SDL_FRect pixels = PixelAligned(x, y, w, h);
        SDL_RenderFillRectF(renderer_, &pixels);
        sdlPending_ = true;
        return;
    }
    if (ring <= 0) {
        // A rounded rectangle as three plain rectangles and four corner fans: a fan around
        // the centre would make every triangle span half the rectangle, which a software
        // rasterizer pays for pixel by pixel.
        const float radius = std::clamp(cr, 0.0f, std::min(w, h) / 2);
        // The bands below go to SDL directly, past the batch, so whatever the batch still holds
        // must be drawn first to stay underneath.
        Flush();
        SDL_SetRenderDrawColor(renderer_, colour.r, colour.g, colour.b, colour.a);
        // Every edge on a whole pixel, the fans' centres on the bands' corners, so that bands
        // and fans meet without a gap or an overlap (an overlap would show twice under alpha).
        const float x0 = std::round(x), x1 = std::round(x + radius),
                    x2 = std::round(x + w - radius), x3 = std::round(x + w);
        const float y0 = std::round(y), y1 = std::round(y + radius),
                    y2 = std::round(y + h - radius), y3 = std::round(y + h);
        // The middle band takes the full height between the corners, the other two the sides
        // between the upper and lower corner. For x 10, width 100 and radius 20 the columns are
        // 10, 30, 90 and 110. A band can be empty when the radius reaches half a side, and is
        // skipped then.
        SDL_FRect bands[3] = {
            {x1, y0, x2 - x1, y3 - y0}, {x0, y1, x1 - x0, y2 - y1}, {x2, y1, x3 - x2, y2 - y1}};
        for (const SDL_FRect& b : bands)
            if (b.w > 0 && b.h > 0) SDL_RenderFillRectF(renderer_, &b);
        sdlPending_ = true;
        const int seg = std::clamp(static_cast<int>(radius / 3), 3, 12);
        // The centres run top right, bottom right, bottom left, top left, in step with the start
        // angle below, which advances a quarter turn from the top for each k. Reordering one
        // without the other would turn the corners the wrong way.
        const SDL_FPoint centres[4] = {{x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}};
        for (int k = 0; k < 4; ++k) {
            outer_.clear();
            const float a0 = -kPi / 2 + k * kPi / 2;
            for (int i = 0; i <= seg; ++i) {
                float a = a0 + (kPi / 2) * i / seg;
                outer_.push_back(
                    {centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
            }
            AddPolygonFan(centres[k], outer_, colour);
        }
        return;
    }
    RoundedOutline(x, y, w, h, cr, outer_);
    if (ring > 0) {
        // The inner outline is moved in by the ring on every side and its radius shrinks by the
        // same amount, which keeps the band equally thick round the corners: radius 20 with a ring
        // of 4 leaves 16 inside.
        RoundedOutline(x + ring, y + ring, w - 2 * ring, h - 2 * ring, std::max(0.0f, cr - ring),
                       inner_);
        if (inner_.size() == outer_.size()) {
            AddStrip(outer_, inner_, colour);
            return;
        }
    }
    AddPolygonFan({x + w / 2, y + h / 2}, outer_, colour);
}

// Asks the atlas ahead of time for the glyphs AddText will want at this scale. It stops with false
// at the first one that Prepare turns down, and a later call walks the text again from its start;
// true means that none was turned down.
bool SdlRenderer::PrepareText(const TextInfo& info, float scale) {
    for (const MeshInfo& mesh : info.meshInfo) {
        if (!mesh.font) continue;
        for (const QuadGlyph& g : mesh.glyphs) {
            // The size must agree with AddText's or another bitmap would be prepared than the one
            // drawn: a glyph of 36 at `scale_` 0.75 and scale 1.2 is 32.4 and becomes 32. Sizes
            // below 1 are passed over in both places.
            const int px = static_cast<int>(
                std::lround(g.pixelSize * scale_ * scale));  // as AddText rounds it
            if (px >= 1 && !atlas_.Prepare(mesh.font->path, mesh.font->faceIndex, px, g.codePoint,
                                           scale == 1.0f))
                return false;
        }
    }
    return true;
}

// Draws a label glyph by glyph: corners to pixels, bitmap from the atlas, then the cheapest way
// that fits. An upright glyph of one colour is copied; a tilted or shaded one is sampled over its
// quad. Underlines follow the glyphs and so lie on top of them.
void SdlRenderer::AddText(const DrawItem& item) {
    const TextInfo& info = *item.text;
    const Transform2D& t = item.transform;
    const float pxScale = scale_ * std::abs(t.scale.y);
    // Scaled away from its size at rest: in a scale animation, drawn from a size made before.
    const bool moving = std::abs(std::abs(t.scale.y) - 1.0f) > 0.005f;
    auto toPx = [&](const Vec3& v) { return ToPixels(t.Apply({v.x, v.y})); };
    auto tint = [&](Color32 c) {
        // The item's alpha multiplies the vertex's own: 200 at 0.5 gives 100. PixelHash works it
        // out the same way, so that a fade counts as a change.
        return SDL_Color{c.r, c.g, c.b,
                         static_cast<Uint8>(std::lround(c.a * std::clamp(item.alpha, 0.0f, 1.0f)))};
    };
    for (const MeshInfo& mesh : info.meshInfo) {
        if (!mesh.font) continue;
        for (int q = 0; q < mesh.QuadCount(); ++q) {
            const QuadGlyph& g = mesh.glyphs[q];
            const int px = static_cast<int>(std::lround(g.pixelSize * pxScale));
            if (px < 1) continue;
            const AtlasGlyph& ag =
                moving ? atlas_.GetMoving(mesh.font->path, mesh.font->faceIndex, px, g.codePoint)
                       : atlas_.Get(mesh.font->path, mesh.font->faceIndex, px, g.codePoint);
            // A glyph with no ink has nothing to draw.
            if (!ag.ink()) continue;
            SDL_FPoint p[4];
            SDL_Color c[4];
            for (int i = 0; i < 4; ++i) {
                p[i] = toPx(mesh.vertices[4 * q + i]);
                c[i] = tint(mesh.colors32[4 * q + i]);
            }
            const bool upright = Upright(p), oneColour = SameColour(c);
            // These sizes are taken from the top and left edges alone, so they describe the box
            // just when the quad is upright; `unscaled` tests that first.
            const float boxW = p[2].x - p[1].x, boxH = p[0].y - p[1].y;
            // Within a pixel or two of its bitmap an upright glyph is copied unscaled, centred.
            const bool unscaled =
                upright && std::abs(boxW - ag.width) <= 2.0f && std::abs(boxH - ag.height) <= 2.0f;
            if (own_) {
                BeginOwn();
                const Mask mask{ag.mask.data(), ag.width, ag.height};
                if (unscaled && oneColour) {
                    // Centring splits the difference between box and bitmap over both sides, then
                    // snaps to whole pixels so that the copy stays sharp: a box at 100.3, 18.6
                    // wide, with a bitmap 20 wide starts at 99.6, so at 100.
                    BlendMask(pixels_, CurrentClip(),
                              static_cast<int>(std::round(p[1].x + (boxW - ag.width) / 2)),
                              static_cast<int>(std::round(p[1].y + (boxH - ag.height) / 2)), mask,
                              {c[0].r, c[0].g, c[0].b, c[0].a});
                } else {  // tilted, scaled or shaded: sampled smoothly over its quad
                    const float quad[4][2] = {
                        {p[0].x, p[0].y}, {p[1].x, p[1].y}, {p[2].x, p[2].y}, {p[3].x, p[3].y}};
                    const Rgba colours[4] = {{c[0].r, c[0].g, c[0].b, c[0].a},
                                             {c[1].r, c[1].g, c[1].b, c[1].a},
                                             {c[2].r, c[2].g, c[2].b, c[2].a},
                                             {c[3].r, c[3].g, c[3].b, c[3].a}};
                    BlendMaskQuad(pixels_, CurrentClip(), quad, mask, colours);
                }
                continue;
            }
            if (!ag.texture) continue;
            if (upright && oneColour) {
                // An upright glyph of one colour is a plain copy of its bitmap, far cheaper than
                // two textured triangles on a software target; tilted or shaded glyphs use them.
                Flush();
                SDL_SetTextureColorMod(ag.texture, c[0].r, c[0].g, c[0].b);
                SDL_SetTextureAlphaMod(ag.texture, c[0].a);
                // The atlas gives the glyph's place as a fraction of the page. Rounding brings
                // back the whole pixel, where truncation could land one short after the float
                // arithmetic.
                SDL_Rect src{static_cast<int>(std::lround(ag.uv.x * GlyphAtlas::kPageSize)),
                             static_cast<int>(std::lround(ag.uv.y * GlyphAtlas::kPageSize)),
                             ag.width, ag.height};
                SDL_FRect dst{p[1].x, p[1].y, boxW, boxH};
                if (unscaled) {
                    dst.x = std::round(dst.x + (dst.w - src.w) / 2);
                    dst.y = std::round(dst.y + (dst.h - src.h) / 2);
                    dst.w = static_cast<float>(src.w);
                    dst.h = static_cast<float>(src.h);
                }
                SDL_RenderCopyF(renderer_, ag.texture, &src, &dst);
                sdlPending_ = true;
                // The tint belongs to the texture, which glyphs of other colours share, so it is
                // put back to neutral after the copy.
                SDL_SetTextureColorMod(ag.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(ag.texture, 255);
                continue;
            }
            // Tilted and shaded glyphs are batched: neighbours from the same atlas page go out in
            // one call.
            Use(ag.texture);
            AddQuad(p, c, &ag.uv);
        }
    }
    if (!info.underlines.empty()) {
        Use(nullptr);
        // An opaque rectangle before this label may have left blending off, and an underline can
        // be translucent.
        SetBlend(SDL_BLENDMODE_BLEND);
        for (const UnderlineInfo& u : info.underlines) {
            SDL_FPoint p[4];
            SDL_Color c[4];
            for (int i = 0; i < 4; ++i) {
                p[i] = toPx(u.vertices[i]);
                c[i] = tint(u.color);
            }
            AddQuad(p, c, nullptr);
        }
    }
}

void SdlRenderer::AddLine(const DrawItem& item) {
    Use(nullptr);
    const SDL_FPoint a = ToPixels(item.from), b = ToPixels(item.to);
    const float half = item.lineWidth * scale_ / 2;
    const SDL_Color colour = ToSdl(item.color);
    // A line without width or fully transparent leaves no mark, so it ends here before anything is
    // flushed.
    if (half <= 0 || colour.a == 0) return;
    if (own_) {
        BeginOwn();
        FillCapsule(pixels_, CurrentClip(), a.x, a.y, b.x, b.y, half,
                    {colour.r, colour.g, colour.b, colour.a});
        return;
    }
    // The round caps of the own loops: a quad along the segment and a half disc at each end,
    // fanned around the end itself, so that the pieces meet edge to edge without an overlap
    // (which would show twice under alpha) and no triangle spans the whole line.
    float dx = b.x - a.x, dy = b.y - a.y;
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length > 0)
        dx /= length, dy /= length;
    else
        dx = 1, dy = 0;
    // The normal is already scaled to half the width: for a line from 0, 0 to 10, 0 with half 3 it
    // is 0, 3, and the quad reaches from y -3 to 3.
    const float nx = -dy * half, ny = dx * half;
    SetBlend(SDL_BLENDMODE_BLEND);
    const SDL_FPoint p[4] = {
        {a.x + nx, a.y + ny}, {a.x - nx, a.y - ny}, {b.x - nx, b.y - ny}, {b.x + nx, b.y + ny}};
    const SDL_Color c[4] = {colour, colour, colour, colour};
    if (length > 0) AddQuad(p, c, nullptr);
    const int seg = std::clamp(static_cast<int>(half), 4, 16);
    for (int end = 0; end < 2; ++end) {
        // From the side of +normal round the outside of the end to the side of -normal.
        const SDL_FPoint centre = end ? b : a;
        const float sign = end ? 1.0f : -1.0f;  // the outward direction along the line
        outer_.clear();
        for (int i = 0; i <= seg; ++i) {
            const float t = kPi * i / seg, cs = std::cos(t), sn = std::sin(t);
            // At the start the arc runs from +normal, round behind the line, to -normal; at the
            // far end the sides are swapped, so it goes from -normal round to +normal. Together
            // the two trace the outline in one direction.
            const float side = end ? -cs : cs;
            outer_.push_back({centre.x + side * nx + sign * sn * dx * half,
                              centre.y + side * ny + sign * sn * dy * half});
        }
        AddPolygonFan(centre, outer_, colour);
    }
}

// Bounds in canvas units. Text is measured from its transformed vertices, so a tilted or enlarged
// label is covered. Other kinds return their `rect` as it is, so a line's `rect` has to cover its
// whole stroke when these bounds are given to Draw, which skips what lies outside.
Rect SdlRenderer::BoundsOf(const DrawItem& item) {
    if (item.kind != DrawItem::Kind::Text || !item.text) return item.rect;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto grow = [&](const Vec3& v) {
        Vec2 p = item.transform.Apply({v.x, v.y});
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    for (const MeshInfo& m : item.text->meshInfo)
        for (const Vec3& v : m.vertices) grow(v);
    for (const UnderlineInfo& u : item.text->underlines)
        for (const Vec3& v : u.vertices) grow(v);
    // No vertex was seen, as with an empty label: the starting values are still crossed, and the
    // answer is an empty rectangle at the item's own position.
    if (x1 < x0) return {item.rect.x, item.rect.y, 0, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace {
// The multiplication after each step makes the order of the values count, so swapping two of them
// gives another hash.
void Mix(uint64_t& h, uint64_t v) {
    h = (h ^ v) * 1099511628211ull;
}
// To the nearest whole pixel with a plain conversion (std::lround is a library call and
// was a seventh of a frame that draws nothing).
void MixPx(uint64_t& h, float v) {
    // Adding half towards the sign and then truncating rounds both ways: 2.4 gives 2, 2.5 gives 3,
    // -2.5 gives -3. The step through a signed integer keeps negative positions well defined,
    // since converting a negative float straight to unsigned is not.
    Mix(h, static_cast<uint64_t>(static_cast<int64_t>(v >= 0 ? v + 0.5f : v - 0.5f)));
}
void MixColour(uint64_t& h, SDL_Color c) {
    Mix(h, (uint64_t(c.r) << 24) | (uint64_t(c.g) << 16) | (uint64_t(c.b) << 8) | c.a);
}
}  // namespace

// A fingerprint of how an item lands on the target, for telling whether it changed between two
// frames. Positions are taken in pixels, so a new scale or offset changes it as well, while a
// shift that rounds to the same pixel does not: 10.2 and 10.4 are both 10.
uint64_t SdlRenderer::PixelHash(const DrawItem& item) const {
    uint64_t h = 1469598103934665603ull;
    Mix(h, static_cast<uint64_t>(item.kind));
    if (item.kind != DrawItem::Kind::Text || !item.text) {
        SDL_FPoint a = ToPixels({item.rect.x, item.rect.y + item.rect.h});
        MixPx(h, a.x);
        MixPx(h, a.y);
        MixPx(h, item.rect.w * scale_);
        MixPx(h, item.rect.h * scale_);
        if (item.kind == DrawItem::Kind::Rect) {
            MixColour(h, ToSdl(item.color));
            MixPx(h, item.cornerRadius * scale_);
            MixPx(h, item.ringThickness * scale_);
            Mix(h, static_cast<uint64_t>(item.fill));
            // In thousandths, because rounding the fraction itself would leave just 0 and 1: 0.25
            // is mixed in as 250.
            MixPx(h, item.fillAmount * 1000);
            Mix(h, item.fillClockwise);
        }
        if (item.kind == DrawItem::Kind::Line) {
            const SDL_FPoint from = ToPixels(item.from), to = ToPixels(item.to);
            // AddLine does not snap its ends to whole pixels, so a smaller move can show.
            // Sixteenths catch it: 10.0 and 10.25 become 160 and 164.
            MixPx(h, from.x * 16);
            MixPx(h, from.y * 16);
            MixPx(h, to.x * 16);
            MixPx(h, to.y * 16);
            MixPx(h, item.lineWidth * scale_ * 16);
            MixColour(h, ToSdl(item.color));
        }
        return h;
    }
    const Transform2D& t = item.transform;
    const float pxScale = scale_ * std::abs(t.scale.y);
    const float alpha = std::clamp(item.alpha, 0.0f, 1.0f);
    // The label and the fonts enter by address, so hashes can be compared within one run of the
    // program but not stored for another.
    Mix(h, reinterpret_cast<uintptr_t>(item.label));
    for (const MeshInfo& mesh : item.text->meshInfo) {
        Mix(h, reinterpret_cast<uintptr_t>(mesh.font));
        for (int q = 0; q < mesh.QuadCount(); ++q) {
            Mix(h, mesh.glyphs[q].codePoint);
            MixPx(h, mesh.glyphs[q].pixelSize * pxScale);
            for (int i = 0; i < 4; ++i) {
                SDL_FPoint p =
                    ToPixels(t.Apply({mesh.vertices[4 * q + i].x, mesh.vertices[4 * q + i].y}));
                MixPx(h, p.x);
                MixPx(h, p.y);
                const Color32 c = mesh.colors32[4 * q + i];
                MixColour(h, {c.r, c.g, c.b, static_cast<Uint8>(std::lround(c.a * alpha))});
            }
        }
    }
    for (const UnderlineInfo& u : item.text->underlines)
        for (const Vec3& v : u.vertices) {
            SDL_FPoint p = ToPixels(t.Apply({v.x, v.y}));
            MixPx(h, p.x);
            MixPx(h, p.y);
        }
    return h;
}

SDL_Rect SdlRenderer::ToPixelRect(const Rect& r) const {
    SDL_FPoint a = ToPixels({r.x, r.y + r.h});
    int x0 = static_cast<int>(std::floor(a.x)) - 1, y0 = static_cast<int>(std::floor(a.y)) - 1;
    int x1 = static_cast<int>(std::ceil(a.x + r.w * scale_)) + 1,
        y1 = static_cast<int>(std::ceil(a.y + r.h * scale_)) + 1;
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width_);
    y1 = std::min(y1, height_);
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

namespace {
// Edges are exclusive, so rectangles that merely touch do not meet: columns 0 to 10 and 10 to 20
// share no pixel.
bool Meets(const SDL_Rect& a, const SDL_Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}
SDL_Rect Intersect(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    // Without an overlap the size is set to 0 explicitly, as Draw tests for that to leave out
    // everything under an empty clip.
    if (!SDL_IntersectRect(&a, &b, &r)) return {a.x, a.y, 0, 0};
    return r;
}
}  // namespace

// Both edges are rounded and the size is their difference, so the canvas and the bands beside it
// share the same pixel border.
SDL_Rect SdlRenderer::CanvasPixels() const {
    const int x0 = static_cast<int>(std::lround(offsetX_)),
              y0 = static_cast<int>(std::lround(offsetY_));
    const int x1 = static_cast<int>(std::lround(offsetX_ + kCanvasWidth * scale_));
    const int y1 = static_cast<int>(std::lround(offsetY_ + kCanvasHeight * scale_));
    return {x0, y0, x1 - x0, y1 - y0};
}

// True if drawing the item overwrites every pixel of `px` with an opaque colour. This must not
// claim more than AddRect and FillOwn really paint: items below would be left out where they still
// show. Saying false too often just costs time, which is why any fill method but None is refused,
// even when it is full.
bool SdlRenderer::OpaquePixels(const DrawItem& item, SDL_Rect& px) const {
    // As AddRect and FillOwn work it out.
    if (!own_ || item.kind != DrawItem::Kind::Rect || item.fill != FillMethod::None) return false;
    // Tested on the byte that is drawn, not on the float: an alpha of 0.999 rounds to 255 and
    // counts as opaque.
    if (ToSdl(item.color).a != 255) return false;
    const Rect& r = item.rect;
    const SDL_FPoint tl = ToPixels({r.x, r.y + r.h});
    const float w = r.w * scale_, h = r.h * scale_;
    if (w <= 0 || h <= 0 || item.cornerRadius * scale_ > 0.5f || item.ringThickness * scale_ > 0)
        return false;
    const SDL_FRect f = PixelAligned(tl.x, tl.y, w, h);
    const int x0 = static_cast<int>(f.x), y0 = static_cast<int>(f.y);
    px = {x0, y0, static_cast<int>(f.x + f.w) - x0, static_cast<int>(f.y + f.h) - y0};
    return px.w > 0 && px.h > 0;
}

// Walks down from the top of `t`, jumping to the bottom of any later cover that spans its full
// width and contains row y. The covers are not sorted by row, hence the repeated passes: for rows
// 0 to 100 and covers 40 to 100, then 0 to 50, the first pass reaches 50 and the second 100.
// Covers lying side by side are not added up; the item is then simply drawn.
bool SdlRenderer::HiddenAfter(size_t index, const SDL_Rect& t) const {
    int y = t.y;
    const int end = t.y + t.h;
    for (bool moved = true; y < end && moved;) {
        moved = false;
        for (const Cover& c : covers_)
            if (c.index > index && c.px.x <= t.x && c.px.x + c.px.w >= t.x + t.w && c.px.y <= y &&
                c.px.y + c.px.h > y) {
                y = c.px.y + c.px.h;
                moved = true;
            }
    }
    return y >= end;
}

// Paints an opaque rectangle except in the rows that a later one covers over its full width. Draw
// calls it outside any clip, where the current clip is the region to which the covers were cut
// too.
void SdlRenderer::FillUncovered(size_t index, const DrawItem& item, const SDL_Rect& px) {
    const PixelClip clip = CurrentClip();
    const int x0 = std::max(px.x, clip.x0), x1 = std::min(px.x + px.w, clip.x1);
    const int y0 = std::max(px.y, clip.y0), y1 = std::min(px.y + px.h, clip.y1);
    if (x1 <= x0 || y1 <= y0) return;
    rows_.clear();
    for (const Cover& c : covers_)
        if (c.index > index && c.px.x <= x0 && c.px.x + c.px.w >= x1)
            rows_.push_back({c.px.y, c.px.y + c.px.h});
    // The covers come in drawing order, but the sweep below needs them from top to bottom.
    std::sort(rows_.begin(), rows_.end());
    Use(nullptr);
    SetBlend(SDL_BLENDMODE_NONE);
    BeginOwn();
    const SDL_Color colour = ToSdl(item.color);
    const Rgba c{colour.r, colour.g, colour.b, colour.a};
    int y = y0;
    for (const auto& [from, to] : rows_) {
        // Fills the gap above each cover. For rows 0 to 100 with covers 20 to 40 and 30 to 60 this
        // paints 0 to 20, finds no gap before the second, and leaves 60 to 100 to the last call.
        // Taking the larger of y and `to` keeps a cover inside an earlier one from moving y back
        // up.
        if (from > y) FillRect(pixels_, clip, x0, y, x1, std::min(from, y1), c);
        y = std::max(y, to);
        if (y >= y1) return;
    }
    FillRect(pixels_, clip, x0, y, x1, y1, c);
}

// Draws the list in order, so later items lie on top. `region` limits it to a part of the target,
// in pixels; null means the whole canvas. `bounds` holds one canvas rectangle per item at the same
// index, and with it items outside the region or hidden under later ones are skipped; without it
// every item goes to its drawing method, unless its clip is empty.
void SdlRenderer::Draw(const DrawList& list, const SDL_Rect* region,
                       const std::vector<Rect>* bounds) {
    clips_.clear();
    // Nothing is drawn beyond the canvas: the bands of another window shape stay plain.
    const SDL_Rect canvas = CanvasPixels();
    region_ = region ? Intersect(*region, canvas) : canvas;
    if (region_.w <= 0 || region_.h <= 0) return;
    // In a region, what opaque rectangles drawn later cover entirely is not drawn at all
    // (the scene's background under its bands): its pixels would be written over anyway.
    covers_.clear();
    if (bounds) {
        int depth = 0;
        SDL_Rect px;
        for (size_t i = 0; i < list.items.size(); ++i) {
            const DrawItem& item = list.items[i];
            if (item.kind == DrawItem::Kind::PushClip) ++depth;
            if (item.kind == DrawItem::Kind::PopClip) --depth;
            // Covers are taken just from outside all clips, since a clipped rectangle may paint
            // less than its own pixels. They are cut to the region and keep their index, so that
            // an item is hidden by later ones and not by itself.
            if (depth == 0 && OpaquePixels(item, px) && SDL_IntersectRect(&px, &region_, &px))
                covers_.push_back({i, px});
        }
    }
    sdlPending_ = true;  // what the caller drew through SDL comes first
    SDL_RenderSetClipRect(renderer_, &region_);
    // Set directly instead of through SetBlend, which would return early if `blend_` already held
    // this mode while the caller had changed SDL's.
    blend_ = SDL_BLENDMODE_BLEND;
    SDL_SetRenderDrawBlendMode(renderer_, blend_);
    for (size_t i = 0; i < list.items.size(); ++i) {
        const DrawItem& item = list.items[i];
        // Only the kinds that paint can be skipped. Clip items are carried out even outside the
        // region, or the stack would no longer match the list.
        if (item.kind == DrawItem::Kind::Rect || item.kind == DrawItem::Kind::Text ||
            item.kind == DrawItem::Kind::Line) {
            // An empty clip would switch SDL's clipping off: draw nothing under it instead.
            if (!clips_.empty() && (clips_.back().w <= 0 || clips_.back().h <= 0)) continue;
            if (bounds) {
                const SDL_Rect px = ToPixelRect((*bounds)[i]);
                const SDL_Rect& within = clips_.empty() ? region_ : clips_.back();
                if (!Meets(px, within)) continue;
                if (!covers_.empty() && HiddenAfter(i, Intersect(px, within))) continue;
            }
        }
        switch (item.kind) {
            case DrawItem::Kind::Rect: {
                SDL_Rect px;
                // Inside a clip the ordinary way is taken, as FillUncovered counts on covers and
                // target being cut to the same region.
                if (!covers_.empty() && clips_.empty() && OpaquePixels(item, px))
                    FillUncovered(i, item, px);
                else
                    AddRect(item);
                break;
            }
            case DrawItem::Kind::Text:
                if (item.text) AddText(item);
                break;
            case DrawItem::Kind::Line:
                AddLine(item);
                break;
            case DrawItem::Kind::PushClip: {
                // The waiting triangles belong under the old clip; SDL would cut them to the new
                // one if they were drawn after the change. PopClip flushes for the same reason.
                Flush();
                SDL_FPoint a = ToPixels({item.rect.x, item.rect.y + item.rect.h});
                SDL_Rect clip{static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)),
                              static_cast<int>(std::ceil(item.rect.w * scale_)),
                              static_cast<int>(std::ceil(item.rect.h * scale_))};
                clip = Intersect(clip, clips_.empty() ? region_ : clips_.back());
                // Pushed even when empty, so that the matching PopClip removes this clip and not
                // the one around it.
                clips_.push_back(clip);
                SDL_RenderSetClipRect(renderer_, &clip);
                break;
            }
            case DrawItem::Kind::PopClip:
                Flush();
                // A PopClip without its push finds an empty stack and falls back to the region.
                if (!clips_.empty()) clips_.pop_back();
                if (!clips_.empty())
                    SDL_RenderSetClipRect(renderer_, &clips_.back());
                else
                    SDL_RenderSetClipRect(renderer_, &region_);
                break;
        }
    }
    SetBlend(SDL_BLENDMODE_BLEND);
    BeginOwn();  // everything reaches the surface before it is shown
    // Clipping is switched off again, so what the caller draws next is not cut to this region.
    SDL_RenderSetClipRect(renderer_, nullptr);
}

}  // namespace numerate::platform::sdl
