// A region's drawing (or a whole frame's) leaves out what opaque rectangles drawn after it
// cover, and fills an opaque rectangle only in the rows they leave bare (the scene's
// background under its bands): the picture must be the very one of drawing every item of the
// list clipped to the region, whatever lay in the region before.
#include "platform/sdl/sdl_renderer.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <vector>

#include "platform/draw_list.h"

using namespace numerate::platform;
using namespace numerate::platform::sdl;

namespace {

constexpr int kW = 540, kH = 960;

struct Target {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGB888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    SdlRenderer renderer{sdl, surface};
    Target() { renderer.SetTargetSize(kW, kH); }
    ~Target() {
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(surface);
    }
    Uint32 At(int x, int y) const {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    }
};

DrawItem Fill(Rect r, Color c, float corner = 0) {
    DrawItem item;
    item.kind = DrawItem::Kind::Rect;
    item.rect = r;
    item.color = c;
    item.cornerRadius = corner;
    return item;
}

DrawItem Clip(DrawItem::Kind kind, Rect r = {}) {
    DrawItem item;
    item.kind = kind;
    item.rect = r;
    return item;
}

}  // namespace

TEST(SdlRendererRegions, WhatLaterOpaqueRectanglesHideIsLeftOutAndThePictureStaysTheSame) {
    DrawList list;
    const Color navy(0.1f, 0.12f, 0.2f), mid(0.12f, 0.14f, 0.23f), top(0.14f, 0.16f, 0.26f);
    list.items.push_back(Fill({0, 0, 1080, 1920}, navy));  // the background
    // Bands over most of it, meeting at fractions of a pixel, the lowest part left bare.
    for (int i = 1; i < 24; ++i)
        list.items.push_back(Fill({0, 80.3f * i, 1080, 80.3f}, i % 2 ? mid : top));
    // Under a later opaque card: a translucent fill, a rounded one and a clipped one.
    list.items.push_back(Fill({100, 1300, 500, 200}, Color(1, 0, 0, 0.5f)));
    list.items.push_back(Fill({150, 1250, 300, 300}, Color(0, 1, 0), 40));
    list.items.push_back(Clip(DrawItem::Kind::PushClip, {120, 1200, 600, 400}));
    list.items.push_back(Fill({0, 1000, 1080, 900}, Color(0, 0, 1)));  // opaque, but clipped
    list.items.push_back(Clip(DrawItem::Kind::PopClip));
    list.items.push_back(Fill({80, 1180, 700, 500}, Color(0.9f, 0.9f, 0.9f)));  // the card
    // On top: a translucent band, a rounded card that hides nothing, a narrow opaque strip.
    list.items.push_back(Fill({0, 600, 1080, 120}, Color(1, 1, 1, 0.3f)));
    list.items.push_back(Fill({600, 300, 400, 500}, Color(0.3f, 0.8f, 0.4f), 60));
    list.items.push_back(Fill({500, 0, 60, 1920}, Color(0.2f, 0.2f, 0.2f)));
    std::vector<Rect> bounds;
    for (const DrawItem& item : list.items) bounds.push_back(SdlRenderer::BoundsOf(item));

    const SDL_Rect regions[] = {{100, 124, 343, 71}, {158, 763, 221, 58}, {0, 0, kW, kH},
                                {30, 180, 300, 120}, {260, 40, 200, 60},  {240, 900, 200, 60},
                                {490, 500, 60, 80},  {0, 940, kW, 20},    {300, 280, 240, 140}};
    for (const SDL_Rect& region : regions) {
        SCOPED_TRACE(testing::Message()
                     << region.x << "," << region.y << " " << region.w << "x" << region.h);
        Target culled, plain;
        for (Target* t : {&culled, &plain})  // whatever the last frame left there
            SDL_FillRect(t->surface, &region, 0x00FF00FFu);
        // A region, and the whole frame as a full redraw draws it (the region's box then
        // only says where the stale pixels are).
        const bool whole = region.w == kW && region.h == kH;
        culled.renderer.Draw(list, whole ? nullptr : &region, &bounds);
        plain.renderer.Draw(list, whole ? nullptr : &region, nullptr);
        int differ = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) differ += culled.At(x, y) != plain.At(x, y);
        EXPECT_EQ(differ, 0);
    }
}
