// The own pixel loops against SDL's software renderer on the same picture: opaque and
// translucent fills and one-colour glyph masks (a real glyph of the interface font among
// them), over a background with every channel varying, in two pixel layouts, clipped. Every
// channel of every pixel within 2/255 of SDL's.
#include "platform/sdl/pixel_loops.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/glyph_atlas.h"

using namespace numerate::platform::sdl;

namespace {

// Draws each case into a Target, a small software picture whose background is the same every time
// it is made. For fills and glyph masks a second Target gets the same drawing from SDL's renderer,
// and Compare finds the worst channel difference between the two. The quad and rounded-shape tests
// have no SDL picture to go by: one compares two of the own loops, the others work out from the
// geometry what each pixel should hold. The own loops reach a Target's pixels through the
// PixelBuffer that Buffer() returns. Each test body runs once per pixel layout, which it reads
// with GetParam().
constexpr int kW = 160, kH = 120;
const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";

// Owns a surface and a renderer that draws straight into it, so drawing by SDL and by the own
// loops ends up in the same kind of memory and can be read back the same way.
struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit Target(Uint32 format) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // A background that differs in every channel from pixel to pixel.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // Red grows with x up to 253 (159 * 255 / 160) and green with y up to 252, while
                // blue wraps: at (36, 2) it is 258 & 255 = 2. A pixel read or written at the wrong
                // place therefore shows up as a colour difference.
                Uint32 v = SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 255 / kW),
                                       static_cast<Uint8>(y * 255 / kH),
                                       static_cast<Uint8>((x * 7 + y * 3) & 255), 255);
                // The pitch is in bytes and a pixel takes four, so pitch / 4 is the step from one
                // row to the next in pixels.
                static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = v;
            }
    }
    ~Target() {
        // The renderer goes first because it draws into the surface.
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    // A view that owns nothing: it is valid only while this Target lives. The shifts come from the
    // surface's format, so the loops under test learn the channel order from here; aMask is 0 for
    // the layout without alpha.
    PixelBuffer Buffer() const {
        PixelBuffer b;
        b.pixels = static_cast<uint32_t*>(surface->pixels);
        b.pitch = surface->pitch / 4;
        b.width = surface->w;
        b.height = surface->h;
        b.rShift = surface->format->Rshift;
        b.gShift = surface->format->Gshift;
        b.bShift = surface->format->Bshift;
        b.aMask = surface->format->Amask;
        return b;
    }
};

// The largest difference of a colour channel between the two pictures, and where.
std::string Compare(const Target& a, const Target& b, int& worst) {
    // Reset here, so callers need not clear it. Only a strictly larger difference replaces the
    // record, so the text names the first worst pixel in row order and stays empty when the
    // pictures agree.
    worst = 0;
    std::string where;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            Uint8 c[2][4];
            for (int k = 0; k < 2; ++k) {
                const Target& t = k ? b : a;
                Uint32 v =
                    static_cast<const Uint32*>(t.surface->pixels)[y * t.surface->pitch / 4 + x];
                SDL_GetRGBA(v, t.surface->format, &c[k][0], &c[k][1], &c[k][2], &c[k][3]);
            }
            // Red, green and blue decide the result; the unpacked alpha takes no part in it.
            for (int ch = 0; ch < 3; ++ch) {
                const int d = std::abs(c[0][ch] - c[1][ch]);
                if (d > worst) {
                    worst = d;
                    where = std::to_string(x) + "," + std::to_string(y) + " channel " +
                            std::to_string(ch) + ": SDL " + std::to_string(c[0][ch]) + ", own " +
                            std::to_string(c[1][ch]);
                }
            }
        }
    return where;
}

class PixelLoops : public ::testing::TestWithParam<Uint32> {
protected:
    // The variable must be set before SDL_Init, which picks the video driver. TTF_Init has to come
    // before a font is opened, which the glyph test needs.
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();
    }
};

// The alphas include both ends of blending: 255 replaces the pixel, 254 must still blend, and 1
// moves a channel by less than one step (10 over 200 changes it by 190 / 255, about 0.75), so
// there rounding alone decides the result.
const Rgba kColours[] = {{250, 20, 90, 255},
                         {30, 200, 255, 128},
                         {255, 255, 255, 37},
                         {10, 10, 10, 1},
                         {90, 140, 20, 254}};
