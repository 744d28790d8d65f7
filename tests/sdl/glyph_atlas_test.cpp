// The glyph cache: one font object per face whatever the sizes, a bounded number of new
// glyphs a frame (beyond it the nearest size made stands in), and memory bounded by dropping
// the glyphs used least recently, never one the frame before used. The layout's metrics and
// the atlas share that font object, each reading the face at its own size.
#include "platform/sdl/glyph_atlas.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/sdl/font_faces.h"
#include "platform/sdl/sdl_font_metrics.h"

using numerate::platform::FontAsset;
using numerate::platform::GlyphMetrics;
using numerate::platform::sdl::AtlasGlyph;
using numerate::platform::sdl::FontFaces;
using numerate::platform::sdl::GlyphAtlas;
using numerate::platform::sdl::SdlFontMetrics;

namespace {
const char* kInter = "/usr/share/fonts/opentype/inter/Inter-Regular.otf";

class GlyphCache : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_Init(SDL_INIT_VIDEO);
        TTF_Init();
    }
    void SetUp() override {
        surface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGB888);
        renderer = SDL_CreateSoftwareRenderer(surface);
    }
    void TearDown() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
};
}  // namespace

TEST_F(GlyphCache, AScaleAnimationRendersAFewGlyphsAFrameAndBorrowsTheNearestSize) {
    GlyphAtlas atlas(renderer, false);
    // A label of ten characters growing from 60 to 120 pixels, one size a frame.
    const char32_t text[] = U"0123456789";
    int rendered = 0, frames = 0, over = 0;
    for (int size = 60; size <= 120; ++size, ++frames) {
        for (int i = 0; i < 10; ++i) {
            const AtlasGlyph& g = atlas.Get(kInter, 0, size, text[i]);
            ASSERT_TRUE(g.ink());
            EXPECT_LE(std::abs(g.pixelSize - size) * 4, size)
                << "a stand-in is within a quarter of the size";
        }
        rendered += atlas.newGlyphsThisFrame();
        // Over the budget only where glyphs had no stand-in left within a quarter.
        if (size > 60 && atlas.newGlyphsThisFrame() > GlyphAtlas::kNewGlyphsPerFrame) ++over;
        atlas.EndFrame();
    }
    EXPECT_LE(rendered * 3, frames * 10 * 2)
        << "rendered " << rendered << " of " << frames * 10 << " shown";
    EXPECT_LE(over * 8, frames) << over << " of " << frames << " frames over the budget";
    EXPECT_EQ(atlas.fontCount(), 1u) << "one font object for the face, whatever the sizes";
    // Settled at its last size, every glyph is rendered at that size within a few frames.
    for (int frame = 0; frame < 3; ++frame) {
        for (int i = 0; i < 10; ++i) atlas.Get(kInter, 0, 120, text[i]);
        atlas.EndFrame();
    }
    for (int i = 0; i < 10; ++i) EXPECT_EQ(atlas.Get(kInter, 0, 120, text[i]).pixelSize, 120);
}

TEST_F(GlyphCache, MemoryStaysWithinTheBudgetAndTheLastFramesGlyphsStay) {
    GlyphAtlas atlas(renderer, false);
    size_t peak = 0;
    for (int size = 40; size < 400; size += 3) {
        for (char32_t c = U'A'; c < U'A' + GlyphAtlas::kNewGlyphsPerFrame; ++c)
            atlas.Get(kInter, 0, size, c);
        atlas.EndFrame();
        peak = std::max(peak, atlas.maskBytes());
        // What was drawn last frame is still there: asking again renders nothing new.
        for (char32_t c = U'A'; c < U'A' + GlyphAtlas::kNewGlyphsPerFrame; ++c)
            atlas.Get(kInter, 0, size, c);
        EXPECT_EQ(atlas.newGlyphsThisFrame(), 0) << "size " << size;
        atlas.EndFrame();
    }
    // One frame's glyphs may go over the budget before the frame ends; never much more.
    EXPECT_LE(peak, GlyphAtlas::kMaskBudget + (2u << 20)) << peak;
    EXPECT_LT(atlas.glyphCount(), 120u * GlyphAtlas::kNewGlyphsPerFrame)
        << "old sizes were dropped";
    EXPECT_EQ(atlas.fontCount(), 1u);
}

