// The chart's lines end in round caps on every drawing path: the own pixel loops of the
// software target, and the triangles SDL_RenderGeometry draws for GPU renderers and the
// browser's WebGL, rasterized both by SDL's software renderer and by OpenGL ES (Mesa's, under
// SDL's offscreen driver, where the machine has it).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw_list.h"
#include "platform/sdl/sdl_renderer.h"

using namespace numerate::platform;
using numerate::platform::sdl::SdlRenderer;

namespace {

// 1080 x 1920 pixels: a canvas unit is a pixel (y down in pixels, up on the canvas).
constexpr int kW = 1080, kH = 1920;

struct Picture {
    std::vector<uint8_t> alpha;  // how much of the line's colour each pixel took, 0 .. 255
    uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * kW + x]; }
};

enum class Path { OwnLoops, Geometry, Gles };
const char* Name(Path p) {
    return p == Path::OwnLoops ? "own loops" : p == Path::Geometry ? "geometry" : "OpenGL ES";
}

// Reads how much of each pixel the white lines covered on black.
Picture Read(SDL_Renderer* renderer, Uint32 format) {
    std::vector<Uint32> pixels(static_cast<size_t>(kW) * kH);
    EXPECT_EQ(SDL_RenderReadPixels(renderer, nullptr, format, pixels.data(), kW * 4), 0)
        << SDL_GetError();
    SDL_PixelFormat* f = SDL_AllocFormat(format);
    Picture out;
    out.alpha.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); ++i) {
        Uint8 c[3];
        SDL_GetRGB(pixels[i], f, &c[0], &c[1], &c[2]);
        out.alpha[i] = c[1];
    }
    SDL_FreeFormat(f);
    return out;
}

void DrawLines(SDL_Renderer* renderer, SDL_Surface* surface, const std::vector<DrawItem>& lines) {
    SdlRenderer r(renderer, surface);
    EXPECT_EQ(r.ownLoops(), surface != nullptr);
    r.SetTargetSize(kW, kH);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    DrawList list;
    list.items = lines;
    r.Draw(list);
    r.EndFrame();
    SDL_RenderFlush(renderer);
}

// Draws through one path; nullopt when this machine has no such renderer.
std::optional<Picture> Draw(Path path, const std::vector<DrawItem>& lines) {
    if (path != Path::Gles) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        DrawLines(renderer, path == Path::OwnLoops ? surface : nullptr, lines);
        Picture out = Read(renderer, SDL_PIXELFORMAT_RGB888);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        return out;
    }
    // The renderer the browser's WebGL stands for, on this machine's GL (Mesa's software
    // rasterizer under SDL's offscreen driver), into a texture of the target's size.
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
    SDL_Window* window =
        SDL_CreateWindow("lines", 0, 0, kW, kH, SDL_WINDOW_HIDDEN | SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer =
        window
            ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE)
            : nullptr;
    SDL_RendererInfo info{};
    SDL_Texture* target = nullptr;
    if (renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
        std::string(info.name) == "opengles2")
        target =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_TARGET, kW, kH);
    std::optional<Picture> out;
    if (target && SDL_SetRenderTarget(renderer, target) == 0) {
        DrawLines(renderer, nullptr, lines);
        out = Read(renderer, SDL_PIXELFORMAT_ABGR8888);
    } else {
        std::printf("no OpenGL ES renderer here (%s): its path is left out\n", SDL_GetError());
    }
    if (target) SDL_DestroyTexture(target);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    return out;
}

DrawItem Line(Vec2 from, Vec2 to, float width) {
    DrawItem item;
    item.kind = DrawItem::Kind::Line;
    item.from = from;
    item.to = to;
    item.lineWidth = width;
    item.color = Color{1, 1, 1, 1};
    item.rect = {std::min(from.x, to.x) - width, std::min(from.y, to.y) - width,
                 std::abs(to.x - from.x) + 2 * width, std::abs(to.y - from.y) + 2 * width};
    return item;
}

}  // namespace

TEST(LineCaps, EveryPathEndsALineInTheSameHalfDisc) {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    struct Case {
        const char* name;
        Vec2 from, to;
        float width;
    };
    const Case cases[] = {
        {"level", {200, 1500}, {800, 1500}, 60},
        {"steep", {300, 300}, {420, 1000}, 48},
        {"falling, thin", {150, 1200}, {900, 900}, 14},
        {"a point", {540, 600}, {540, 600}, 40},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<DrawItem> lines = {Line(c.from, c.to, c.width)};
        const Picture own = *Draw(Path::OwnLoops, lines);
        std::vector<std::pair<Path, Picture>> others = {
            {Path::Geometry, *Draw(Path::Geometry, lines)}};
        if (auto gl = Draw(Path::Gles, lines)) others.emplace_back(Path::Gles, std::move(*gl));
        const float half = c.width / 2;
        float dx = c.to.x - c.from.x, dy = c.to.y - c.from.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        if (length > 0)
            dx /= length, dy /= length;
        else
            dx = 1, dy = 0;
        // Pixels around each end (canvas y up, pixel y down): along the axis past the end, the
        // corner a square cap would fill, and the side of the disc.
        for (const Vec2 end : {c.from, c.to}) {
            const float out = end.x == c.from.x && end.y == c.from.y ? -1.0f : 1.0f;
            auto probe = [&](float along, float across) {
                const float x = end.x + out * along * dx - across * dy;
                const float y = end.y + out * along * dy + across * dx;
                return std::pair{static_cast<int>(x), static_cast<int>(kH - y)};
            };
            struct Probe {
                const char* what;
                float along, across;
                bool covered;
            } const probes[] = {
                {"on the axis inside the cap", 0.7f * half, 0, true},
                {"in the cap, off the axis", 0.45f * half, 0.45f * half, true},
                {"the corner of a square cap", 0.85f * half, 0.85f * half, false},
                {"the other corner", 0.85f * half, -0.85f * half, false},
                {"past the cap", 1.3f * half, 0, false},
            };
            for (const Probe& p : probes) {
                const auto [x, y] = probe(p.along, p.across);
                auto check = [&](const char* name, const Picture& pic) {
                    EXPECT_EQ(pic.At(x, y) > 128, p.covered)
                        << name << ": " << p.what << " at " << x << "," << y << " alpha "
                        << int(pic.At(x, y));
                };
                check(Name(Path::OwnLoops), own);
                for (const auto& [path, pic] : others) check(Name(path), pic);
            }
        }
        // One shape: every pixel one path covers has a covered pixel of the other within two
        // pixels (their soft edges and the rasterizers' sampling of pixels may part by that).
        auto near = [](const Picture& p, int x, int y) {
            for (int yy = std::max(0, y - 2); yy <= std::min(kH - 1, y + 2); ++yy)
                for (int xx = std::max(0, x - 2); xx <= std::min(kW - 1, x + 2); ++xx)
                    if (p.At(xx, yy) > 128) return true;
            return false;
        };
        for (const auto& [path, other] : others) {
            int apart = 0, covered = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) {
                    const bool inOwn = own.At(x, y) > 128, inOther = other.At(x, y) > 128;
                    covered += inOwn;
                    apart += (inOwn && !near(other, x, y)) || (inOther && !near(own, x, y));
                }
            ASSERT_GT(covered, 0);
            EXPECT_EQ(apart, 0) << Name(path) << ": " << apart << " pixels of " << covered
                                << " lie apart";
        }
    }
}