// The whole picture, then a window inside it that cuts through the shapes: the fill from (20, 30)
// to (140, 100) loses its left, right and bottom edges to it.
const PixelClip kClips[] = {{0, 0, kW, kH}, {25, 17, 131, 90}};

// PixelClip holds two corners, the second exclusive, while SDL wants a position and a size: {25,
// 17, 131, 90} becomes 106 x 73 at (25, 17).
void SdlClip(SDL_Renderer* r, const PixelClip& c) {
    SDL_Rect rect{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
    SDL_RenderSetClipRect(r, &rect);
}

}  // namespace

TEST_P(PixelLoops, FillsMatchSdlsFills) {
    for (const PixelClip& clip : kClips)
        for (const Rgba& c : kColours) {
            // New pictures for each colour and clip, since the fills change the background that
            // the next comparison would start from.
            Target sdl(GetParam()), own(GetParam());
            // In turn: over the top left corner, inside, over the bottom right corner, and one
            // pixel wide. Some overlap, so translucent colours are also blended onto pixels that
            // were already blended.
            const SDL_Rect rects[] = {
                {-10, -5, 60, 40}, {20, 30, 120, 70}, {150, 100, 40, 40}, {70, 8, 1, 90}};
            SdlClip(sdl.renderer, clip);
            // Opaque colours are written without blending on SDL's side, translucent ones are
            // mixed with what is there.
            SDL_SetRenderDrawBlendMode(sdl.renderer,
                                       c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, c.a);
            PixelBuffer buffer = own.Buffer();
            for (const SDL_Rect& r : rects) {
                SDL_RenderFillRect(sdl.renderer, &r);
                // The own fill takes an exclusive end corner instead of a size, hence x + w and y
                // + h.
                FillRect(buffer, clip, r.x, r.y, r.x + r.w, r.y + r.h, c);
            }
            // SDL may queue draw calls; the flush carries them out before Compare reads the
            // surface directly.
            SDL_RenderFlush(sdl.renderer);
            int worst = 0;
            const std::string where = Compare(sdl, own, worst);
            EXPECT_LE(worst, 2) << "alpha " << int(c.a) << ", clip " << clip.x0 << ": " << where;
        }
}

TEST_P(PixelLoops, GlyphMasksMatchSdlsTintedCopies) {
    // A ramp of every coverage and a real glyph of the interface font.
    std::vector<uint8_t> ramp(64 * 16);
    // 37 is odd, so any 256 texels in a row hold each coverage from 0 to 255 exactly once, and the
    // 1024 here hold each four times.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>((i * 37) & 255);
    Target probe(GetParam());
    // The probe lends the atlas its renderer and is declared first, so it is destroyed after the
    // atlas.
    GlyphAtlas atlas(probe.renderer, true);
    const AtlasGlyph& g = atlas.Get(kInter, 0, 90, U'g');
    // Without the font there would be no glyph mask to compare, so the test stops here.
    ASSERT_TRUE(g.ink() && g.texture) << "the interface font is needed";
    // The masks point into the ramp and the atlas's glyph without copying them; both must outlive
    // the loops below.
    struct Source {
        Mask mask;
        std::vector<Uint32> texels;  // white, alpha = coverage
    } sources[] = {{{ramp.data(), 64, 16}, {}}, {{g.mask.data(), g.width, g.height}, {}}};
    for (Source& s : sources) {
        s.texels.resize(static_cast<size_t>(s.mask.width) * s.mask.height);
        // Coverage 0x80 becomes 0x80FFFFFF. White lets SDL's colour modulation turn the texel into
        // exactly the wanted colour.
        for (size_t i = 0; i < s.texels.size(); ++i)
            s.texels[i] = (Uint32(s.mask.data[i]) << 24) | 0xFFFFFFu;
    }
    for (const PixelClip& clip : kClips)
        for (const Rgba& c : kColours)
            for (const Source& s : sources) {
                Target sdl(GetParam()), own(GetParam());
                // A texture belongs to the renderer that made it, so each new Target needs its own
                // instead of the atlas's.
                SDL_Texture* tex =
                    SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, s.mask.width, s.mask.height);
                SDL_UpdateTexture(tex, nullptr, s.texels.data(), s.mask.width * 4);
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
                // The alpha modulation scales the coverage: 128 under a colour of alpha 128 ends
                // up near 64, which is what BlendMask must reach from the mask and the colour
                // alone.
                SDL_SetTextureAlphaMod(tex, c.a);
                SdlClip(sdl.renderer, clip);
                PixelBuffer buffer = own.Buffer();
                // Inside the picture, over its right edge (the 64-wide ramp would end at 174) and
                // over its left edge, where the first 20 columns of the mask must be skipped and
                // not shifted.
                for (SDL_Point at : {SDL_Point{5, 4}, SDL_Point{110, 70}, SDL_Point{-20, 60}}) {
                    SDL_Rect dst{at.x, at.y, s.mask.width, s.mask.height};
                    SDL_RenderCopy(sdl.renderer, tex, nullptr, &dst);
                    BlendMask(buffer, clip, at.x, at.y, s.mask, c);
                }
                // The queued copies still use the texture, so they are carried out before it is
                // destroyed.
                SDL_RenderFlush(sdl.renderer);
                SDL_DestroyTexture(tex);
                int worst = 0;
                const std::string where = Compare(sdl, own, worst);
                EXPECT_LE(worst, 2)
                    << "alpha " << int(c.a) << ", mask " << s.mask.width << " wide: " << where;
            }
}