// A larger window's glyphs are larger: its budget grows with the canvas's pixels, so a set of
// glyphs that a small window's budget cannot hold is kept whole in a window of four times the
// area and not made again when it is shown again.
TEST_F(GlyphCache, TheBudgetGrowsWithTheCanvasSoALargeWindowKeepsItsGlyphs) {
    auto passes = [&](GlyphAtlas& atlas) {
        uint64_t again = 0;
        for (int pass = 0; pass < 2; ++pass) {
            const uint64_t before = atlas.madeForDrawing();
            for (int size = 100; size <= 400; size += 10) {
                for (char32_t c = U'A'; c < U'A' + GlyphAtlas::kNewGlyphsPerFrame; ++c)
                    atlas.Get(kInter, 0, size, c);
                atlas.EndFrame();
                EXPECT_LE(atlas.maskBytes(), atlas.maskBudget() + (1u << 20));
            }
            if (pass == 1) again = atlas.madeForDrawing() - before;
        }
        return again;
    };
    GlyphAtlas small(renderer, false);
    EXPECT_GT(passes(small), 0u) << "the set is larger than the small window's budget";
    GlyphAtlas large(renderer, false);
    large.SetCanvasPixels(4 * GlyphAtlas::kBudgetPixels);
    EXPECT_EQ(large.maskBudget(), 4 * GlyphAtlas::kMaskBudget);
    EXPECT_EQ(passes(large), 0u) << "shown again, nothing is made again";
    // A canvas smaller than the budget's keeps the budget as it is.
    GlyphAtlas tiny(renderer, false);
    tiny.SetCanvasPixels(GlyphAtlas::kBudgetPixels / 4);
    EXPECT_EQ(tiny.maskBudget(), GlyphAtlas::kMaskBudget);
}

TEST_F(GlyphCache, GlyphsMadeAheadAreFewAFrameAndLeaveRoomForTheFramesOwn) {
    GlyphAtlas atlas(renderer, false);
    // Ahead of use: at most the ahead budget a frame, and the glyphs made are the ones drawn.
    int made = 0;
    for (char32_t c = U'A'; c <= U'Z'; ++c) made += atlas.Prepare(kInter, 0, 40, c) ? 1 : 0;
    EXPECT_EQ(made, GlyphAtlas::kAheadGlyphsPerFrame);
    EXPECT_EQ(atlas.madeForDrawing(), 0u);
    atlas.EndFrame();
    EXPECT_TRUE(atlas.Prepare(kInter, 0, 40, U'A'))
        << "made already: nothing to do, whatever the budget";
    EXPECT_EQ(atlas.Get(kInter, 0, 40, U'A').pixelSize, 40);
    EXPECT_EQ(atlas.madeForDrawing(), 0u) << "drawn from the glyph made ahead";
    // A frame whose drawing made half its budget of new glyphs makes none ahead.
    for (char32_t c = U'a'; c < U'a' + GlyphAtlas::kNewGlyphsPerFrame / 2; ++c)
        atlas.Get(kInter, 0, 40, c);
    EXPECT_FALSE(atlas.Prepare(kInter, 0, 40, U'Z'));
    atlas.EndFrame();
    EXPECT_TRUE(atlas.Prepare(kInter, 0, 40, U'Z'));
}

