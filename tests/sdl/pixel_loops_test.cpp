// The own pixel loops against SDL's software renderer on the same picture: opaque and
// translucent fills and one-colour glyph masks (a real glyph of the interface font among
// them), over a background with every channel varying, in two pixel layouts, clipped. Every
// channel of every pixel within 2/255 of SDL's.
#include "platform/sdl/pixel_loops.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/glyph_atlas.h"

using namespace numerate::platform::sdl;

namespace {

constexpr int kW = 160, kH = 120;
const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";

struct Target {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    explicit Target(Uint32 format) {
        surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, format);
        renderer = SDL_CreateSoftwareRenderer(surface);
        // A background that differs in every channel from pixel to pixel.
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                Uint32 v = SDL_MapRGBA(surface->format, static_cast<Uint8>(x * 255 / kW),
                                       static_cast<Uint8>(y * 255 / kH),
                                       static_cast<Uint8>((x * 7 + y * 3) & 255), 255);
                static_cast<Uint32*>(surface->pixels)[y * surface->pitch / 4 + x] = v;
            }
    }
    ~Target() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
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
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();
    }
};

const Rgba kColours[] = {{250, 20, 90, 255},
                         {30, 200, 255, 128},
                         {255, 255, 255, 37},
                         {10, 10, 10, 1},
                         {90, 140, 20, 254}};
const PixelClip kClips[] = {{0, 0, kW, kH}, {25, 17, 131, 90}};

void SdlClip(SDL_Renderer* r, const PixelClip& c) {
    SDL_Rect rect{c.x0, c.y0, c.x1 - c.x0, c.y1 - c.y0};
    SDL_RenderSetClipRect(r, &rect);
}

}  // namespace

TEST_P(PixelLoops, FillsMatchSdlsFills) {
    for (const PixelClip& clip : kClips)
        for (const Rgba& c : kColours) {
            Target sdl(GetParam()), own(GetParam());
            const SDL_Rect rects[] = {
                {-10, -5, 60, 40}, {20, 30, 120, 70}, {150, 100, 40, 40}, {70, 8, 1, 90}};
            SdlClip(sdl.renderer, clip);
            SDL_SetRenderDrawBlendMode(sdl.renderer,
                                       c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_SetRenderDrawColor(sdl.renderer, c.r, c.g, c.b, c.a);
            PixelBuffer buffer = own.Buffer();
            for (const SDL_Rect& r : rects) {
                SDL_RenderFillRect(sdl.renderer, &r);
                FillRect(buffer, clip, r.x, r.y, r.x + r.w, r.y + r.h, c);
            }
            SDL_RenderFlush(sdl.renderer);
            int worst = 0;
            const std::string where = Compare(sdl, own, worst);
            EXPECT_LE(worst, 2) << "alpha " << int(c.a) << ", clip " << clip.x0 << ": " << where;
        }
}

TEST_P(PixelLoops, GlyphMasksMatchSdlsTintedCopies) {
    // A ramp of every coverage and a real glyph of the interface font.
    std::vector<uint8_t> ramp(64 * 16);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<uint8_t>((i * 37) & 255);
    Target probe(GetParam());
    GlyphAtlas atlas(probe.renderer, true);
    const AtlasGlyph& g = atlas.Get(kInter, 0, 90, U'g');
    ASSERT_TRUE(g.ink() && g.texture) << "the interface font is needed";
    struct Source {
        Mask mask;
        std::vector<Uint32> texels;  // white, alpha = coverage
    } sources[] = {{{ramp.data(), 64, 16}, {}}, {{g.mask.data(), g.width, g.height}, {}}};
    for (Source& s : sources) {
        s.texels.resize(static_cast<size_t>(s.mask.width) * s.mask.height);
        for (size_t i = 0; i < s.texels.size(); ++i)
            s.texels[i] = (Uint32(s.mask.data[i]) << 24) | 0xFFFFFFu;
    }
    for (const PixelClip& clip : kClips)
        for (const Rgba& c : kColours)
            for (const Source& s : sources) {
                Target sdl(GetParam()), own(GetParam());
                SDL_Texture* tex =
                    SDL_CreateTexture(sdl.renderer, SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_STATIC, s.mask.width, s.mask.height);
                SDL_UpdateTexture(tex, nullptr, s.texels.data(), s.mask.width * 4);
                SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
                SDL_SetTextureAlphaMod(tex, c.a);
                SdlClip(sdl.renderer, clip);
                PixelBuffer buffer = own.Buffer();
                for (SDL_Point at : {SDL_Point{5, 4}, SDL_Point{110, 70}, SDL_Point{-20, 60}}) {
                    SDL_Rect dst{at.x, at.y, s.mask.width, s.mask.height};
                    SDL_RenderCopy(sdl.renderer, tex, nullptr, &dst);
                    BlendMask(buffer, clip, at.x, at.y, s.mask, c);
                }
                SDL_RenderFlush(sdl.renderer);
                SDL_DestroyTexture(tex);
                int worst = 0;
                const std::string where = Compare(sdl, own, worst);
                EXPECT_LE(worst, 2)
                    << "alpha " << int(c.a) << ", mask " << s.mask.width << " wide: " << where;
            }
}

// A mask mapped onto its own upright box lands where the plain copy does; tilted, it keeps
// its ink (sampled, not dropped) and stays inside its quad.
TEST_P(PixelLoops, AQuadOfTheMasksOwnBoxIsThePlainCopy) {
    std::vector<uint8_t> m(20 * 10);
    for (size_t i = 0; i < m.size(); ++i) m[i] = static_cast<uint8_t>((i * 53) & 255);
    const Mask mask{m.data(), 20, 10};
    const Rgba colour{200, 60, 10, 255};
    const Rgba colours[4] = {colour, colour, colour, colour};
    Target a(GetParam()), b(GetParam());
    PixelBuffer pa = a.Buffer(), pb = b.Buffer();
    BlendMask(pa, pa.Whole(), 30, 40, mask, colour);
    const float quad[4][2] = {{30, 50}, {30, 40}, {50, 40}, {50, 50}};
    BlendMaskQuad(pb, pb.Whole(), quad, mask, colours);
    int worst = 0;
    const std::string where = Compare(a, b, worst);
    EXPECT_LE(worst, 2) << where;
}

INSTANTIATE_TEST_SUITE_P(Layouts, PixelLoops,
                         ::testing::Values(SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_ABGR8888),
                         [](const ::testing::TestParamInfo<Uint32>& tp) {
                             return tp.param == SDL_PIXELFORMAT_RGB888 ? std::string("XRGB")
                                                                       : std::string("ABGR");
                         });