// Wide runs are blended several pixels at a time where the processor allows it: the picture
// is exactly the one of the same calls clipped to one column at a time (every run one pixel
// long), to the bit, in both layouts, for every alpha and a mask with every coverage,
// including the fully covered and the empty pixels.
TEST_P(PixelLoops, WideRunsAreExactlyThePixelByPixelPicture) {
    std::vector<uint8_t> ramp(67 * 19);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : i % 7 == 0 ? 255 : (i * 37) & 255);
    const Mask mask{ramp.data(), 67, 19};
    for (const PixelClip& clip : kClips)
        for (const Rgba& c : kColours) {
            Target wide(GetParam()), narrow(GetParam());
            PixelBuffer a = wide.Buffer(), b = narrow.Buffer();
            // Whatever a layout without alpha keeps in its spare byte stays there.
            const SDL_PixelFormat* f = wide.surface->format;
            const uint32_t spare = ~(f->Rmask | f->Gmask | f->Bmask | f->Amask);
            for (PixelBuffer* px : {&a, &b})
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        px->pixels[y * px->pitch + x] |=
                            spare & (static_cast<uint32_t>(y * kW + x) * 0x9E3779B9u);
            auto draw = [&](PixelBuffer& px, PixelClip within) {
                BlendMask(px, within, 3, 2, mask, c);
                BlendMask(px, within, 80, 61, mask, c);
                FillRect(px, within, 14, 30, 139, 47, c);
            };
            draw(a, clip);
            for (int x = clip.x0; x < clip.x1; ++x) draw(b, {x, clip.y0, x + 1, clip.y1});
            int differ = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    differ += a.pixels[y * a.pitch + x] != b.pixels[y * b.pitch + x];
            EXPECT_EQ(differ, 0) << "alpha " << int(c.a) << ", clip " << clip.x0;
        }
}

// A mask mapped onto its own upright box lands where the plain copy does; tilted, it keeps
// its ink (sampled, not dropped) and stays inside its quad.
TEST_P(PixelLoops, AQuadOfTheMasksOwnBoxIsThePlainCopy) {
    std::vector<uint8_t> m(20 * 10);
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>((i * 53) & 255);
    const Mask mask{m.data(), 20, 10};
    const Rgba colour{200, 60, 10, 255};
    // Four equal entries, so the result can be held against BlendMask's single colour.
    const Rgba colours[4] = {colour, colour, colour, colour};
    Target a(GetParam()), b(GetParam());
    PixelBuffer pa = a.Buffer(), pb = b.Buffer();
    BlendMask(pa, pa.Whole(), 30, 40, mask, colour);
    // Bottom-left, top-left, top-right, bottom-right with y pointing down: x 30 to 50 and y 40 to
    // 50, the 20 x 10 mask at (30, 40) with one texel to a pixel.
    const float quad[4][2] = {{30, 50}, {30, 40}, {50, 40}, {50, 50}};
    BlendMaskQuad(pb, pb.Whole(), quad, mask, colours);
    int worst = 0;
    const std::string where = Compare(a, b, worst);
    EXPECT_LE(worst, 2) << where;
}