// Glyphs made ahead at a size only an animation shows (a closing view's half size) have a
// budget of their own, of as many a frame: they neither wait for those at rest nor take the
// room of the glyphs the frame draws.
TEST_F(GlyphCache, GlyphsMadeAheadForAnAnimationHaveABudgetOfTheirOwn) {
    GlyphAtlas atlas(renderer, false);
    int atRest = 0, moving = 0;
    for (char32_t c = U'A'; c <= U'Z'; ++c) {
        atRest += atlas.Prepare(kInter, 0, 40, c) ? 1 : 0;
        moving += atlas.Prepare(kInter, 0, 20, c, false) ? 1 : 0;
    }
    EXPECT_EQ(atRest, GlyphAtlas::kAheadGlyphsPerFrame);
    EXPECT_EQ(moving, GlyphAtlas::kAheadGlyphsPerFrame);
    atlas.EndFrame();
    for (char32_t c = U'A'; c <= U'Z'; ++c) atlas.Prepare(kInter, 0, 20, c, false);
    EXPECT_EQ(atlas.glyphCount(), size_t(3 * GlyphAtlas::kAheadGlyphsPerFrame))
        << "the next frame's budget, after the glyphs made already";
    // The frame's own drawing still makes its full budget at its own sizes.
    for (char32_t c = U'a'; c < U'a' + GlyphAtlas::kNewGlyphsPerFrame; ++c)
        EXPECT_EQ(atlas.Get(kInter, 0, 41, c).pixelSize, 41);
    EXPECT_EQ(atlas.standInsThisFrame(), 0);
    EXPECT_EQ(atlas.GetMoving(kInter, 0, 20, U'B').pixelSize, 20) << "made ahead";
    EXPECT_EQ(atlas.madeForDrawing(), uint64_t(GlyphAtlas::kNewGlyphsPerFrame));
}

TEST_F(GlyphCache,
       AScaledLabelBorrowsALargerSizeOrAFewPixelsSmallerAndAGlyphOverTheBudgetIsCounted) {
    GlyphAtlas atlas(renderer, false);
    atlas.Get(kInter, 0, 40, U'8');  // the size at rest
    atlas.EndFrame();
    struct Case {
        int size;       // asked for in a scale animation
        int drawnFrom;  // the size drawn
    };
    for (const Case& c :
         std::vector<Case>{{40, 40}, {20, 40}, {30, 40}, {44, 40}, {45, 40}, {19, 19}, {47, 47}}) {
        SCOPED_TRACE(c.size);
        // The first new sizes of a frame are made; these frames made theirs already.
        for (char32_t other = U'a'; other < U'a' + GlyphAtlas::kMovingGlyphsPerFrame; ++other)
            atlas.Get(kInter, 0, 30 + c.size, other);
        EXPECT_EQ(atlas.GetMoving(kInter, 0, c.size, U'8').pixelSize, c.drawnFrom);
        EXPECT_EQ(atlas.standInsThisFrame(), 0)
            << "a scaled label's stand-in needs no second drawing";
        atlas.EndFrame();
    }
    EXPECT_EQ(atlas.GetMoving(kInter, 0, 25, U'8').pixelSize, 25)
        << "in a frame that made no glyph yet";
    atlas.EndFrame();
    // At rest, past the frame's budget, the nearest size stands in and is counted, so the
    // frame is drawn again with the glyph at its own size.
    for (char32_t c = U'a'; c < U'a' + GlyphAtlas::kNewGlyphsPerFrame; ++c)
        atlas.Get(kInter, 0, 41, c);
    EXPECT_EQ(atlas.Get(kInter, 0, 41, U'8').pixelSize, 40);
    EXPECT_EQ(atlas.standInsThisFrame(), 1);
    atlas.EndFrame();
    EXPECT_EQ(atlas.standInsThisFrame(), 0);
    EXPECT_EQ(atlas.Get(kInter, 0, 41, U'8').pixelSize, 41);
}