// An upright quad (a glyph drawn from another size in a scale animation) has its columns'
// samples worked out once for all its rows: the same pixels, to the bit, as every pixel sampled
// on its own, scaled up and down, at fractional places, mirrored, partly off the mask's edge
// rows, clipped and translucent.
TEST_P(PixelLoops, AnUprightQuadIsThePictureOfEveryPixelSampledOnItsOwn) {
    std::vector<uint8_t> ramp(23 * 17);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = static_cast<uint8_t>(i % 6 == 0 ? 0 : i % 11 == 0 ? 255 : (i * 41) & 255);
    const Mask mask{ramp.data(), 23, 17};
    struct Box {
        float x, y, w, h;  // a negative size mirrors the mask along that axis
    };
    const Box boxes[] = {{30, 40, 23, 17},
                         {30.3f, 40.7f, 23, 17},
                         {12.5f, 8.25f, 41.3f, 29.9f},
                         {70.9f, 20.1f, 11.6f, 8.4f},
                         {100, 60, -35.2f, 21},
                         {40, 90, 19.7f, -15.5f},
                         {-10.4f, -6.2f, 60, 44},
                         {150, 110, 40, 30},
                         {5, 5, 1.5f, 1.2f}};
    for (const PixelClip& clip : kClips)
        for (const Rgba& colour : kColours)
            for (const Box& b : boxes) {
                const float quad[4][2] = {
                    {b.x, b.y + b.h}, {b.x, b.y}, {b.x + b.w, b.y}, {b.x + b.w, b.y + b.h}};
                const Rgba colours[4] = {colour, colour, colour, colour};
                Target upright(GetParam()), each(GetParam());
                PixelBuffer a = upright.Buffer(), e = each.Buffer();
                BlendMaskQuad(a, clip, quad, mask, colours);
                BlendMaskQuadAs(e, clip, quad, mask, colours, true);
                const Target untouched(GetParam());
                const PixelBuffer u = untouched.Buffer();
                int differ = 0, drawn = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        const uint32_t pa = a.pixels[y * a.pitch + x];
                        differ += pa != e.pixels[y * e.pitch + x];
                        drawn += pa != u.pixels[y * u.pitch + x];
                    }
                EXPECT_EQ(differ, 0) << "box " << b.x << "," << b.y << " " << b.w << "x" << b.h
                                     << ", alpha " << int(colour.a) << ", clip " << clip.x0;
                if (colour.a > 1 && b.x > 0 && b.x + b.w < 131 && b.y > 17 && b.y + b.h < 90 &&
                    b.w > 5) {
                    EXPECT_GT(drawn, 0) << "box " << b.x << "," << b.y;
                }
            }
}

// A solid mask mapped onto a tilted, scaled parallelogram (the jitter titles' letters, a
// glyph in a scale animation) fills every pixel well inside it and touches none well outside,
// at every angle, mirrored, and clipped.
TEST_P(PixelLoops, ATiltedQuadFillsItsParallelogramAndNothingElse) {
    // Full coverage everywhere, so a pixel well inside the quad must take the colour exactly,
    // however the mask is sampled.
    std::vector<uint8_t> full(12 * 20, 255);
    const Mask mask{full.data(), 12, 20};
    const Rgba colour{10, 250, 40, 255};
    const Rgba colours[4] = {colour, colour, colour, colour};
    for (const PixelClip& clip : kClips)
        for (float angle = 0; angle < 6.3f; angle += 0.37f)
            for (float mirror : {1.0f, -1.0f}) {
                // Half sides 18 and 30 around (80, 60), turned by the angle.
                const float c = std::cos(angle), sn = std::sin(angle);
                // (ax, ay) runs from the centre to the right side and (bx, by) to the bottom. At
                // angle 0 they are (18, 0) and (0, 30), a box from (62, 30) to (98, 90). A mirror
                // of -1 swaps left and right, which also reverses the order in which the corners
                // go round.
                const float ax = 18 * c * mirror, ay = 18 * sn * mirror, bx = -30 * sn, by = 30 * c;
                auto corner = [&](float i, float j) {
                    return std::pair<float, float>{80 + i * ax + j * bx, 60 + i * ay + j * by};
                };
                // bottom-left, top-left, top-right, bottom-right
                const auto bl = corner(-1, 1), tl = corner(-1, -1), tr = corner(1, -1),
                           br = corner(1, 1);
                const float quad[4][2] = {{bl.first, bl.second},
                                          {tl.first, tl.second},
                                          {tr.first, tr.second},
                                          {br.first, br.second}};
                Target own(GetParam());
                PixelBuffer buffer = own.Buffer();
                // One straight copy, which relies on rows of 160 four-byte pixels having no
                // padding. That is why it is indexed by kW below and the live buffer by its pitch.
                std::vector<uint32_t> before(buffer.pixels, buffer.pixels + kW * kH);
                BlendMaskQuad(buffer, clip, quad, mask, colours);
                const uint32_t solid =
                    SDL_MapRGBA(own.surface->format, colour.r, colour.g, colour.b, 255);
                int wrongInside = 0, wrongOutside = 0;
                for (int y = clip.y0; y < clip.y1; ++y)
                    for (int x = clip.x0; x < clip.x1; ++x) {
                        // The pixel centre in the quad's own axes, in pixels from its edges.
                        const float px = x + 0.5f - 80, py = y + 0.5f - 60;
                        // Projects the centre onto each side vector; dividing by the vector's
                        // length leaves a distance in pixels. At angle 0, pixel (90, 60) gives i =
                        // 10.5 and j = 0.5, so it lies 7.5 pixels inside the nearest edge.
                        const float i = (px * ax + py * ay) / 18, j = (px * bx + py * by) / 30;
                        // Positive inside, negative outside. Pixels within 1.5 of an edge are not
                        // judged, which leaves room for softened edges.
                        const float edge = std::min(18 - std::abs(i), 30 - std::abs(j));
                        const uint32_t got = buffer.pixels[y * buffer.pitch + x];
                        // Setting the top byte on both sides leaves only the three colour channels
                        // to compare.
                        if (edge > 1.5f && (got | ~0xFFFFFFu) != (solid | ~0xFFFFFFu))
                            ++wrongInside;
                        // Here the whole word must be as it was, since a pixel outside may not be
                        // written at all.
                        if (edge < -1.5f && got != before[static_cast<size_t>(y) * kW + x])
                            ++wrongOutside;
                    }
                EXPECT_EQ(wrongInside, 0) << "angle " << angle << ", mirror " << mirror;
                EXPECT_EQ(wrongOutside, 0) << "angle " << angle << ", mirror " << mirror;
            }
}