TEST_F(GlyphCache, TheLayoutAndTheAtlasShareOneFontPerFaceAndEachReadsItAtItsOwnSize) {
    FontFaces faces;
    SdlFontMetrics shared(&faces);
    GlyphAtlas atlas(renderer, false, &faces);
    SdlFontMetrics alone;               // a font object of its own, always at the reference size
    GlyphAtlas apart(renderer, false);  // likewise, set only to the sizes it renders
    const FontAsset inter{"Inter", kInter, nullptr};
    auto same = [](const GlyphMetrics& a, const GlyphMetrics& b) {
        return a.advance == b.advance && a.min.x == b.min.x && a.min.y == b.min.y &&
               a.max.x == b.max.x && a.max.y == b.max.y;
    };
    // The atlas leaves the face at its last glyph's size and the layout asks about a glyph it
    // has not measured yet, and the other way round, at sizes small and large.
    const char32_t text[] = U"Wg7\u00e9%Qj";
    int i = 0;
    for (int size : {11, 40, 97, 64, 230, 23}) {
        SCOPED_TRACE(size);
        const char32_t drawn = text[i % 7], measured = text[(i + 3) % 7];
        ++i;
        const AtlasGlyph& g = atlas.Get(kInter, 0, size, drawn);
        const AtlasGlyph& h = apart.Get(kInter, 0, size, drawn);
        EXPECT_EQ(g.width, h.width);
        EXPECT_EQ(g.height, h.height);
        EXPECT_EQ(g.mask, h.mask) << "rendered at its size, not the layout's";
        EXPECT_TRUE(same(shared.Glyph(inter, measured, 50), alone.Glyph(inter, measured, 50)))
            << "measured at the reference size, not the atlas's";
        EXPECT_EQ(shared.Ascent(inter, 50), alone.Ascent(inter, 50));
        EXPECT_EQ(shared.Descent(inter, 50), alone.Descent(inter, 50));
        EXPECT_EQ(shared.LineHeight(inter, 50), alone.LineHeight(inter, 50));
        EXPECT_TRUE(shared.HasGlyph(inter, measured));
        atlas.EndFrame();
        apart.EndFrame();
    }
    EXPECT_EQ(faces.count(), 1u) << "the face is opened once for both";
    EXPECT_EQ(atlas.fontCount(), 1u);
    // A file that cannot be opened is tried once and answers as a font without glyphs.
    const FontAsset missing{"Missing", "/nonexistent/font.ttf", nullptr};
    EXPECT_FALSE(shared.HasGlyph(missing, U'A'));
    EXPECT_FALSE(atlas.Get(missing.path, 0, 30, U'A').ink());
    EXPECT_EQ(faces.count(), 1u);
}

TEST_F(GlyphCache, GlyphsOfTwoFontsAtOneSizeStayApartAndNeverStandInForEachOther) {
    const char* kDejaVu = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    GlyphAtlas atlas(renderer, false);
    const std::vector<uint8_t> inter = atlas.Get(kInter, 0, 40, U'A').mask;
    const std::vector<uint8_t> dejavu = atlas.Get(kDejaVu, 0, 40, U'A').mask;
    ASSERT_FALSE(inter.empty());
    ASSERT_NE(inter, dejavu);
    atlas.EndFrame();
    // Asked for in turn, each font's glyph is its own, made once.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(atlas.Get(kInter, 0, 40, U'A').mask, inter);
        EXPECT_EQ(atlas.Get(kDejaVu, 0, 40, U'A').mask, dejavu);
        EXPECT_EQ(atlas.Get(std::string(kInter), 0, 40, U'A').mask, inter) << "by value, not place";
    }
    EXPECT_EQ(atlas.newGlyphsThisFrame(), 0);
    atlas.EndFrame();
    // Past the frame's budget only a size of the same font's glyph stands in: DejaVu's A at 42
    // is nearer than Inter's at 40, but it is another font.
    atlas.Get(kDejaVu, 0, 42, U'A');
    for (char32_t c = U'a'; c < U'a' + GlyphAtlas::kNewGlyphsPerFrame; ++c)
        atlas.Get(kInter, 0, 42, c);
    const AtlasGlyph& standIn = atlas.Get(kInter, 0, 42, U'A');
    EXPECT_EQ(standIn.pixelSize, 40);
    EXPECT_EQ(standIn.mask, inter);
    EXPECT_EQ(atlas.GetMoving(kInter, 0, 41, U'A').mask, inter) << "a scaled label likewise";
    EXPECT_EQ(atlas.fontCount(), 2u);
}