// Rounded rectangles and rings against their area coverage, counted on a 16 x 16 grid in
// every pixel: solid inside, nothing outside, the edge pixels blended by how much of them the
// shape covers, for radii from a pixel to a capsule's, clipped, opaque and translucent.
TEST_P(PixelLoops, RoundedShapesCoverWhatTheirGeometryCovers) {
    // A ring of 0 means a filled shape; otherwise it is the thickness of the band, measured
    // inwards from the outline.
    struct Shape {
        float x, y, w, h, radius, ring;
    };
    // A radius of 30 on a height of 60 makes a capsule. The ring of 14.5 in a 30-pixel square
    // leaves a hole one pixel wide, and the last shape runs over the left and bottom edges of the
    // picture.
    const Shape shapes[] = {{10, 10, 120, 60, 12, 0},   {10, 10, 120, 60, 30, 0},
                            {3, 5, 40, 100, 20, 0},     {20, 20, 100, 80, 2, 0},
                            {10, 10, 120, 60, 12, 3},   {30, 10, 60, 60, 30, 4},
                            {10, 30, 140, 50, 25, 6},   {5, 5, 150, 110, 8, 1},
                            {50, 40, 30, 30, 6, 14.5f}, {-15, 60, 80, 80, 40, 5}};
    // An inset of 0 tests the outer shape, and an inset of the ring's thickness tests the hole.
    // The hole's corner radius shrinks by the same amount, down to square corners.
    auto inside = [](const Shape& s, float px, float py, float inset) {
        const float x0 = s.x + inset, y0 = s.y + inset, x1 = s.x + s.w - inset,
                    y1 = s.y + s.h - inset;
        if (px < x0 || px > x1 || py < y0 || py > y1) return false;
        const float r = std::max(0.0f, std::min(s.radius, std::min(s.w, s.h) / 2) - inset);
        // The nearest point of the box spanned by the corner centres. For the first shape, (60,
        // 11) is 11 below its nearest point at (60, 22) in value and so inside the radius of 12,
        // while (11, 11) is about 15.6 from (22, 22) and outside.
        const float cx = std::clamp(px, x0 + r, x1 - r), cy = std::clamp(py, y0 + r, y1 - r);
        return (px - cx) * (px - cx) + (py - cy) * (py - cy) <= r * r;
    };
    for (const PixelClip& clip : kClips)
        for (Rgba c : {Rgba{240, 230, 10, 255}, Rgba{240, 230, 10, 140}})
            for (const Shape& s : shapes) {
                Target own(GetParam());
                PixelBuffer buffer = own.Buffer();
                std::vector<uint32_t> before(buffer.pixels, buffer.pixels + kW * kH);
                FillRoundedRect(buffer, clip, s.x, s.y, s.w, s.h, s.radius, s.ring, c);
                int worst = 0;
                std::string where;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x) {
                        int hits = 0;
                        for (int sy = 0; sy < 16; ++sy)
                            for (int sx = 0; sx < 16; ++sx) {
                                const float px = x + (sx + 0.5f) / 16, py = y + (sy + 0.5f) / 16;
                                // A sample counts when it is in the outer shape but not in the
                                // hole.
                                hits += inside(s, px, py, 0) &&
                                        !(s.ring > 0 && inside(s, px, py, s.ring));
                            }
                        const bool clipped =
                            x < clip.x0 || x >= clip.x1 || y < clip.y0 || y >= clip.y1;
                        // The blend weight is coverage times alpha: 128 hits at alpha 140 give 0.5
                        // * 140 / 255, about 0.27. Clipped pixels get 0, so they must keep their
                        // background.
                        const float a = clipped ? 0.0f : hits / 256.0f * c.a / 255.0f;
                        Uint8 bg[4], got[4];
                        const Uint32 old = before[static_cast<size_t>(y) * kW + x];
                        SDL_GetRGBA(old, own.surface->format, &bg[0], &bg[1], &bg[2], &bg[3]);
                        SDL_GetRGBA(buffer.pixels[y * buffer.pitch + x], own.surface->format,
                                    &got[0], &got[1], &got[2], &got[3]);
                        const Uint8 colour[3] = {c.r, c.g, c.b};
                        for (int ch = 0; ch < 3; ++ch) {
                            const float want = colour[ch] * a + bg[ch] * (1 - a);
                            const int d = static_cast<int>(std::abs(want - got[ch]) + 0.5f);
                            if (d > worst) {
                                worst = d;
                                where = std::to_string(x) + "," + std::to_string(y) +
                                        ": coverage " + std::to_string(hits) + "/256, want " +
                                        std::to_string(want) + ", got " + std::to_string(got[ch]);
                            }
                        }
                    }
                // 40 of 255 is about 0.16 of the full range, the room given to the loop's own
                // estimate of edge coverage against the counted one.
                EXPECT_LE(worst, 40) << "shape at " << s.x << "," << s.y << " " << s.w << "x" << s.h
                                     << " radius " << s.radius << " ring " << s.ring << ", alpha "
                                     << int(c.a) << ", clip " << clip.x0 << ": " << where;
            }
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelLoops,
                         ::testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888),
                         [](const ::testing::TestParamInfo<Uint32>& tp) {
                             // The name becomes part of each test's name and must be unique, so a
                             // third layout needs a branch of its own here.
                             return tp.param == SDL_PIXELFORMAT_RGB888 ? std::string("XRGB")
                                                                       : std::string("ABGR");
                         });