// A face opened through FontFaces reads its file from memory (a small font, read once) or
// through a bounded cache of blocks (a CJK collection of 20 MiB): the same glyphs as SDL_ttf
// reading the file itself, at every size, in both faces of a collection at once. Anything but
// a regular file is no font, and is not opened at all (a named pipe would block the open).
TEST_F(GlyphCache, FontFilesReadFromMemoryOrABlockCacheDrawTheSameGlyphs) {
    const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
    ASSERT_LE(std::filesystem::file_size(kInter), FontFaces::kWholeFileBytes);
    ASSERT_GT(std::filesystem::file_size(kCjk), FontFaces::kWholeFileBytes);
    struct Case {
        const char* path;
        int face;
        const char32_t* text;
    };
    const Case cases[] = {{kInter, 0, U"Wg7\u00e9%Qj"},
                          {kCjk, 0, U"\u65e5\u672c\u8a9eAb9"},
                          {kCjk, 1, U"\u4e2d\u6587\u7e41\uac00"}};
    FontFaces faces;
    auto pixels = [](SDL_Surface* s) {
        std::vector<uint8_t> out;
        if (!s) return out;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
            out.insert(out.end(), row, row + s->w * 4);
        }
        SDL_UnlockSurface(s);
        out.push_back(static_cast<uint8_t>(s->w));
        SDL_FreeSurface(s);
        return out;
    };
    const SDL_Color white{255, 255, 255, 255};
    for (const Case& c : cases)
        for (int size : {9, 24, 61, 140}) {
            TTF_Font* own = TTF_OpenFontIndex(c.path, size, c.face);
            ASSERT_NE(own, nullptr) << c.path;
            TTF_SetFontHinting(own, TTF_HINTING_LIGHT);
            for (const char32_t* cp = c.text; *cp; ++cp) {
                SCOPED_TRACE(std::string(c.path) + " face " + std::to_string(c.face) + " size " +
                             std::to_string(size) + " U+" + std::to_string(uint32_t(*cp)));
                TTF_Font* shared = faces.At(c.path, c.face, size);
                ASSERT_NE(shared, nullptr);
                const std::vector<uint8_t> want =
                    pixels(TTF_RenderGlyph32_Blended(own, *cp, white));
                ASSERT_GT(want.size(), 1u);
                EXPECT_EQ(pixels(TTF_RenderGlyph32_Blended(shared, *cp, white)), want);
            }
            TTF_CloseFont(own);
        }
    EXPECT_EQ(faces.count(), 3u);
    // The small file once; the large one a block at a time, each kept while it is in use.
    const size_t reads = faces.fileReads();
    EXPECT_GT(reads, 1u);
    EXPECT_LT(reads, 400u);
    for (int i = 0; i < 3; ++i) ASSERT_NE(faces.At(kCjk, 0, 24), nullptr);
    EXPECT_EQ(faces.fileReads(), reads) << "a face set to a size it had reads nothing";

    char pattern[] = "/tmp/numerate-font-faces-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string dir = pattern, fifo = dir + "/font.ttf", folder = dir + "/folder.ttf",
                      empty = dir + "/empty.ttf";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directory(folder);
    {
        FILE* f = std::fopen(empty.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fclose(f);
    }
    for (const std::string& path : {fifo, folder, empty}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(faces.At(path, 0, 20), nullptr);
        EXPECT_EQ(faces.At(path, 0, 20), nullptr) << "tried once";
    }
    GlyphAtlas atlas(renderer, false, &faces);
    EXPECT_FALSE(atlas.Get(fifo, 0, 30, U'A').ink());
    EXPECT_EQ(faces.count(), 3u);
    std::filesystem::remove_all(dir);
}
